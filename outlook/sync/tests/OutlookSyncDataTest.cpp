#include "outlook/sync/tests/OutlookSyncFixture.h"

namespace {

TEST(SyncActionCaptions, LongAndShortFormsAndUnknownCodes) {
  const struct {
    int Action;
    const char* Long;
    const char* Short;
  } cases[] = {
      {saSkip, "Skip Contact", "Skip Contact"},
      {saAddMember, "Add to Quorvant", "Add to QVT"},
      {saAddContact, "Add to Outlook", "Add to Outlook"},
      {saUpdateMember, "Update Quorvant Member", "Update QVT Member"},
      {saUpdateContact, "Update Outlook Contact", "Update Outlook Contact"},
      {saDeleteMember, "Delete Quorvant Member", "Delete QVT Member"},
      {saDeleteContact, "Delete Outlook Contact", "Delete Outlook Contact"},
      {3, "???", "???"},
      {-1, "???", "???"},
  };
  int deleteImage = -2;
  for (const auto& c : cases) {
    int image = 0;
    QString caption;
    GetSyncActionCaption(c.Action, true, image, caption);
    EXPECT_EQ(caption, c.Long) << c.Action;
    EXPECT_EQ(SyncActionName(c.Action), c.Short) << c.Action;
    if (c.Action == saDeleteMember) deleteImage = image;
    if (c.Action == saDeleteContact) EXPECT_EQ(image, deleteImage);
  }
}

TEST(ContactTimes, ChangeTimesInUtcBecomeLocalTimes) {
  const QByteArray oldZone = qgetenv("TZ");
  qputenv("TZ", "EST5EDT");
  tzset();
  const QDateTime local(QDate(2026, 3, 1), QTime(7, 0));
  const struct {
    const char* Text;
    QDateTime Expected;
  } cases[] = {
      {"20260301T120000Z", local},
      {"2026-03-01T12:00:00Z", local},
      {"2026-03-01T12:00:00+05:00", local.addSecs(-5 * 3600)},
      {"", QDateTime()},
      {"no time", QDateTime()},
  };
  for (const auto& c : cases) {
    const TDateTime t = ContactTimeToLocal(c.Text);
    if (c.Expected.isValid())
      EXPECT_EQ(DateTimeToQDateTime(t), c.Expected) << c.Text;
    else
      EXPECT_EQ(t, 0) << c.Text;
  }
  if (oldZone.isEmpty())
    qunsetenv("TZ");
  else
    qputenv("TZ", oldZone);
  tzset();
}

TEST(SyncStatements, AnUnknownKindIsRefused) {
  for (int kind : {0, 6, 7, 99}) {
    try {
      ClassificationStatement(kind, kind, 0, {"\"s\"", "\"c\"", "\"m\""});
      ADD_FAILURE() << kind;
    } catch (const EError& E) {
      EXPECT_EQ(ExceptionMessage(E), "Unknown Query");
    }
  }
}

TEST(SyncBlockedList, CommentsOnlyInTheFirstLinesAndBatchesOfAtMost501Terms) {
  TSyncBlockedList list;
  EXPECT_EQ(list.Lines().size(), 11);
  for (const QString& l : list.Lines()) EXPECT_TRUE(l.startsWith(";  ")) << l.toStdString();
  EXPECT_TRUE(list.Addresses().isEmpty());
  EXPECT_FALSE(list.Changed());
  // Header (11), ten addresses and blank lines up to line 21, then ";x" as line 22.
  for (int i = 11; i < 21; ++i) list.Lines() << (i % 2 ? QStringLiteral("a%1@x.com").arg(i) : QStringLiteral(";c"));
  list.Lines() << ";semi@x.com" << "" << "  last@x.com  ";
  EXPECT_TRUE(list.Changed());
  const QStringList addresses = list.Addresses();
  EXPECT_EQ(addresses.size(), 7);
  EXPECT_EQ(addresses.mid(5), (QStringList{";semi@x.com", "last@x.com"}));

  QStringList many;
  for (int i = 0; i < 1200; ++i) many << QStringLiteral("u%1@x.com").arg(i);
  QList<int> terms;
  for (const QString& s : BlockedContactStatements(many, "\"sync\"")) terms << int(s.count("UPPER(Email) = "));
  EXPECT_EQ(terms, (QList<int>{501, 501, 198}));
  EXPECT_TRUE(BlockedContactStatements({}, "\"sync\"").isEmpty());
}

TEST_F(OutlookSync, ClassificationByCaseTable) {
  SyncMember("a@x.com", kAfter, "Acme");
  SyncMember("b@y.com", kAfter);
  Contact(World.Env.Contacts, "B@Y.COM", kAfter);
  Contact(World.Env.Contacts, "c@z.com", kAfter, "Zeta");
  Contact(Team, "C@Z.COM", kAfter);
  SyncMember("d@w.com", kBefore);
  Contact(World.Env.Contacts, "d@w.com", kBefore);
  SyncMember("f@u.com", kAfter);
  Contact(Team, "f@u.com", kBefore);
  SyncMember("g@t.com", kBefore);
  Contact(World.Env.Contacts, "g@t.com", kAfter);
  Contact(World.Env.Contacts, "e@v.com", kAfter, "Blocked Ltd");
  WriteBlockedFile(TSyncBlockedList::Header() << "E@V.com");

  const struct {
    bool RetrieveUnchanged;
    QStringList Rows;
  } cases[] = {
      {true,
       {"a@x.com|1|2|Acme", "b@y.com|5|5|", "c@z.com|2|1|Zeta", "d@w.com|9|0|", "e@v.com|7|0|Blocked Ltd",
        "f@u.com|3|6|", "g@t.com|4|5|"}},
      {false,
       {"a@x.com|1|2|Acme", "b@y.com|5|5|", "c@z.com|2|1|Zeta", "e@v.com|7|0|Blocked Ltd", "f@u.com|3|6|",
        "g@t.com|4|5|"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Classify(TwoWay(c.RetrieveUnchanged)));
    EXPECT_EQ(Rows(), c.Rows) << c.RetrieveUnchanged;
    EXPECT_EQ(Sync->CurrentStage(), 9);  // a skipped step still ends its stage
    EXPECT_EQ(Sync->tblOutlookContacts().GetPhysicalRecordCount(), 6);  // one of c@z.com
  }
  EXPECT_TRUE(LogLines().contains("Checking for new contacts in Quorvant...: 1"));
  EXPECT_TRUE(World.Logged("OnMapiTableRow: g@t.com: "));
  EXPECT_TRUE(World.Logged(" - CHANGED"));
}

TEST_F(OutlookSync, BothReadersGiveTheContactsWithTheirLocalChangeTimes) {
  Contact(World.Env.Contacts, "one@x.com", kAfter, "One Inc");
  Contact(Team, "two@x.com", kBefore);
  Contact(World.Env.Contacts, "", kAfter);  // no address: not read
  for (bool lowLevel : {true, false}) {
    ResetOutlookModule();
    World.Settings = TOutlookSettings();
    World.Settings.UseExtendedMAPI = lowLevel;
    World.Log.clear();
    TdmOutlookSyncData& s = NewSync();
    ASSERT_TRUE(s.ReadOutlookContacts(TOutlookFolder(), true)) << lowLevel;
    EXPECT_EQ(World.Logged("Create QvtDesk.MAPITable"), lowLevel);
    QStringList rows;
    TLORNEXTable& t = s.tblOutlookContacts();
    for (t.First(); !t.Eof(); t.Next())
      rows << t.FieldByName("Email1Address")->AsString() + "|" + t.FieldByName("CompanyName")->AsString() + "|" +
                  DateTimeToQDateTime(DateTimeField(t, "LastModificationTime")).toString(Qt::ISODate) + "|" +
                  QString::number(t.FieldByName("EntryID")->AsString().size());
    EXPECT_EQ(rows, (QStringList{"one@x.com|One Inc|" + kAfter.toString(Qt::ISODate) + "|32",
                                 "two@x.com||" + kBefore.toString(Qt::ISODate) + "|32"}))
        << lowLevel;
    EXPECT_TRUE(World.Logged("OnMapiTableRow: one@x.com:  (") && World.Logged(") - CHANGED"));
  }
}

TEST_F(OutlookSync, QuotesInTheDatabaseFolderAndInAddressesClassifyCorrectly) {
  const QString folder = Folder() + "/it's \"quoted\"";
  ASSERT_TRUE(QDir().mkpath(folder));
  dm.reset();
  CreateOrUpgradeTables(folder, QString(), true, false, false, {}, true);
  dm = std::make_unique<TdmML>();
  dm->SetDatabaseFolder(folder);
  dm->OpenAllTables();
  dm->DatabaseOpen = true;
  Commands = std::make_unique<TListCommands>(*dm, settings);
  Actions = std::make_unique<TContactSyncActions>(*dm, *Commands, TContactSyncSettings{});
  SyncMember("o'brien@x.com", kAfter);
  Contact(World.Env.Contacts, "O'BRIEN@X.COM", kAfter);
  SyncMember("x') OR ('a'='a@x.com", kAfter);
  Contact(World.Env.Contacts, "it's@y.com", kAfter);
  Contact(World.Env.Contacts, "plain@y.com", kAfter);
  QFile f(folder + "/OutlookSyncBlockedEmails.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("IT'S@y.com\n' OR ''='\n");
  f.close();
  ASSERT_TRUE(Classify(TwoWay(false)));
  EXPECT_TRUE(WorkingFiles(folder).contains("OutlookSyncTable.dat"));
  EXPECT_EQ(Rows(), (QStringList{"it's@y.com|7|0|", "o'brien@x.com|5|5|", "plain@y.com|2|1|",
                                 "x') or ('a'='a@x.com|1|2|"}));
  Sync.reset();
  EXPECT_TRUE(WorkingFiles(folder).isEmpty());
}

TEST_F(OutlookSync, CarryingOutAddsAndUpdatesOnBothSides) {
  const int m1 = SyncMember("m1@x.com", kAfter, "One Inc");
  SyncMember("m2@x.com", kAfter);
  const int m3 = SyncMember("m3@x.com", kAfter, "Three Inc");
  const QString c3 = Contact(World.Env.Contacts, "m3@x.com", kBefore);
  for (const char* e : {"c1@y.com", "c2@y.com", "c3@y.com"}) Contact(World.Env.Contacts, e, kAfter);
  ASSERT_TRUE(Classify(TwoWay(false)));
  TSyncRunOptions options;
  options.Group = "Sports";
  options.AllowDeletion = true;
  ASSERT_TRUE(Sync->SynchronizeContacts(TOutlookFolder(), options));
  EXPECT_EQ(RunHistory(13000), QStringList{"OL: 2/1/0, QVT: 3/0/0/6"});
  const QStringList log = LogLines();
  EXPECT_TRUE(log.contains("Sync SUCCESS:"));
  for (const char* line : {"Added to Outlook: 2", "Updated Outlook Contact: 1", "Deleted from Outlook: 0",
                           "Added to QVT: 3", "Updated QVT Contact: 0", "Deleted from QVT: 0",
                           "Performing Action on 2: Adding contact to Outlook",
                           "Performing Action on 3: Adding contact to Quorvant"})
    EXPECT_TRUE(log.contains(line)) << line;
  Sync.reset();

  // Read back from the store's files and the member table.
  World.Env.Reopen();
  World.Env.Contacts = World.Env.Session()->GetDefaultFolder(olFolderContacts);
  PMailItem one = StoreContact("m1@x.com");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Property("CompanyName"), "One Inc");
  EXPECT_NE(StoreContact("m2@x.com"), nullptr);
  EXPECT_EQ(World.Env.Session()->GetItemFromID(c3)->Property("CompanyName"), "Three Inc");
  for (const char* e : {"c1@y.com", "c2@y.com", "c3@y.com"}) {
    const QList<int> ids = MembersWith(e);
    ASSERT_EQ(ids.size(), 1) << e;
    EXPECT_EQ(MembersOf(sports).count(ids[0]), 1) << e;
  }
  EXPECT_EQ(MembersWith("m1@x.com"), QList<int>{m1});
  EXPECT_EQ(MembersWith("m3@x.com"), QList<int>{m3});
  EXPECT_TRUE(WorkingFiles(Folder()).isEmpty());
}

TEST_F(OutlookSync, AnEmptyTableRecordsNoActionAndSucceeds) {
  ASSERT_TRUE(Classify(TwoWay(false)));
  ASSERT_TRUE(Rows().isEmpty());
  ASSERT_TRUE(Sync->SynchronizeContacts(TOutlookFolder(), TSyncRunOptions{}));
  EXPECT_EQ(RunHistory(13001), QStringList{"/0"});
  EXPECT_TRUE(RunHistory(13000).isEmpty());
  EXPECT_TRUE(LogLinesWith("Sync ").isEmpty());
  EXPECT_TRUE(LogLinesWith("Added to").isEmpty());
}

TEST_F(OutlookSync, WithoutDeletionBothDeletionStepsAreSkipped) {
  const int gone = SyncMember("gone@x.com", kAfter);
  const QString contact = Contact(World.Env.Contacts, "contact@y.com", kAfter);
  TSyncActionPlan plan = TwoWay(false);
  plan.QvtOnlyAction = saDeleteMember;
  plan.OutlookOnlyAction = saDeleteContact;
  ASSERT_TRUE(Classify(plan));
  ASSERT_EQ(Rows(), (QStringList{"contact@y.com|2|10|", "gone@x.com|1|9|"}));
  ASSERT_TRUE(Sync->SynchronizeContacts(TOutlookFolder(), TSyncRunOptions{}));
  EXPECT_EQ(LogLinesWith("SKIPPING"), (QStringList{"SKIPPING Deletion of contacts from Outlook",
                                                   "SKIPPING Deletion of contacts from Quorvant"}));
  EXPECT_EQ(MembersWith("gone@x.com"), QList<int>{gone});
  EXPECT_NE(World.Env.Session()->GetItemFromID(contact), nullptr);
  EXPECT_EQ(Rows(), (QStringList{"contact@y.com|2|10|", "gone@x.com|1|9|"}));
  EXPECT_EQ(RunHistory(13000), QStringList{"/0"});
}

TEST_F(OutlookSync, AStopAnswerEndsTheRunAsAFailureWithTheCountsSoFar) {
  SyncMember("m1@x.com", kAfter);
  SyncMember("m2@x.com", kAfter);
  SyncMember("m3@x.com", kAfter);
  const QString c3 = Contact(World.Env.Contacts, "m3@x.com", kBefore);
  Contact(World.Env.Contacts, "c1@y.com", kAfter);
  ASSERT_TRUE(Classify(TwoWay(false)));
  World.Env.Session()->GetItemFromID(c3)->Delete();  // the update then fails
  World.Answer(TMessageAnswer::No);
  TSyncRunOptions options;
  options.Interactive = true;
  EXPECT_FALSE(Sync->SynchronizeContacts(TOutlookFolder(), options));
  ASSERT_EQ(World.Boxes->texts.size(), 1);
  EXPECT_TRUE(World.Boxes->texts[0].contains("Could not find contact in Outlook"));
  const QStringList log = LogLines();
  EXPECT_TRUE(log.contains("Sync FAILURE:"));
  for (const char* line : {"Added to Outlook: 2", "Updated Outlook Contact: 0", "Added to QVT: 0"})
    EXPECT_TRUE(log.contains(line)) << line;
  EXPECT_TRUE(LogLinesWith("Performing Action on 1: Adding contact to Quorvant").isEmpty());
  EXPECT_EQ(RunHistory(13000), QStringList{"OL: 2/0/0, QVT: 0/0/0/2"});
  EXPECT_TRUE(MembersWith("c1@y.com").isEmpty());
}

TEST_F(OutlookSync, RefusedContactsReachTheBlockedListAndTheSummary) {
  Block("*@refused.example");
  Contact(World.Env.Contacts, "no@refused.example", kAfter);
  Contact(World.Env.Contacts, "yes@y.com", kAfter);
  ASSERT_FALSE(QFileInfo::exists(BlockedFile()));
  QStringList shown;
  Env.ShowProcessingSummary = [&](const QString& Heading, QStringList& Failures) { shown << Heading << Failures; };
  ASSERT_TRUE(Classify(TwoWay(false)));
  EXPECT_EQ(Sync->BlockedList().Lines(), TSyncBlockedList::Header());
  TSyncRunOptions options;
  options.Interactive = true;
  ASSERT_TRUE(Sync->SynchronizeContacts(TOutlookFolder(), options));
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].startsWith("Quorvant was unable to add all specified Outlook Contacts"));
  EXPECT_TRUE(shown[1].endsWith("|no@refused.example"));
  Sync.reset();
  QFile f(BlockedFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), (TSyncBlockedList::Header() << "no@refused.example").join('\n') + '\n');
  f.close();

  // The next run finds the contact blocked; the list, unchanged, is not rewritten.
  const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
  f.close();
  ASSERT_TRUE(Classify(TwoWay(false)));
  EXPECT_EQ(Rows(), QStringList{"no@refused.example|7|0|"});
  Sync.reset();
  EXPECT_EQ(QFileInfo(BlockedFile()).lastModified(), old);
}

TEST_F(OutlookSync, TheSummaryOnlyForInteractiveRunsWithTheSettingOn) {
  Block("*@refused.example");
  Contact(World.Env.Contacts, "no@refused.example", kAfter);
  int shown = 0;
  const struct {
    bool Interactive, AlwaysShow, Shown;
  } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (const auto& c : cases) {
    Env.AlwaysShowProcessingFailures = c.AlwaysShow;
    Env.ShowProcessingSummary = [&](const QString&, QStringList&) { ++shown; };
    ASSERT_TRUE(Classify(TwoWay(false, false)));
    TSyncRunOptions options;
    options.Interactive = c.Interactive;
    const int before = shown;
    ASSERT_TRUE(Sync->SynchronizeContacts(TOutlookFolder(), options));
    EXPECT_EQ(shown - before, c.Shown ? 1 : 0) << c.Interactive << c.AlwaysShow;
  }
}

TEST_F(OutlookSync, ThousandsOfBlockedAddressesRunInBatches) {
  QStringList lines = TSyncBlockedList::Header();
  for (int i = 0; i < 1199; ++i) lines << QStringLiteral("u%1@x.com").arg(i);
  lines << "hit@x.com";
  WriteBlockedFile(lines);
  Contact(World.Env.Contacts, "HIT@x.com", kAfter);
  Contact(World.Env.Contacts, "free@x.com", kAfter);
  ASSERT_TRUE(Classify(TwoWay(false)));
  QList<int> terms;
  for (const QString& l : LogLinesWith("Checking for blocked contacts: ")) terms << int(l.count("UPPER(Email) = "));
  EXPECT_EQ(terms, (QList<int>{501, 501, 198}));
  EXPECT_EQ(Rows(), (QStringList{"free@x.com|2|1|", "hit@x.com|7|0|"}));
}

TEST_F(OutlookSync, LastSyncDateMovesOneMinutePastTheRunForMembersActedOn) {
  const int acted = SyncMember("acted@x.com", kAfter);
  const int skipped = SyncMember("skipped@x.com", kAfter);
  Contact(World.Env.Contacts, "skipped@x.com", kAfter);
  TSyncActionPlan plan = TwoWay(false);
  plan.ChangedInBothAction = saSkip;
  ASSERT_TRUE(Classify(plan));
  ASSERT_EQ(Rows(), (QStringList{"acted@x.com|1|2|", "skipped@x.com|5|0|"}));
  ASSERT_TRUE(Sync->SynchronizeContacts(TOutlookFolder(), TSyncRunOptions{}));
  const QDateTime end(QDate(2026, 3, 10), QTime(17, 45, 10));
  clock.Set(end);
  Sync->UpdateLastSyncDateForQVTContacts();
  ASSERT_TRUE(Position(acted));
  EXPECT_EQ(DateTimeToQDateTime(DateTimeField(*dm->tblMain, "LastSyncDate")), end.addSecs(60));
  ASSERT_TRUE(Position(skipped));
  EXPECT_EQ(DateTimeToQDateTime(DateTimeField(*dm->tblMain, "LastSyncDate")), kSyncTime);
}

TEST_F(OutlookSync, ConfirmationChangesTheActionsOfAStatus) {
  SyncMember("a@x.com", kAfter);
  SyncMember("b@x.com", kAfter);
  Contact(World.Env.Contacts, "c@y.com", kAfter);
  ASSERT_TRUE(Classify(TwoWay(false)));
  Sync->UpdateActionForContactsOfStatus(ssQvtOnly, saSkip);
  EXPECT_EQ(Rows(), (QStringList{"a@x.com|1|0|", "b@x.com|1|0|", "c@y.com|2|1|"}));
}

TEST_F(OutlookSync, CancelInTheReadOrInAQueryGivesFalse) {
  SyncMember("a@x.com", kAfter);
  Contact(World.Env.Contacts, "c@y.com", kAfter);
  QString cancelAt;
  MainWindowServices().ShowProgress = [&](const QString&, const QString& text, int, int, bool, bool) {
    return !text.startsWith(cancelAt);
  };
  cancelAt = "Reading Outlook Contact: ";
  EXPECT_FALSE(NewSync().ReadOutlookContacts(TOutlookFolder(), true));
  cancelAt = "Checking for new contacts in Outlook...";
  EXPECT_FALSE(Classify(TwoWay(false)));
  EXPECT_EQ(Rows(), QStringList{"a@x.com|1|2|"});
  cancelAt = "Checking for Contacts blocked by Rules";
  WriteBlockedFile({"c@y.com"});
  EXPECT_FALSE(Classify(TwoWay(false)));
  cancelAt = "\x01";
  ASSERT_TRUE(Classify(TwoWay(false)));
  cancelAt = "Adding contact to Outlook";
  EXPECT_FALSE(Sync->SynchronizeContacts(TOutlookFolder(), TSyncRunOptions{}));
  EXPECT_TRUE(LogLines().contains("Sync FAILURE:"));
  EXPECT_EQ(StoreContact("a@x.com"), nullptr);
}

TEST_F(OutlookSync, AFailingQueryRaisesItsKindAndTheEngineMessage) {
  SyncMember("a@x.com", kAfter);
  TdmOutlookSyncData& s = NewSync();
  ASSERT_TRUE(s.ReadOutlookContacts(TOutlookFolder(), false));
  MainWindowServices().ShowProgress = [&](const QString&, const QString& text, int, int, bool, bool) {
    if (text == "Checking for changed contacts in Quorvant...") {
      s.tblOutlookContacts().Close();
      s.tblOutlookContacts().DeleteTable();
    }
    return true;
  };
  try {
    s.BuildSyncTable(TwoWay(false));
    ADD_FAILURE() << "no error";
  } catch (const EError& E) {
    const QString text = ExceptionMessage(E);
    EXPECT_TRUE(text.startsWith("Sync Error 3: ")) << text.toStdString();
    EXPECT_GT(text.size(), QString("Sync Error 3: ").size());
  }
}

TEST_F(OutlookSync, StageCaptionsAndBarPositionsOfANineStageRun) {
  SyncMember("a@x.com", kAfter);
  Contact(World.Env.Contacts, "c@y.com", kAfter);
  ASSERT_TRUE(Classify(TwoWay(true)));
  EXPECT_EQ(Sync->CurrentStage(), 9);
  // "caption|text|position/max": every step within its stage's hundred.
  const QString task = "Synchronizing Contacts with Outlook (Stage %1 of 9)";
  const struct {
    int Stage;
    const char* Text;
  } steps[] = {
      {1, "Reading Outlook Contact: c@y.com..."},
      {2, "Checking for new contacts in Quorvant..."},
      {3, "Checking for new contacts in Outlook..."},
      {4, "Checking for changed contacts..."},
      {5, "Checking for changed contacts in Quorvant..."},
      {6, "Checking for changed contacts in Outlook..."},
      {7, "Retrieving unchanged contacts..."},
  };
  for (const auto& s : steps) {
    QList<int> positions;
    for (const QString& p : progress) {
      const QStringList parts = p.split('|');
      if (parts.value(1) != s.Text) continue;
      EXPECT_EQ(parts[0], task.arg(s.Stage)) << s.Text;
      EXPECT_EQ(parts[2].section('/', 1), "900");
      positions << parts[2].section('/', 0, 0).toInt();
    }
    ASSERT_FALSE(positions.isEmpty()) << s.Text;
    for (int p : positions) {
      EXPECT_GE(p, (s.Stage - 1) * 100) << s.Text;
      EXPECT_LE(p, s.Stage * 100) << s.Text;
    }
    EXPECT_EQ(positions.last(), s.Stage * 100) << s.Text;
  }
}

TEST_F(OutlookSync, WorkingTablesLeftFromACrashAreRebuilt) {
  for (const QString& name : {TdmOutlookSyncData::kContactsTableName, TdmOutlookSyncData::kSyncTableName}) {
    TLORNEXTable old;
    old.SetDatabaseName(Folder() + "/");
    old.SetTableName(name);
    old.FieldDefs().Add("Other", ftInteger);
    old.CreateTable();
    old.Open();
    old.Append();
    old.FieldByName("Other")->SetAsInteger(1);
    old.Post();
  }
  TdmOutlookSyncData& s = NewSync();
  EXPECT_GE(WorkingFiles(Folder()).size(), 4);
  EXPECT_EQ(s.tblOutlookSync().GetPhysicalRecordCount(), 0);
  EXPECT_NE(s.tblOutlookSync().FindField("Status"), nullptr);
  EXPECT_NE(s.tblOutlookContacts().FindField("Email1Address"), nullptr);
}

TEST_F(OutlookSync, AnUnreachableFolderRaisesItsName) {
  TOutlookFolder missing;
  missing.Init("Personal Folders//Nowhere");
  try {
    NewSync().ReadOutlookContacts(missing, false);
    ADD_FAILURE() << "no error";
  } catch (const EError& E) {
    EXPECT_EQ(ExceptionMessage(E), "Unable to navigate to Outlook Contacts folder " + missing.GetDisplayName());
  }
  Sync.reset();
  EXPECT_TRUE(WorkingFiles(Folder()).isEmpty());
}

TEST_F(OutlookSync, AFailedCreationKeepsItsMessage) {
  dm->SetDatabaseFolder(Folder() + "/missing");
  TdmOutlookSyncData s(*dm, *Actions, Env);
  EXPECT_FALSE(s.Created());
  EXPECT_FALSE(s.CreationError().isEmpty());
  EXPECT_NE(s.CreationError(), "Unknown Error");
}

TEST_F(OutlookSync, AListThatCannotBeSavedIsReportedAtTheEnd) {
  ASSERT_TRUE(QDir().mkpath(BlockedFile()));  // a folder where the file belongs
  NewSync().BlockedList().Lines() << "new@x.com";
  Sync.reset();
  ASSERT_EQ(World.Boxes->texts.size(), 1);
  EXPECT_TRUE(World.Boxes->texts[0].startsWith("An error was encountered clearing your temporary data: "));
  EXPECT_TRUE(WorkingFiles(Folder()).isEmpty());
}

TEST_F(OutlookSync, AFolderGoneBeforeTheActionsEndsTheRunAsAFailure) {
  SyncMember("m1@x.com", kAfter);
  Contact(Team, "c1@y.com", kAfter);
  TOutlookFolder team;
  team.Init("Personal Folders//Contacts//Team");
  TdmOutlookSyncData& s = NewSync();
  ASSERT_TRUE(s.ReadOutlookContacts(team, false));
  ASSERT_TRUE(s.BuildSyncTable(TwoWay(false)));
  ASSERT_EQ(Rows(), (QStringList{"c1@y.com|2|1|", "m1@x.com|1|2|"}));
  ASSERT_TRUE(QDir().rename(World.Env.FolderDir(Team), World.Env.FolderDir(Team) + "-moved"));
  try {
    s.SynchronizeContacts(team, TSyncRunOptions{});
    ADD_FAILURE() << "no error";
  } catch (const EError& E) {
    EXPECT_EQ(ExceptionMessage(E), "Unable to access Outlook Contacts folder " + team.GetDisplayName());
  }
  EXPECT_TRUE(LogLines().contains("Sync FAILURE:"));
  EXPECT_EQ(RunHistory(13000), QStringList{"/0"});
  Sync.reset();
  EXPECT_TRUE(WorkingFiles(Folder()).isEmpty());
}

}  // namespace
