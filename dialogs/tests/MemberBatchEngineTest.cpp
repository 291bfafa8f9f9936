#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <functional>
#include <stdexcept>

#include "dialogs/MemberBatchActions.h"
#include "dialogs/MemberBatchEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/BlockedAddressImport.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/HistoryTestSupport.h"
#include "memberdb/tests/MemberRecordsFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using qvt::test::MemberRecordsTest;

class MemberBatchEngineTest : public MemberRecordsTest {
protected:
  void SetUp() override {
    MemberRecordsTest::SetUp();
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      questions << Text;
      return answer;
    });
  }
  void TearDown() override {
    SetUserMessageHook({});
    MemberRecordsTest::TearDown();
  }

  // Members "m1@example.com" ... in ID order; their IDs.
  QList<int> AddMembers(int Count, const std::function<void(TLORNEXTable&, int)>& Fill = {}) {
    QList<int> ids;
    if (Count > 10) dm->StartTransaction();
    for (int i = 1; i <= Count; ++i, ++fNext)
      ids << AddMember(QStringLiteral("m%1@example.com").arg(fNext), QStringLiteral("Member %1").arg(fNext),
                       [&](TLORNEXTable& Main) {
                         if (Fill) Fill(Main, i);
                       });
    if (Count > 10) dm->CommitTransaction();
    return ids;
  }
  bool Run(int Action, const QList<int>& IDs, int IntParam = 0, QStringList* Items = nullptr) {
    TMemberBatchParams p;
    p.Action = Action;
    p.IntParam = IntParam;
    p.Items = Items;
    TMemberBatchEngine engine(*dm, services);
    return engine.ProcessMembers(p, IDs);
  }
  QVariant FieldOf(int ID, const char* Field) {
    if (!dm->tblMain->Locate("Index", ID, {})) return QVariant();
    return dm->tblMain->FieldByName(Field)->AsVariant();
  }
  bool Exists(int ID) { return dm->tblMain->Locate("Index", ID, {}); }
  // The history codes of a member, in order.
  QList<int> HistoryOf(int ID) {
    QList<int> codes;
    TLORNEXTable& h = *dm->tblHistory;
    for (h.First(); !h.Eof(); h.Next())
      if (h.FieldByName("UserID")->AsInteger() == ID) codes << h.FieldByName("HistoryCode")->AsInteger();
    return codes;
  }
  int RowCount(TLORNEXTable& Table) {
    int n = 0;
    for (Table.First(); !Table.Eof(); Table.Next()) ++n;
    return n;
  }

  qvt::test::ScopedHistoryServices history;
  TMemberBatchServices services;
  QStringList questions;
  TMessageAnswer answer = TMessageAnswer::Yes;

private:
  int fNext = 1;  // the number of the next member's address
};

TEST(MemberBatchActionsTest, TextsAndProgressRules) {
  EXPECT_EQ(MemberBatchActionInfo(mbaRemove, -1).Caption, "Unsubscribing Members");
  EXPECT_EQ(MemberBatchActionInfo(mbaRemove, 9).Caption, "Removing Undeliverable Members");
  EXPECT_EQ(MemberBatchActionInfo(mbaRemove, -9).Caption, "Deleting Members");
  EXPECT_EQ(MemberBatchActionInfo(mbaUpdateField, 0, 1).Message, "Updating field for member: %1");
  EXPECT_EQ(MemberBatchActionInfo(mbaUpdateField, 0, 0).Message, "Setting field for member: %1");
  EXPECT_EQ(MemberBatchActionInfo(mbaFindBlocked).Message, "Checking if address is blocked: %1");
  EXPECT_FALSE(MemberBatchActionInfo(7).Known);
  EXPECT_FALSE(MemberBatchActionInfo(26).Known);
  EXPECT_TRUE(MemberBatchActionInfo(mbaMarkDuplicates).Edits);
  EXPECT_FALSE(MemberBatchActionInfo(mbaCollectDuplicates).Edits);
  for (int action : {mbaCopyToClipboard, mbaCollectAddresses, mbaCollectMobiles}) {
    EXPECT_FALSE(BatchShowsProgress(action, 499)) << action;
    EXPECT_TRUE(BatchShowsProgress(action, 500)) << action;
  }
  EXPECT_FALSE(BatchShowsProgress(mbaResetBounces, 1));
  EXPECT_TRUE(BatchShowsProgress(mbaResetBounces, 2));
  EXPECT_TRUE(BatchRefreshesProperties(mbaSetResponseReceived));
  EXPECT_FALSE(BatchRefreshesProperties(mbaRemove));
  EXPECT_EQ(BatchFailureQuestion("Adding History to member: %1", "a@b.c", "Disk full"),
            "Error Encountered Adding History to member: a@b.c\n\nDisk full\n\nDo you want to continue processing?");
}

// Each action over three members, read back from the tables.
TEST_F(MemberBatchEngineTest, EachActionReachesEveryMember) {
  struct Case {
    int Action;
    int IntParam;
    std::function<void(TLORNEXTable&, int)> Fill;
    std::function<void(int ID)> Check;
  };
  const std::vector<Case> cases = {
      {mbaResetBounces, 0, [](TLORNEXTable& m, int) { m.FieldByName("BounceCount")->SetAsInteger(4); },
       [&](int id) { EXPECT_EQ(FieldOf(id, "BounceCount").toInt(), 0); }},
      {mbaEnableSending, 0, [](TLORNEXTable& m, int) { m.FieldByName("SendRights")->SetAsBoolean(false); },
       [&](int id) { EXPECT_TRUE(FieldOf(id, "SendRights").toBool()); }},
      {mbaDisableSending, 0, [](TLORNEXTable& m, int) { m.FieldByName("SendRights")->SetAsBoolean(true); },
       [&](int id) { EXPECT_FALSE(FieldOf(id, "SendRights").toBool()); }},
      {mbaMarkMailed, 0, [](TLORNEXTable& m, int) { m.FieldByName("NewUser")->SetAsBoolean(true); },
       [&](int id) { EXPECT_FALSE(FieldOf(id, "NewUser").toBool()); }},
      {mbaCheckMembers, 0, {}, [&](int id) { EXPECT_TRUE(FieldOf(id, "Tagged").toBool()); }},
      {mbaUncheckMembers, 0, [](TLORNEXTable& m, int) { m.FieldByName("Tagged")->SetAsBoolean(true); },
       [&](int id) { EXPECT_FALSE(FieldOf(id, "Tagged").toBool()); }},
      {mbaCheckKeepingDuplicates, 0, {}, [&](int id) { EXPECT_TRUE(FieldOf(id, "Tagged").toBool()); }},
      {mbaFixCapitalisation, 0,
       [](TLORNEXTable& m, int) {
         m.FieldByName("FirstName")->SetAsString("JOHN");
         m.FieldByName("LastName")->SetAsString("SMITH");
         m.FieldByName("FullName")->SetAsString("JOHN SMITH");
       },
       [&](int id) {
         EXPECT_EQ(FieldOf(id, "FirstName").toString(), "John");
         EXPECT_EQ(FieldOf(id, "LastName").toString(), "Smith");
         EXPECT_EQ(FieldOf(id, "FullName").toString(), "John Smith");
       }},
      {mbaDisableVacation, 0, [](TLORNEXTable& m, int) { m.FieldByName("Vacation")->SetAsBoolean(true); },
       [&](int id) { EXPECT_FALSE(FieldOf(id, "Vacation").toBool()); }},
      {mbaAddHistory, 14012, {}, [&](int id) { EXPECT_TRUE(HistoryOf(id).contains(14012)); }},
      {mbaSetResponseReceived, 0, {}, [&](int id) { EXPECT_TRUE(HistoryOf(id).contains(8003)); }},
      {mbaRemove, -9, {}, [&](int id) {
         EXPECT_FALSE(Exists(id));
         EXPECT_TRUE(HistoryOf(id).contains(1001));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Action);
    const QList<int> ids = AddMembers(3, c.Fill);
    questions.clear();
    EXPECT_TRUE(Run(c.Action, ids, c.IntParam));
    EXPECT_TRUE(questions.isEmpty()) << questions.join("\n").toStdString();
    for (int id : ids) c.Check(id);
  }
}

TEST_F(MemberBatchEngineTest, CollectingActionsFillItems) {
  const QList<int> ids = AddMembers(3);
  QStringList items;
  EXPECT_TRUE(Run(mbaCollectMemberIDs, ids, 0, &items));
  EXPECT_EQ(items, QStringList({QString::number(ids[0]), QString::number(ids[1]), QString::number(ids[2])}));
  items.clear();
  EXPECT_TRUE(Run(mbaCollectAddresses, ids, 0, &items));
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0], CombineNameAndEmail("m1@example.com", "Member 1"));
  items.clear();
  progress.clear();
  EXPECT_TRUE(Run(mbaCopyToClipboard, ids, 0, &items));
  EXPECT_EQ(items.size(), 3);
  EXPECT_TRUE(progress.isEmpty()) << "the collecting actions show no progress under 500 members";
}

TEST_F(MemberBatchEngineTest, OneMemberRunsWithoutProgressOrTransactionAndMoreThanTenInOne) {
  const QList<int> ids = AddMembers(11);
  QList<bool> inTransaction;
  services.MemberStep = [&](TdmML& DM) { inTransaction << DM.InTransaction(); };
  EXPECT_TRUE(Run(mbaUpdateField, {ids[0]}));
  EXPECT_EQ(inTransaction, QList<bool>({false}));
  EXPECT_TRUE(progress.isEmpty());
  inTransaction.clear();
  EXPECT_TRUE(Run(mbaUpdateField, ids.mid(0, 10)));
  EXPECT_EQ(inTransaction, QList<bool>(10, false));
  EXPECT_EQ(progress.size(), 10);
  inTransaction.clear();
  progress.clear();
  EXPECT_TRUE(Run(mbaUpdateField, ids));
  EXPECT_EQ(inTransaction, QList<bool>(11, true));
  ASSERT_EQ(progress.size(), 11);
  EXPECT_EQ(progress.first(), "Updating Member Field|Setting field for member: m1@example.com|1/11");
  EXPECT_FALSE(dm->InTransaction());
}

TEST_F(MemberBatchEngineTest, NoToAFailureEndsTheRunKeepingEarlierMembers) {
  const QList<int> ids = AddMembers(12, [](TLORNEXTable& m, int) { m.FieldByName("BounceCount")->SetAsInteger(3); });
  int step = 0;
  services.MemberStep = [&](TdmML& DM) {
    if (++step == 4) throw EError("The disk is full");
    EditRecord(*DM.tblMain, [](TLORNEXTable& m) { m.FieldByName("BounceCount")->SetAsInteger(0); });
  };
  answer = TMessageAnswer::No;
  EXPECT_FALSE(Run(mbaUpdateField, ids));
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(questions[0], "Error Encountered Setting field for member: m4@example.com\n\nThe disk is full\n\n"
                          "Do you want to continue processing?");
  EXPECT_FALSE(dm->InTransaction());
  // Read back after the tables were closed and opened again: committed.
  dm->CloseAllTables();
  dm->OpenAllTables();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(FieldOf(ids[i], "BounceCount").toInt(), i < 3 ? 0 : 3) << i;

  // Yes goes on with the next member.
  step = 0;
  questions.clear();
  answer = TMessageAnswer::Yes;
  EXPECT_TRUE(Run(mbaUpdateField, ids));
  EXPECT_EQ(questions.size(), 1);
  EXPECT_EQ(FieldOf(ids[11], "BounceCount").toInt(), 0);
  EXPECT_EQ(FieldOf(ids[3], "BounceCount").toInt(), 3);
}

TEST_F(MemberBatchEngineTest, CancelInALongRunKeepsWhatWasDone) {
  constexpr int kMembers = 20000;
  const QList<int> ids = AddMembers(kMembers, [](TLORNEXTable& m, int) { m.FieldByName("BounceCount")->SetAsInteger(2); });
  services.MemberStep = [&](TdmML&) {};
  MainWindowServices().ShowProgress = [this](const QString&, const QString&, int Position, int, bool, bool) {
    if (Position > 7000) cancelled = true;
    return !cancelled;
  };
  EXPECT_TRUE(Run(mbaResetBounces, ids));
  EXPECT_FALSE(dm->InTransaction());
  dm->CloseAllTables();
  dm->OpenAllTables();
  EXPECT_EQ(FieldOf(ids[0], "BounceCount").toInt(), 0);
  EXPECT_EQ(FieldOf(ids[6999], "BounceCount").toInt(), 0);
  EXPECT_EQ(FieldOf(ids[7000], "BounceCount").toInt(), 2);
  EXPECT_EQ(FieldOf(ids[kMembers - 1], "BounceCount").toInt(), 2);
}

TEST_F(MemberBatchEngineTest, FindBlockedRemovesEveryMatchAndVisitsEveryOtherOnce) {
  // First and last match.
  const QStringList emails = {"spam1@example.com", "a@example.com", "b-spam@example.com", "c@example.com",
                              "d@example.com", "zz@spam.org"};
  for (const QString& e : emails) AddMember(e, "Name");
  TBlockingOptions blocking;
  blocking.BlockedAddresses.Add("SPAM");
  services.Blocking = &blocking;
  TMemberBatchParams p;
  p.Action = mbaFindBlocked;
  TMemberBatchEngine engine(*dm, services);
  EXPECT_TRUE(engine.ProcessAllMembers(p));
  EXPECT_EQ(engine.Visited(), 6);
  QStringList visited;
  for (const QString& line : progress) visited << line.section('|', 1, 1).section(": ", 1);
  EXPECT_EQ(visited, emails);
  QStringList left;
  for (dm->tblMain->First(); !dm->tblMain->Eof(); dm->tblMain->Next())
    left << dm->tblMain->FieldByName("Email")->AsString();
  EXPECT_EQ(left, QStringList({"a@example.com", "c@example.com", "d@example.com"}));
  // Each removal is in the processing-error log with the code "blocked".
  QStringList logged;
  TLORNEXTable& errors = *dm->tblErrors;
  for (errors.First(); !errors.Eof(); errors.Next()) {
    EXPECT_EQ(errors.FieldByName("FailureCode")->AsInteger(), 14);
    logged << errors.FieldByName("Email")->AsString();
  }
  EXPECT_EQ(logged, QStringList({"spam1@example.com", "b-spam@example.com", "zz@spam.org"}));
}

TEST_F(MemberBatchEngineTest, MarkDuplicatesTicksBothOfAPairNeverAnEmptyAddress) {
  const int a = AddMember("pair@example.com");
  const int b = AddMember("single@example.com");
  const int c = AddMember("pair@example.com");
  const int e1 = AddMember("", "No Address");
  const int e2 = AddMember("", "No Address Either");
  ChecksHoldDuplicateSearch() = false;
  TMemberBatchEngine engine(*dm, services);
  EXPECT_TRUE(engine.MarkDuplicateMembers());
  EXPECT_TRUE(ChecksHoldDuplicateSearch());
  EXPECT_TRUE(FieldOf(a, "Tagged").toBool());
  EXPECT_TRUE(FieldOf(c, "Tagged").toBool());
  EXPECT_FALSE(FieldOf(b, "Tagged").toBool());
  EXPECT_FALSE(FieldOf(e1, "Tagged").toBool());
  EXPECT_FALSE(FieldOf(e2, "Tagged").toBool());
  // Checking members again clears the duplicate flag.
  EXPECT_TRUE(Run(mbaCheckMembers, {a, b}));
  EXPECT_FALSE(ChecksHoldDuplicateSearch());
}

TEST_F(MemberBatchEngineTest, DuplicateAddressWithAQuoteIsBoundAsAValue) {
  const int a = AddMember("o'brien@example.com");
  EXPECT_FALSE(IsDuplicateAddress(*dm, "o'brien@example.com", a));
  const int b = AddMember("o'brien@example.com");
  EXPECT_TRUE(IsDuplicateAddress(*dm, "o'brien@example.com", a));
  EXPECT_TRUE(IsDuplicateAddress(*dm, "o'brien@example.com", b));
  EXPECT_FALSE(IsDuplicateAddress(*dm, "x' OR '1'='1", a));
  EXPECT_FALSE(IsDuplicateAddress(*dm, "", a));
  QStringList items;
  EXPECT_TRUE(Run(mbaCollectDuplicates, {a, b}, 0, &items));
  EXPECT_EQ(items.size(), 2);
}

TEST_F(MemberBatchEngineTest, FilterAndOrderComeBackAfterAFailure) {
  const QList<int> ids = AddMembers(4, [](TLORNEXTable& m, int) { m.FieldByName("BounceCount")->SetAsInteger(0); });
  TLORNEXTable& main = *dm->tblMain;
  main.SetIndexFieldNames("Email");
  main.SetFilter("\"BounceCount\" = 0");
  main.SetFiltered(true);
  services.MemberStep = [](TdmML&) { throw EError("refused"); };
  answer = TMessageAnswer::No;
  TMemberBatchParams p;
  p.Action = mbaUpdateField;
  TMemberBatchEngine engine(*dm, services);
  EXPECT_FALSE(engine.ProcessAllMembers(p));
  EXPECT_TRUE(main.Filtered());
  EXPECT_EQ(main.IndexFieldNames(), "Email");
  EXPECT_FALSE(engine.ProcessDisplayedMembers(p));
  EXPECT_TRUE(main.Filtered());
  EXPECT_EQ(main.IndexFieldNames(), "Email");
}

TEST_F(MemberBatchEngineTest, AllMembersIgnoresTheFilterAndDisplayedKeepsIt) {
  const QList<int> ids = AddMembers(4, [](TLORNEXTable& m, int i) { m.FieldByName("BounceCount")->SetAsInteger(i); });
  TLORNEXTable& main = *dm->tblMain;
  main.SetFilter("\"BounceCount\" > 2");
  main.SetFiltered(true);
  QStringList items;
  TMemberBatchParams p;
  p.Action = mbaCollectMemberIDs;
  p.Items = &items;
  TMemberBatchEngine engine(*dm, services);
  EXPECT_TRUE(engine.ProcessDisplayedMembers(p));
  EXPECT_EQ(items, QStringList({QString::number(ids[2]), QString::number(ids[3])}));
  items.clear();
  EXPECT_TRUE(engine.ProcessAllMembers(p));
  EXPECT_EQ(items.size(), 4);
}

TEST_F(MemberBatchEngineTest, BlockingNeedsTheBlockedListAndRecordsTheRemoval) {
  const QList<int> ids = AddMembers(2);
  // Without the blocked-list service nothing is removed.
  answer = TMessageAnswer::Yes;
  EXPECT_TRUE(Run(mbaBlockAddress, ids));
  EXPECT_EQ(questions.size(), 2);
  EXPECT_TRUE(Exists(ids[0]) && Exists(ids[1]));
  EXPECT_TRUE(log.filter("Missing service: blocked-address list").size() >= 1);

  dm->DatabaseOpen = true;
  services.AddToBlockedList = [](TdmML& DM, const QString& Item) { return ImportBlockedAddresses(DM, {Item}) >= 0; };
  questions.clear();
  EXPECT_TRUE(Run(mbaBlockDomain, ids));
  EXPECT_TRUE(questions.isEmpty()) << questions.join("\n").toStdString();
  EXPECT_FALSE(Exists(ids[0]) || Exists(ids[1]));
  EXPECT_TRUE(HistoryOf(ids[0]).contains(1001));
  QStringList blocked;
  TLORNEXTable& b = *dm->tblBlockedAddresses;
  for (b.First(); !b.Eof(); b.Next()) blocked << b.FieldByName("Email")->AsString();
  ASSERT_EQ(blocked.size(), 1);
  EXPECT_EQ(blocked[0].toLower(), "*@example.com");
}

TEST_F(MemberBatchEngineTest, MembershipUpdateJoinsEveryMember) {
  const int group = AddGroup("Friends");
  const QList<int> ids = AddMembers(3);
  services.AddGroups = {QString::number(group)};
  EXPECT_TRUE(Run(mbaUpdateGroups, ids));
  QSet<int> members;
  TLORNEXTable& links = *dm->tblLinks;
  for (links.First(); !links.Eof(); links.Next())
    if (links.FieldByName("GroupID")->AsInteger() == group) members << links.FieldByName("UserID")->AsInteger();
  EXPECT_EQ(members, QSet<int>(ids.begin(), ids.end()));
}

}  // namespace

namespace {

// The progress display pumps events, and a view may move tblMain meanwhile.
TEST_F(MemberBatchEngineTest, AViewMovingTheTableDuringProgressChangesNoOtherMember) {
  const QList<int> ids = AddMembers(3, [](TLORNEXTable& m, int) { m.FieldByName("BounceCount")->SetAsInteger(3); });
  const int other = AddMember("other@example.com", "Other", [](TLORNEXTable& m) {
    m.FieldByName("BounceCount")->SetAsInteger(3);
  });
  MainWindowServices().ShowProgress = [this](const QString&, const QString&, int, int, bool, bool) {
    dm->tblMain->Last();
    return true;
  };
  EXPECT_TRUE(Run(mbaResetBounces, ids));
  for (int id : ids) EXPECT_EQ(FieldOf(id, "BounceCount").toInt(), 0) << id;
  EXPECT_EQ(FieldOf(other, "BounceCount").toInt(), 3);
}

}  // namespace
