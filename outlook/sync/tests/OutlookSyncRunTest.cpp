/*
 * Runs contact synchronizations over a member database and a mail store on disk and checks what
 * they leave behind: the actions in the sync table, log lines, history rows, message boxes and the
 * last synchronization date. FiveChanges prepares one contact for each kind of difference, Run
 * passes settings to PerformOutlookSync, and ConfirmWith stands in for the confirmation window and
 * records what it was shown. The fixed clock stays at kRunEnd outside of setup, so a successful
 * run must store exactly that time in LastSync. Further tests save and load the settings, and
 * start runs from the stored ones through the quick and automatic entries.
 */
#include "outlook/sync/tests/OutlookSyncFixture.h"

#include <QMap>
#include <QRegularExpression>

#include "outlook/sync/OutlookSyncRun.h"
#include "outlook/sync/OutlookSyncSettings.h"
#include "outlook/sync/SyncConfirmRules.h"

namespace {

// The five changes of every status beside one another: a only in the list,
// c only in the store, f changed in the list, g in the store, b on both.
class OutlookSyncRun : public OutlookSync {
protected:
  // Ini only names the settings file. Nothing is written here, so a test that loads the settings
  // must save them first.
  void SetUp() override {
    OutlookSync::SetUp();
    Ini = Folder() + "/Settings.ini";
  }
  // The hook holds a lambda that captures this fixture. It is emptied before anything else goes,
  // or a later run would call into a destroyed object.
  void TearDown() override {
    SetOutlookSyncConfirmDialogHook({});
    OutlookSync::TearDown();
  }
  // Whether a side counts as changed follows from its date against the last synchronization T: f
  // was edited two days after T in the list and saved two days before T in the store, so only the
  // list changed. For b both dates lie after T. The contact of f sits in the Team subfolder, so a
  // run that leaves out subfolders would see f as a member without a contact.
  void FiveChanges() {
    SyncMember("a@x.com", kAfter);
    SyncMember("b@y.com", kAfter);
    Contact(World.Env.Contacts, "b@y.com", kAfter);
    Contact(World.Env.Contacts, "c@z.com", kAfter);
    SyncMember("f@u.com", kAfter);
    Contact(Team, "f@u.com", kBefore);
    SyncMember("g@t.com", kBefore);
    Contact(World.Env.Contacts, "g@t.com", kAfter);
  }
  // The context is a local, yet the tests read LastSync after the call: a successful run writes
  // its end time through the context into the fixture's member.
  bool Run(const TOutlookSyncSettings& S, bool Interactive, bool AllowDeletion) {
    TOutlookSyncRunContext c{*dm, *Actions, Env, LastSync};
    return PerformOutlookSync(c, S, Interactive, AllowDeletion);
  }
  // Captures the actions of the sync table by status and answers Finish.
  void ConfirmWith(bool Finish) {
    // The answer becomes the outcome of the window: false cancels the run, which then returns
    // false as well. The lambda keeps Finish by value because it is called long after ConfirmWith
    // has returned.
    SetOutlookSyncConfirmDialogHook([this, Finish](TdmOutlookSyncData& D, const TSyncConfirmRequest& R) {
      Request = R;
      // Clearing first drops the rows of an earlier run, and also any marker a test has put into
      // the map to see whether the window opened.
      Confirmed.clear();
      TLORNEXTable& t = D.tblOutlookSync();
      // One action is kept per status, the last row winning. That loses nothing with FiveChanges,
      // which yields a single row for each of its five statuses.
      for (t.First(); !t.Eof(); t.Next())
        Confirmed[t.FieldByName("Status")->AsInteger()] = t.FieldByName("Action")->AsInteger();
      return Finish;
    });
  }
  // The stage numbers of the progress captions in order, each checked to
  // be out of Count with its bar's maximum.
  QList<int> Stages(int Count) {
    QList<int> stages;
    // A caption such as "Reading (Stage 3 of 15)|250/1500" gives 3, 15 and 1500. With Count 15 the
    // last number must be 1500, a hundred steps of the bar for each stage.
    const QRegularExpression caption(QStringLiteral(R"(\(Stage (\d+) of (\d+)\)\|.*/(\d+)$)"));
    for (const QString& p : progress) {
      const QRegularExpressionMatch m = caption.match(p);
      // Progress texts without a stage number are passed over and not counted as errors.
      if (!m.hasMatch()) continue;
      EXPECT_EQ(m.captured(2).toInt(), Count) << p.toStdString();
      EXPECT_EQ(m.captured(3).toInt(), Count * 100) << p.toStdString();
      // Repeated captions of one stage are folded into one entry, but a stage that returns after
      // another is added again. A run that went back from 4 to 3 therefore gives 3, 4, 3, which
      // the caller's check of the order catches.
      if (stages.isEmpty() || stages.last() != m.captured(1).toInt()) stages << m.captured(1).toInt();
    }
    return stages;
  }
  // Takes the heading and the six lines after it, one for each kind of difference. A log without
  // the heading gives an empty list, so a comparison fails with a readable difference.
  QStringList ActionLines() {
    const QStringList all = LogLines();
    const int at = all.indexOf("Actions:");
    return at < 0 ? QStringList() : all.mid(at, 7);
  }
  // The starting point of most tests, with the rule actions left at their defaults. FirstSync must
  // be off here, since a first synchronization takes the actions of an import.
  static TOutlookSyncSettings Synchronize() {
    TOutlookSyncSettings s;
    s.SyncAction = skSynchronize;
    s.FirstSync = false;
    s.IncludeSubFolders = true;
    return s;
  }

  QString Ini;
  // Zero stands for no completed run. Tests of failing runs check that it is still zero
  // afterwards.
  TDateTime LastSync = 0;
  TSyncConfirmRequest Request;
  // Status to action, as the confirmation window saw them. An empty map after FiveChanges means
  // that the window was not opened.
  QMap<int, int> Confirmed;
};

// The same five differences serve all four kinds of run, because each run is cancelled in the
// confirmation and leaves members and contacts as they were. Codes in the table: 0 skips, 1 adds a
// member, 2 adds a contact, 5 updates the member and 6 updates the contact. A first
// synchronization equals an import, so nothing flows from the list to the store.
TEST_F(OutlookSyncRun, ActionsOfEachRunKindReachTheSyncTable) {
  FiveChanges();
  const struct {
    const char* Name;
    int SyncAction;
    bool FirstSync;
    QList<int> Actions;  // list only, store only, changed in list, in store, on both
  } cases[] = {
      {"first sync of a synchronize run", skSynchronize, true, {0, 1, 0, 5, 5}},
      {"import", skImport, false, {0, 1, 0, 5, 5}},
      {"export", skExport, false, {2, 0, 6, 0, 6}},
      {"synchronize with the defaults", skSynchronize, false, {2, 1, 6, 5, 5}},
  };
  ConfirmWith(false);
  for (const auto& c : cases) {
    TOutlookSyncSettings s = Synchronize();
    s.SyncAction = c.SyncAction;
    s.FirstSync = c.FirstSync;
    Confirmed.clear();
    EXPECT_FALSE(Run(s, true, true)) << c.Name;  // cancelled in the confirmation
    // The default of -1 tells a status missing from the table from one whose action is 0, a skip.
    const QList<int> got = {Confirmed.value(ssQvtOnly, -1), Confirmed.value(ssOutlookOnly, -1),
                            Confirmed.value(ssChangedInQvt, -1), Confirmed.value(ssChangedInOutlook, -1),
                            Confirmed.value(ssChangedInBoth, -1)};
    EXPECT_EQ(got, c.Actions) << c.Name;
    EXPECT_EQ(Request.ChangedInBothAction, c.Actions[4]) << c.Name;
    // Unchanged contacts are offered for import and export only. The first case acts as an import
    // but still counts as a synchronize run here.
    EXPECT_EQ(Request.ShowUnchanged, c.SyncAction != skSynchronize) << c.Name;
  }
  EXPECT_FALSE(QFile::exists(LogName()));  // a cancelled run writes no log
  EXPECT_TRUE(RunHistory(shSyncFailed).isEmpty());

  // The automatic run without deletion: its plan read back from the sync table.
  TOutlookSyncSettings s = Synchronize();
  // Both rules ask for deletion while the plan is built with deletion not allowed, so the two
  // codes must come back as 0.
  s.QvtOnlyContactAction = saDeleteMember;
  s.OutlookOnlyContactAction = saDeleteContact;
  ASSERT_TRUE(Classify(OutlookSyncActionPlan(s, false, false)));
  // Each row reads email, status, action and company, the company being empty here. Only the
  // one-sided changes keep an action: f updates the contact (6) and g the member (5). The contact
  // changed on both sides is skipped, where the interactive synchronize run above gave 5.
  EXPECT_EQ(Rows(), QStringList({"a@x.com|1|0|", "b@y.com|5|0|", "c@z.com|2|0|", "f@u.com|3|6|", "g@t.com|4|5|"}));
}

// The counts come in the order list only, store only, changed in the list, in the store, on both,
// unchanged. The members a and h make the first group 2, and d, older than T on both sides, is the
// single unchanged one. With false as the second argument the last group is reported as 0 though d
// is in the table.
TEST_F(OutlookSyncRun, GroupCountsComeFromOneQueryOverTheSyncTable) {
  FiveChanges();
  SyncMember("d@w.com", kBefore);
  Contact(World.Env.Contacts, "d@w.com", kBefore);
  SyncMember("h@w.com", kAfter);
  ASSERT_TRUE(Classify(TwoWay(true)));
  EXPECT_EQ(CountSyncGroups(*Sync, true), QList<int>({2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(CountSyncGroups(*Sync, false), QList<int>({2, 1, 1, 1, 1, 0}));
}

TEST_F(OutlookSyncRun, AnAutomaticRunWithoutDeletionDeletesNothingAndLogsItsHeader) {
  FiveChanges();
  // A window that opened by mistake would cancel the run, so the successful result below already
  // speaks against one. The empty Confirmed proves it.
  ConfirmWith(false);
  TOutlookSyncSettings s = Synchronize();
  s.QvtOnlyContactAction = saDeleteMember;
  s.OutlookOnlyContactAction = saDeleteContact;
  {
    QFile old(LogName());  // the log of an earlier run is replaced
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier run\n");
  }
  // Stages reads all captions gathered so far, so those from before the run have to go.
  progress.clear();
  ASSERT_TRUE(Run(s, false, false));
  EXPECT_TRUE(Confirmed.isEmpty());  // no confirmation
  const QList<int> stages = Stages(15);  // every step counted out of fifteen stages
  ASSERT_FALSE(stages.isEmpty());
  EXPECT_EQ(stages.first(), 1);
  EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end()));
  EXPECT_GT(stages.last(), 9);  // past the stages of a run with the confirmation
  // The log shows the actions in effect, not the stored rules: both deletion rules appear as
  // skips.
  EXPECT_EQ(ActionLines(), QStringList({"Actions:", "Qvt only Contact: Skip Contact",
                                        "Outlook only Contact: Skip Contact",
                                        "Contact changed in QVT: Update Outlook Contact",
                                        "Contact changed in Outlook: Update QVT Member",
                                        "Contact changed in Both: Skip Contact", "Contact already Synced: Skip Contact"}));
  // The title is the second entry of the list. value() returns an empty string when the log is too
  // short, where an index would go out of range.
  const QStringList lines = LogLines();
  EXPECT_FALSE(lines.contains("earlier run"));
  EXPECT_EQ(lines.value(1), "Quorvant/Outlook Synchronization Log");
  EXPECT_TRUE(lines.contains("Task: Synchronizing Contacts with Outlook"));
  EXPECT_TRUE(lines.contains("Automated: True"));
  EXPECT_TRUE(lines.contains("Allow Deletion: False"));
  EXPECT_TRUE(Position(Member("a@x.com", {})));  // neither side deleted
  EXPECT_TRUE(StoreContact("c@z.com"));
  EXPECT_EQ(LastSync, QDateTimeToDateTime(kRunEnd));
}

// The finished run takes the actions of an import although the settings say synchronize: members
// missing in the store are skipped and contacts missing in the list are added. It leaves exactly
// one history row for its completion.
TEST_F(OutlookSyncRun, AFinishedInteractiveRunLogsItsKindAndSetsLastSyncDate) {
  FiveChanges();
  ConfirmWith(true);
  TOutlookSyncSettings s = Synchronize();
  s.FirstSync = true;  // acts as an import, also in the log
  ASSERT_TRUE(Run(s, true, true));
  EXPECT_TRUE(LogLines().contains("Automated: False"));
  EXPECT_TRUE(LogLines().contains("Allow Deletion: True"));
  EXPECT_EQ(ActionLines().value(1), "Qvt only Contact: Skip Contact");
  EXPECT_EQ(ActionLines().value(2), "Outlook only Contact: Add to QVT");
  EXPECT_EQ(LastSync, QDateTimeToDateTime(kRunEnd));
  EXPECT_EQ(RunHistory(shSyncCompleted).size(), 1);
}

// A folder that cannot be found ends the run before anything is recorded, unlike the failure in
// the next test, which reaches both history and log. The loop runs the interactive case first and
// clears the boxes each time, so a text left from it cannot pass for one of the automatic case.
TEST_F(OutlookSyncRun, AnUnreachableFolderIsShownWithoutHistoryOrLog) {
  TOutlookSyncSettings s = Synchronize();
  s.OutlookContactsFolder.Init("Personal Folders//Nowhere");
  for (bool interactive : {true, false}) {
    World.Boxes->texts.clear();
    EXPECT_FALSE(Run(s, interactive, true));
    // One box of the run's own when interactive, none otherwise.
    EXPECT_EQ(World.Boxes->texts,
              interactive ? QStringList{"An error was encountered accessing your Outlook Contacts: "
                                        "Unable to navigate to Outlook Contacts folder " +
                                        s.OutlookContactsFolder.GetDisplayName()}
                          : QStringList())
        << interactive;
  }
  EXPECT_TRUE(RunHistory(shSyncFailed).isEmpty());
  EXPECT_FALSE(QFile::exists(LogName()));
  EXPECT_EQ(LastSync, 0);
}

// An earlier log is put in place to show that a failure adds its line at the end, while a run that
// gets through replaces the file.
TEST_F(OutlookSyncRun, AFailingRunRecordsHistoryAndAppendsItsErrorLine) {
  {
    QFile old(LogName());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("last run\n");
  }
  TOutlookSyncSettings s = Synchronize();
  // 7 is none of the run kinds, so the run fails with "Unknown Action" whether or not it is
  // interactive. Only the message box depends on that.
  s.SyncAction = 7;
  for (bool interactive : {false, true}) {
    World.Boxes->texts.clear();
    EXPECT_FALSE(Run(s, interactive, true));
    EXPECT_EQ(World.Boxes->texts,
              interactive ? QStringList{"An error was encountered synchronizing with Outlook Contacts: Unknown Action"}
                          : QStringList());
  }
  // Two failing runs leave two rows. The part after the slash is the DetailID, 0 in both.
  EXPECT_EQ(RunHistory(shSyncFailed), QStringList({"Unknown Action/0", "Unknown Action/0"}));
  EXPECT_EQ(LogLines(), QStringList({"last run", "ERROR: Unknown Action", "ERROR: Unknown Action"}));
  EXPECT_EQ(LastSync, 0);
}

// Neither members nor contacts are created, so no run finds anything to do. Each one returns
// false, shows the text of its kind and still leaves a history row, three in all.
TEST_F(OutlookSyncRun, AnEmptyTableEndsAnInteractiveRunWithTheTextOfItsKind) {
  ConfirmWith(true);
  const struct {
    int Kind;
    const char* Text;
  } cases[] = {
      {skImport, "Outlook Contacts Import Completed\n\nQuorvant already contains all your Outlook Contacts"},
      {skExport, "Quorvant Member Export Completed\n\nOutlook already contains all your Quorvant members"},
      {skSynchronize,
       "Outlook Contacts Synchronization Completed\n\nYour Quorvant and Outlook contacts are already synchronized"},
  };
  for (const auto& c : cases) {
    World.Boxes->texts.clear();
    // The marker tells an unopened window from one opened over an empty table. The hook clears the
    // map and then finds no rows, so an empty map alone would prove nothing.
    Confirmed = {{-1, -1}};
    TOutlookSyncSettings s = Synchronize();
    s.SyncAction = c.Kind;
    EXPECT_FALSE(Run(s, true, true));
    EXPECT_EQ(World.Boxes->texts, QStringList{c.Text});
    EXPECT_TRUE(Confirmed.contains(-1)) << "no window for an empty table";
  }
  EXPECT_EQ(RunHistory(shSyncWithoutAction).size(), 3);
}

// QVTSyncDatabase is left unset in the first save, which makes the writer fill in the folder
// passed to it. The values differ from the defaults where it matters: the missing file at the end
// gives adding a member, while the saved rule deletes the contact.
TEST_F(OutlookSyncRun, SettingsRoundTripWithTheDatabaseRules) {
  TOutlookSyncSettings s;
  s.SyncAction = skSynchronize;
  s.FirstSync = false;
  s.OutlookOnlyContactAction = saDeleteContact;
  s.QvtOnlyContactAction = saDeleteMember;
  s.ContactChangedInBothAction = saUpdateContact;
  s.OutlookContactsFolder.Init("Personal Folders//Contacts//Team");
  s.IncludeSubFolders = true;
  s.AddContactsToGroup = "Sports,Art";
  s.SendAcknowledgements = false;
  ASSERT_TRUE(SaveOutlookSyncSettings(s, Ini, dm->DatabaseFolder()));

  TOutlookSyncSettings r;
  LoadOutlookSyncSettings(r, Ini, false);
  EXPECT_EQ(r.SyncAction, skSynchronize);
  EXPECT_FALSE(r.FirstSync);
  EXPECT_EQ(r.OutlookOnlyContactAction, saDeleteContact);
  EXPECT_EQ(r.QvtOnlyContactAction, saDeleteMember);
  EXPECT_EQ(r.ContactChangedInBothAction, saUpdateContact);
  EXPECT_TRUE(TOutlookFolder::SameAs(r.OutlookContactsFolder, s.OutlookContactsFolder));
  EXPECT_TRUE(r.IncludeSubFolders);
  EXPECT_EQ(r.QVTSyncDatabase, dm->DatabaseFolder());  // the empty value saved as the database folder
  EXPECT_EQ(r.AddContactsToGroup, "Sports,Art");
  EXPECT_FALSE(r.SendAcknowledgements);

  // The file says that the first synchronization is over, but true as the last argument overrides
  // it and turns FirstSync back on.
  TOutlookSyncSettings fresh;
  fresh.FirstSync = false;
  LoadOutlookSyncSettings(fresh, Ini, true);  // a database created in this run
  EXPECT_TRUE(fresh.FirstSync);

  // The word for all databases is accepted in small letters and comes back in capitals.
  s.QVTSyncDatabase = "all";
  ASSERT_TRUE(SaveOutlookSyncSettings(s, Ini, dm->DatabaseFolder()));
  LoadOutlookSyncSettings(r, Ini, false);
  EXPECT_EQ(r.QVTSyncDatabase, "ALL");

  TOutlookSyncSettings missing;  // no file: the defaults
  LoadOutlookSyncSettings(missing, Folder() + "/none.ini", false);
  EXPECT_TRUE(missing.FirstSync);
  EXPECT_EQ(missing.OutlookOnlyContactAction, saAddMember);
  EXPECT_TRUE(missing.SendAcknowledgements);
}

// "/data/List/" serves "/data/list", since case and the separator at the end are ignored, and
// doubled separators at the end of the open folder do not matter either. "ALL" in any case serves
// every folder listed here, while an empty stored value does not serve "/data/list".
TEST(OutlookSyncDatabaseRule, AllOrTheSameFolderIgnoringCaseAndTrailingSeparators) {
  const struct {
    const char* Stored;
    const char* Open;
    bool Serves;
  } cases[] = {
      {"all", "/data/list", true},   {"ALL", "/x", true},
      {"/data/List/", "/data/list", true}, {"/data/list", "/data/list//", true},
      {"/data/other", "/data/list", false}, {"", "/data/list", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OutlookSyncServesDatabase(c.Stored, c.Open), c.Serves) << c.Stored;
}

// The steps build on one another: the stored FirstSync sends the quick run to the wizard, the
// automatic run then succeeds and clears it in the file, and the last quick run therefore goes
// straight to the synchronization.
TEST_F(OutlookSyncRun, QuickAndAutomaticRunsFollowTheStoredSettings) {
  FiveChanges();
  int wizards = 0;
  // The wizard only counts its calls. Its true is not passed on, as the quick run that shows it
  // returns false.
  const auto wizard = [&] {
    ++wizards;
    return true;
  };
  TOutlookSyncRunContext c{*dm, *Actions, Env, LastSync};
  TOutlookSyncSettings s = Synchronize();
  s.FirstSync = true;
  ASSERT_TRUE(SaveOutlookSyncSettings(s, Ini, dm->DatabaseFolder()));
  EXPECT_FALSE(RunOutlookSyncQuick(c, Ini, wizard));  // a first synchronization shows the wizard
  EXPECT_EQ(wizards, 1);
  EXPECT_FALSE(QFile::exists(LogName()));

  s.QVTSyncDatabase = "ALL";
  ASSERT_TRUE(SaveOutlookSyncSettings(s, Ini, dm->DatabaseFolder()));
  EXPECT_FALSE(RunAutomaticOutlookSync(c, Ini, false, false));  // switched off
  EXPECT_FALSE(QFile::exists(LogName()));
  // The flag is lowered for the call and put back right after it, so the rest of the test keeps
  // the value the database was created with.
  const bool created = dm->DatabaseProperties.NewDatabase;
  dm->DatabaseProperties.NewDatabase = false;
  ASSERT_TRUE(RunAutomaticOutlookSync(c, Ini, true, false));
  dm->DatabaseProperties.NewDatabase = created;
  EXPECT_EQ(LastSync, QDateTimeToDateTime(kRunEnd));
  TOutlookSyncSettings after;
  LoadOutlookSyncSettings(after, Ini, false);
  EXPECT_FALSE(after.FirstSync);  // cleared after the successful run
  EXPECT_EQ(after.QVTSyncDatabase, "ALL");

  ConfirmWith(false);
  dm->DatabaseProperties.NewDatabase = false;
  // The result is false here too, but for another reason than in the first call: the count of
  // wizards stays at 1 and Confirmed is filled, so the window was reached and cancelled.
  EXPECT_FALSE(RunOutlookSyncQuick(c, Ini, wizard));  // runs, then cancelled in the confirmation
  dm->DatabaseProperties.NewDatabase = created;
  EXPECT_EQ(wizards, 1);
  EXPECT_FALSE(Confirmed.isEmpty());
}

}  // namespace
