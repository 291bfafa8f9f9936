#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "dialogs/LogEntryOperations.h"
#include "dialogs/ReprocessEntry.h"
#include "dialogs/tests/MemberDialogsFixture.h"
#include "foundation/DateTimeText.h"
#include "foundation/FolderRoutines.h"
#include "foundation/ListOptions.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryImport.h"
#include "memberdb/ListCommands.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/Reminders.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/VacationMode.h"
#include "memberdb/tests/HistoryTestSupport.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using qvt::test::MemberDialogsTest;

class LogEntryOperationsTest : public MemberDialogsTest {
protected:
  void SetUp() override {
    MemberDialogsTest::SetUp();
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return answer;
    });
    MainWindowServices().ShowProgress = [this](const QString&, const QString&, int Position, int, bool, bool) {
      ++progressCalls;
      return cancelAt < 0 || Position < cancelAt;
    };
    host.OwnFolders = {own.path()};
  }
  void TearDown() override {
    MainWindowServices() = {};
    MemberDialogsTest::TearDown();
  }

  int Error(int Action, const QString& Email, const QString& Group, const QString& Custom = {}) {
    TLORNEXTable& t = *dm->tblErrors;
    t.Append();
    SetDateTimeField(t, "Date", 46000.5);
    t.FieldByName("Action")->SetAsInteger(Action);
    t.FieldByName("Email")->SetAsString(Email);
    t.FieldByName("FullName")->SetAsString("Error Person");
    t.FieldByName("Group")->SetAsString(Group);
    t.FieldByName("CustomFields")->SetAsString(Custom);
    t.Post();
    return t.FieldByName("Index")->AsInteger();
  }
  int RemovedRow(const QString& Email, int WasInGroup) {
    TLORNEXTable& t = *dm->tblRemoved;
    t.Append();
    SetDateTimeField(t, "Date", 46000);
    t.FieldByName("Email")->SetAsString(Email);
    t.FieldByName("WasInGroup")->SetAsInteger(WasInGroup);
    t.FieldByName("WasBounce")->SetAsBoolean(false);
    t.Post();
    return t.FieldByName("Index")->AsInteger();
  }
  int VacationRow(int MemberID, const QString& Email) {
    TLORNEXTable& t = *dm->tblPending;
    t.Append();
    SetDateTimeField(t, "Date", 46000);
    t.FieldByName("Action")->SetAsInteger(-3);
    t.FieldByName("Email")->SetAsString(Email);
    t.FieldByName("UserID")->SetAsInteger(MemberID);
    t.Post();
    return t.FieldByName("Index")->AsInteger();
  }
  int Count(TLORNEXTable& Table) {
    Table.SetFiltered(false);
    int n = 0;
    for (Table.First(); !Table.Eof(); Table.Next()) ++n;
    return n;
  }
  QList<int> HistoryCodes(int MemberID) {
    QList<int> codes;
    TLORNEXTable& h = *dm->tblHistory;
    h.SetFiltered(false);
    for (h.First(); !h.Eof(); h.Next())
      if (h.FieldByName("UserID")->AsInteger() == MemberID) codes << h.FieldByName("HistoryCode")->AsInteger();
    return codes;
  }
  bool Has(TLORNEXTable& Table, int Key) { return Table.Locate("Index", Key, {}); }
  QString MakeFile(const QString& Folder, const QString& Name) {
    const QString path = Folder + "/" + Name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write("x"), 1);
    f.close();
    return path;
  }

  QTemporaryDir own, elsewhere;
  TLogOperationsHost host;
  qvt::test::ScopedHistoryServices history;
  TMessageAnswer answer = TMessageAnswer::Yes;
  int cancelAt = -1;
  int progressCalls = 0;
};

TEST_F(LogEntryOperationsTest, DeletingAsksOnlyForSeveralRowsAndKeepsThemOnNo) {
  struct Case {
    int Rows;
    TMessageAnswer Answer;
    int Questions;
    int Left;
  } cases[] = {{1, TMessageAnswer::No, 0, 2}, {2, TMessageAnswer::No, 1, 3}, {2, TMessageAnswer::Yes, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rows);
    while (Count(*dm->tblErrors) > 0) {
      dm->tblErrors->First();
      dm->tblErrors->Delete();
    }
    QList<int> keys;
    for (int i = 0; i < 3; ++i) keys << Error(1, QString("e%1@example.com").arg(i), "Group");
    messages.clear();
    answer = c.Answer;
    TLogEntryOperations ops(*dm, host);
    ops.DeleteSelectedEntries(TLogTable::Errors, keys.mid(0, c.Rows));
    EXPECT_EQ(messages.size(), c.Questions);
    if (c.Questions) {
      EXPECT_TRUE(messages[0].contains(QString("clear the %1 selected records").arg(c.Rows)));
    }
    EXPECT_EQ(Count(*dm->tblErrors), c.Left);
  }
}

TEST_F(LogEntryOperationsTest, UnknownMessageFilesAreDeletedOnlyInsideTheProgramsFolders) {
  const QString inside = MakeFile(own.path(), "att.txt");
  const QString outside = MakeFile(elsewhere.path(), "precious.txt");
  const int key = Error(-111, "sender@example.com", "Subject", inside + "\r\n" + outside + "\r\n");
  TLogEntryOperations ops(*dm, host);
  EXPECT_EQ(ops.DeleteSelectedEntries(TLogTable::Errors, {key}), 1);
  EXPECT_FALSE(QFile::exists(inside));
  EXPECT_TRUE(QFile::exists(outside));
  EXPECT_FALSE(Has(*dm->tblErrors, key));
}

TEST_F(LogEntryOperationsTest, TheOpeningRecordOfTheListStaysWithoutHistoryAccess) {
  TLORNEXTable& h = *dm->tblHistory;
  QList<int> keys;
  for (int code : {4003, 14003}) {
    h.Append();
    SetDateTimeField(h, "Date", 46000);
    h.FieldByName("HistoryCode")->SetAsInteger(code);
    h.Post();
    keys << h.FieldByName("Index")->AsInteger();
  }
  TLogEntryOperations ops(*dm, host);
  EXPECT_EQ(ops.DeleteSelectedEntries(TLogTable::History, keys), 1);
  EXPECT_TRUE(Has(h, keys[0]));
  EXPECT_FALSE(Has(h, keys[1]));
}

TEST_F(LogEntryOperationsTest, DeletingOnTheVacationPageDoesNothing) {
  const int member = Member("v@example.com");
  const int key = VacationRow(member, "v@example.com");
  TLogEntryOperations ops(*dm, host);
  EXPECT_EQ(ops.DeleteSelectedEntries(TLogTable::Vacation, {key}), 0);
  EXPECT_TRUE(Has(*dm->tblPending, key));
}

TEST_F(LogEntryOperationsTest, OnlyUnsubscribeErrorsMoveToTheRemovedList) {
  const int group = AddGroup("News");
  const int unsub = Error(-1, "gone@example.com", "News");
  const int sub = Error(1, "new@example.com", "News");
  const int update = Error(5, "old@example.com", "new@example.com");
  TLogEntryOperations ops(*dm, host);
  EXPECT_EQ(ops.AddSelectedErrorsToRemovedList({unsub, sub, update}), 1);
  EXPECT_FALSE(Has(*dm->tblErrors, unsub));
  EXPECT_TRUE(Has(*dm->tblErrors, sub));
  EXPECT_TRUE(Has(*dm->tblErrors, update));
  TRemovedDataTable removed(*dm->tblRemoved);
  ASSERT_TRUE(removed.LocateRecord("gone@example.com", group, TWasBounce::False));
  EXPECT_EQ(Count(*dm->tblRemoved), 1);
}

TEST_F(LogEntryOperationsTest, RemovalBatchIgnoresBlockingByArgumentAndLeavesTheSettingAlone) {
  history.Blocking.UnsubscriberBlocking = 2;
  const int group = AddGroup("News");
  QList<int> keys;
  for (int i = 0; i < 12; ++i) keys << RemovedRow(QString("r%1@example.com").arg(i), group);
  QList<bool> ignored;
  host.ConfirmReprocessing = [](const QString& Heading, const QString& Groups, int Kind) {
    EXPECT_EQ(Heading, "Add the 12 selected addresses back into your mailing list?");
    EXPECT_EQ(Groups, "ALL GROUPS");
    EXPECT_EQ(Kind, 1);
    return TReprocessChoice{true, false, false};
  };
  host.ProcessSubscribeOrUnsubscribe = [&](bool Subscribe, const TSubscribeRequest& Request, bool Ignore) {
    EXPECT_TRUE(Subscribe);
    EXPECT_EQ(Request.InsertionInfo, "~102");
    EXPECT_EQ(Request.Group, "News");
    ignored << Ignore;
    return true;
  };
  cancelAt = 3;
  TLogEntryOperations ops(*dm, host);
  EXPECT_TRUE(ops.ReprocessSelectedRemovals(keys, true, false));
  EXPECT_EQ(ignored, QList<bool>({true, true, true}));
  EXPECT_EQ(history.Blocking.UnsubscriberBlocking, 2);
  // the processed ones leave the removed list, the rest stay
  EXPECT_EQ(Count(*dm->tblRemoved), 9);
}

TEST_F(LogEntryOperationsTest, ReAddingAFormerUnsubscriberJoinsItWithItsSourceTag) {
  history.Blocking.UnsubscriberBlocking = 2;
  const int group = AddGroup("News");
  const int key = RemovedRow("back@example.com", group);
  host.ConfirmReprocessing = [](const QString&, const QString& Groups, int) {
    EXPECT_EQ(Groups, "News");
    return TReprocessChoice{true, false, false};
  };
  host.ProcessSubscribeOrUnsubscribe = [&](bool Subscribe, const TSubscribeRequest& Request, bool Ignore) {
    TListCommandSettings s;
    s.Subscribe.Validation.IgnoreUnsubscriberBlocking = Ignore;
    s.Subscribe.ReAddingRemovedEntries = true;
    s.Subscribe.UserCanBeAsked = false;
    TListCommands lists(*dm, s);
    return lists.ProcessSubscribeOrUnsubscribe(Subscribe, Request);
  };
  TLogEntryOperations ops(*dm, host);
  ASSERT_TRUE(ops.ReprocessSelectedRemovals({key}, true, false));
  const QList<int> ids = MembersWithEmail("back@example.com");
  ASSERT_EQ(ids.size(), 1);
  TLORNEXTable& links = *dm->tblLinks;
  links.SetFiltered(false);
  bool found = false;
  for (links.First(); !links.Eof(); links.Next())
    if (links.FieldByName("UserID")->AsInteger() == ids[0] && links.FieldByName("GroupID")->AsInteger() == group) {
      found = true;
      EXPECT_TRUE(links.FieldByName("InsertionInfo")->AsString().contains("~102"));
    }
  EXPECT_TRUE(found);
  EXPECT_FALSE(Has(*dm->tblRemoved, key));
}

TEST_F(LogEntryOperationsTest, VacationRowsGetTheDayOrEndTheMembersVacation) {
  const int a = Member("a@example.com", "", {"Vacation", "True"});
  const int b = Member("b@example.com", "", {"Vacation", "True"});
  const int ra = VacationRow(a, "a@example.com");
  const int rb = VacationRow(b, "b@example.com");
  TLogEntryOperations ops(*dm, host);
  ASSERT_TRUE(ops.SetVacationOfSelected({ra, rb}, true, 46100.75));
  for (int key : {ra, rb}) {
    ASSERT_TRUE(Has(*dm->tblPending, key));
    EXPECT_DOUBLE_EQ(DateTimeField(*dm->tblPending, "ExpiryDate"), 46100.0);
  }
  answer = TMessageAnswer::No;
  EXPECT_FALSE(ops.TurnOffVacationOfSelected({ra}));
  EXPECT_TRUE(messages.last().contains("disable vacation mode for a@example.com"));
  EXPECT_TRUE(Has(*dm->tblPending, ra));
  answer = TMessageAnswer::Yes;
  ASSERT_TRUE(ops.TurnOffVacationOfSelected({ra, rb}));
  EXPECT_TRUE(messages.last().contains("the 2 selected members"));
  for (int id : {a, b}) {
    ASSERT_TRUE(dm->tblMain->Locate("Index", id, {}));
    EXPECT_FALSE(dm->tblMain->FieldByName("Vacation")->AsBoolean());
    EXPECT_EQ(HistoryCodes(id).count(vcDisabled), 1);
  }
}

TEST_F(LogEntryOperationsTest, ReminderDatesChangeOnlyForGroupsWithTheirOwnReminder) {
  const int plain = AddGroup("Plain");
  const int own = AddGroup("Reminded");
  dm->tblGroups->Locate("Index", own, {});
  dm->tblGroups->Edit();
  dm->tblGroups->FieldByName("SendReminder")->SetAsInteger(1);
  dm->tblGroups->Post();
  const int m = Member("m@example.com");
  Join(m, plain);
  Join(m, own);
  auto linkKey = [&](int Group) {
    TLORNEXTable& l = *dm->tblLinks_Display;
    if (!l.Active()) l.Open();
    l.SetFiltered(false);
    for (l.First(); !l.Eof(); l.Next())
      if (l.FieldByName("GroupID")->AsInteger() == Group) return l.FieldByName("Index")->AsInteger();
    return -1;
  };
  int asked = 0;
  host.AskDate = [&](const QString& Caption, const QString& Prompt, TDateTime& Date) {
    ++asked;
    EXPECT_EQ(Caption, "Change Reminder Date");
    EXPECT_TRUE(Prompt.contains("to the 1 selected members"));
    Date = 46200;
    return true;
  };
  TLogEntryOperations ops(*dm, host);
  EXPECT_EQ(ops.ChangeReminderDate({linkKey(plain)}, false), -1);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(messages.last().contains("no custom reminder message"));
  EXPECT_EQ(ops.ChangeReminderDate({linkKey(own)}, false), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_NEAR(GetNextReminderDateForCurrentUser(*dm, m, own), 46200, 1e-6);
  EXPECT_EQ(ops.ChangeReminderDate({linkKey(plain)}, true), 1);
}

TEST_F(LogEntryOperationsTest, RemovingSubscriptionsUsesTheConfirmedReason) {
  const int g = AddGroup("News");
  const int h = AddGroup("Other");
  const int m = Member("s@example.com");
  Join(m, g);
  Join(m, h);
  TLORNEXTable& l = *dm->tblLinks_Display;
  if (!l.Active()) l.Open();
  int key = -1;
  for (l.First(); !l.Eof(); l.Next())
    if (l.FieldByName("GroupID")->AsInteger() == g) key = l.FieldByName("Index")->AsInteger();
  ASSERT_GT(key, 0);
  host.ConfirmRemoval = [](int Count) {
    EXPECT_EQ(Count, 1);
    return -999;
  };
  TLogEntryOperations cancelled(*dm, host);
  EXPECT_EQ(cancelled.DeleteSelectedEntries(TLogTable::Links, {key}), -1);
  host.ConfirmRemoval = [](int) { return -1; };
  TLogEntryOperations ops(*dm, host);
  EXPECT_EQ(ops.DeleteSelectedEntries(TLogTable::Links, {key}), 1);
  EXPECT_FALSE(IsMemberInGroups(*dm, m, "News"));
  EXPECT_TRUE(IsMemberInGroups(*dm, m, "Other"));
  TRemovedDataTable removed(*dm->tblRemoved);
  EXPECT_TRUE(removed.LocateRecord("s@example.com", g, TWasBounce::False));
}

TEST_F(LogEntryOperationsTest, TheHistoryImportKeepsTheLinesBeforeABadOneAndReportsIt) {
  const QString csv = own.filePath("history.csv");
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  const QString date = DateTimeToText(EncodeDateTime(QDate(2025, 3, 14), QTime(9, 30)));
  f.write((date + ",one@example.com,Called about the invoice\n" + date + ",two@example.com,Sent the brochure\n" +
           "not a date,three@example.com,Lost\n")
              .toUtf8());
  f.close();
  QStringList topics, captions;
  host.ShowHelpTopic = [&](const QString& Topic) { topics << Topic; };
  host.AskOpenFileName = [&](const QString& Caption, const QString&) {
    captions << Caption;
    return csv;
  };
  const int before = Count(*dm->tblHistory);
  // Cancel at the question does nothing; No skips the help.
  answer = TMessageAnswer::Cancel;
  THistoryImportHost importHost;
  TLogEntryOperations ops(*dm, host);
  EXPECT_FALSE(ops.ImportHistory(importHost));
  EXPECT_TRUE(captions.isEmpty());
  answer = TMessageAnswer::No;
  messages.clear();
  EXPECT_TRUE(ops.ImportHistory(importHost));
  EXPECT_TRUE(topics.isEmpty());
  EXPECT_EQ(captions, QStringList({"Specify History Import Filename"}));
  EXPECT_EQ(Count(*dm->tblHistory), before + 2);
  EXPECT_FALSE(messages.filter("Line 3:").isEmpty()) << messages.join("\n").toStdString();
}

// ---------------------------------------------------------------- reprocess rules

TEST(ReprocessRules, ProposalsFollowTheActionGroup) {
  struct Case {
    int Action;
    QString Group;
    int Expected;
    QString GroupText, NewEmail;
  } cases[] = {
      {101, "news letter", raAdd, "News Letter", ""},
      {-1, "news letter", raRemove, "news letter", ""},
      {141, "new@example.com", raUpdate, "General", "new@example.com"},
      {100, "news", raAdd, "News", ""},
      {120, "News", raRemove, "News", ""},
      {-111, "Subject", raRemove, "Subject", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Action);
    TReprocessEntry e;
    e.Action = c.Action;
    e.Email = "old@example.com";
    e.Group = c.Group;
    const TReprocessForm f = ProposeReprocessForm(e, "General", raRemove);
    EXPECT_EQ(f.Action, c.Expected);
    EXPECT_EQ(f.Group, c.GroupText);
    EXPECT_EQ(f.NewEmail, c.NewEmail);
  }
}

TEST(ReprocessRules, DomainWildcardsAndAllGroupsTexts) {
  TReprocessEntry remove;
  remove.Action = -1;
  remove.Email = "a@example.com";
  EXPECT_TRUE(ReprocessEmailProposals(remove, false).contains("*@example.com"));
  TReprocessEntry add = remove;
  add.Action = 1;
  EXPECT_FALSE(ReprocessEmailProposals(add, false).contains("*@example.com"));
  TReprocessEntry update;
  update.Action = 5;
  update.Email = "a@old.example";
  update.Group = "a@new.example";
  EXPECT_TRUE(ReprocessEmailProposals(update, true).contains("*@new.example"));
  EXPECT_TRUE(ReprocessEmailProposals(update, false).contains("*@old.example"));
  for (const QString& t : {QString("all"), QString("All_Groups"), QString(" ALL GROUPS ")})
    EXPECT_TRUE(IsAllGroupsText(t));
  EXPECT_FALSE(IsAllGroupsText("News"));
}

class ReprocessEntryTest : public LogEntryOperationsTest {
protected:
  TReprocessHost Host() {
    TReprocessHost h;
    h.CheckAddress = [this](const QString& Email, bool ApplyRules, const QString&, const QString&, QString& Reason) {
      checks << qMakePair(Email, ApplyRules);
      Reason = "Invalid";
      return Email.contains('@');
    };
    h.CheckGroups = [](QString&, bool) { return true; };
    h.ProcessSubscribeOrUnsubscribe = [this](bool Subscribe, const TSubscribeRequest& R) {
      processed << qMakePair(Subscribe, R);
      return true;
    };
    h.ChangeEmailAddress = [this](const QString& Old, const QString& New, bool, int, bool, bool) {
      changes << Old + ">" + New;
      return true;
    };
    return h;
  }
  QList<QPair<QString, bool>> checks;
  QList<QPair<bool, TSubscribeRequest>> processed;
  QStringList changes;
};

TEST_F(ReprocessEntryTest, TheErrorBatchWorksBottomUpAndSkipsUnknownMessages) {
  AddGroup("News");
  const int first = Error(1, "first@example.com", "News");
  const int unknown = Error(-111, "sender@example.com", "Subject");
  const int last = Error(1, "last@example.com", "News");
  host.Reprocess = Host();
  host.ConfirmReprocessing = [](const QString& Heading, const QString& Groups, int Kind) {
    EXPECT_EQ(Heading, "Add the 3 selected addresses to your mailing list (by ignoring blocking rules)?");
    EXPECT_EQ(Groups, "ALL GROUPS");
    EXPECT_EQ(Kind, 1);
    return TReprocessChoice{true, true, true};
  };
  host.BoxesEnabled = [](int, const QString&, bool& Ack, bool& OptIn) {
    Ack = true;
    OptIn = false;
  };
  TLogEntryOperations ops(*dm, host);
  EXPECT_EQ(ops.ReprocessSelectedErrors({first, unknown, last}), 2);
  ASSERT_EQ(processed.size(), 2);
  EXPECT_EQ(processed[0].second.Address.Email, "last@example.com");
  EXPECT_EQ(processed[1].second.Address.Email, "first@example.com");
  EXPECT_TRUE(processed[0].second.SendAcknowledgement);
  EXPECT_FALSE(processed[0].second.DoubleOptIn);
  ASSERT_EQ(checks.size(), 2);  // still checked for validity, without the blocking rules
  for (const auto& check : checks) EXPECT_FALSE(check.second);
  EXPECT_TRUE(Has(*dm->tblErrors, unknown));
  EXPECT_EQ(Count(*dm->tblErrors), 1);
}

TEST_F(ReprocessEntryTest, TheStoredRequestGoesAlongAsAnOwnTemporaryFileRemovedAfterwards) {
  AddGroup("News");
  const int key = Error(100, "stored@example.com", "News");
  ASSERT_TRUE(dm->tblErrors->Locate("Index", key, {}));
  dm->tblErrors->Edit();
  dm->tblErrors->FieldByName("SubscribeMessage")->SetAsVariant(QByteArray("Subject: subscribe\r\n\r\nplease"));
  dm->tblErrors->FieldByName("SubscribeMessageExt")->SetAsString("eml");
  dm->tblErrors->Post();
  TReprocessEntry e;
  ASSERT_TRUE(LoadReprocessEntry(*dm, e));
  TReprocessHost h = Host();
  QString file, folder;
  bool existed = false;
  h.ProcessSubscribeOrUnsubscribe = [&](bool, const TSubscribeRequest& R) {
    file = R.SubscribeMessageFile;
    existed = QFile::exists(file);
    folder = QFileInfo(file).canonicalPath();
    return true;
  };
  ASSERT_TRUE(ReprocessEntry(*dm, e, ProposeReprocessForm(e, "General", raNone), false, h));
  EXPECT_TRUE(existed);
  EXPECT_TRUE(folder.startsWith(QFileInfo(GetTempFolder()).canonicalFilePath())) << file.toStdString();
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ReprocessEntryTest, AnUpdateWithoutANewAddressIsToldAndChangesNothing) {
  const int key = Error(5, "old@example.com", "");
  ASSERT_TRUE(dm->tblErrors->Locate("Index", key, {}));
  TReprocessEntry e;
  ASSERT_TRUE(LoadReprocessEntry(*dm, e));
  TReprocessForm f = ProposeReprocessForm(e, "General", raNone);
  ReprocessEntry(*dm, e, f, true, Host());
  EXPECT_TRUE(messages.contains("You have not specified an e-mail address."));
  EXPECT_TRUE(Has(*dm->tblErrors, key));
  EXPECT_TRUE(changes.isEmpty());
}

TEST_F(ReprocessEntryTest, AWildcardUpdateSkipsTheCheckAndAnAdditionCarriesTag103) {
  const int update = Error(5, "*@old.example", "*@new.example");
  ASSERT_TRUE(dm->tblErrors->Locate("Index", update, {}));
  TReprocessEntry e;
  ASSERT_TRUE(LoadReprocessEntry(*dm, e));
  ASSERT_TRUE(ReprocessEntry(*dm, e, ProposeReprocessForm(e, "General", raNone), false, Host()));
  EXPECT_TRUE(checks.isEmpty());
  EXPECT_EQ(changes, QStringList({"*@old.example>*@new.example"}));
  EXPECT_FALSE(Has(*dm->tblErrors, update));

  AddGroup("News");
  const int add = Error(1, "join@example.com", "news");
  ASSERT_TRUE(dm->tblErrors->Locate("Index", add, {}));
  ASSERT_TRUE(LoadReprocessEntry(*dm, e));
  TReprocessForm f = ProposeReprocessForm(e, "General", raNone);
  f.IgnoreRules = true;
  ASSERT_TRUE(ReprocessEntry(*dm, e, f, true, Host()));
  ASSERT_EQ(processed.size(), 1);
  EXPECT_TRUE(processed[0].first);
  EXPECT_EQ(processed[0].second.InsertionInfo, "~103");
  EXPECT_EQ(processed[0].second.Group, "News");
  EXPECT_EQ(checks.last(), qMakePair(QString("join@example.com"), false));
  EXPECT_FALSE(Has(*dm->tblErrors, add));
}

TEST_F(ReprocessEntryTest, ABatchRemovalOfAnUnknownGroupOnlyBeeps) {
  const int key = Error(-1, "x@example.com", "Nowhere");
  ASSERT_TRUE(dm->tblErrors->Locate("Index", key, {}));
  TReprocessEntry e;
  ASSERT_TRUE(LoadReprocessEntry(*dm, e));
  EXPECT_FALSE(ReprocessEntry(*dm, e, ProposeReprocessForm(e, "General", raNone), false, Host()));
  EXPECT_TRUE(Has(*dm->tblErrors, key));
  EXPECT_TRUE(processed.isEmpty());
  const int all = Error(-1, "y@example.com", "all groups");
  ASSERT_TRUE(dm->tblErrors->Locate("Index", all, {}));
  ASSERT_TRUE(LoadReprocessEntry(*dm, e));
  EXPECT_TRUE(ReprocessEntry(*dm, e, ProposeReprocessForm(e, "General", raNone), false, Host()));
  EXPECT_EQ(processed.size(), 1);
}

}  // namespace
