/*
 * Checks how the recipients of a send list are counted, filtered, shown and marked, and what a
 * mark does to members, history and the task. SetUp builds one task with a list of 30 rows, three
 * for each of ten statuses, and TRecipientStatus works on that open table. A test opens the list
 * with ShowRecipients, sets View and Ticks, and applies them with a filter update. Many results
 * are compared with a separate walk of the rows. The tests and the class share the table's current
 * row and filter, so a row is located again after a walk.
 */
#include <QFileInfo>
#include <map>

#include "foundation/Exceptions.h"
#include "incoming/listreplies/BounceProcessing.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "sending/SendingProfile.h"
#include "tasks/RecipientMemberEffects.h"
#include "tasks/RecipientListModel.h"
#include "tasks/RecipientStatus.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskWriters.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

// Three rows for each of these ten values make the 30 recipients that many expected numbers rest
// on; adding a value changes those totals and percentages.
const QList<int> kEveryStatus{0, 1, 2, 4, 5, 7, 8, 9, 10, 12};

// A task whose send list in the database folder holds recipients in every
// status (three of each, "s<status>-<n>@example.com"), over a real database.
class RecipientStatusTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    listPath = Folder() + "/qvt_send_task.dat";
    // Slot 0 has to be open before rows are added, because List returns the table of that slot.
    ASSERT_EQ(CreateOrLoadSendMailTable(*dm, 0, listPath, false), listPath);
    for (int s : kEveryStatus)
      for (int i = 1; i <= 3; ++i) AddRow(Address(s, i), s);
    dm->tblSendTasks->Append();
    SetSendTaskGeneralFields(*dm, "Task", GetNextSendTaskID(*dm), tmtAdminMessage, kAdminRoleProfileID, TSmtpAddress{},
                             tcSendNow, QString());
    // The total of 30 must match the rows added above. The list is given by its bare file name,
    // while the table was opened by its full path.
    SetSendTaskRecipientFields(*dm, 30, "Group A", nullptr, nullptr, nullptr, -1, "qvt_send_task.dat");
    task = PostNewSendTask(*dm);
    // The edit below changes the current record, so the new task has to be located first.
    ASSERT_TRUE(LocateSendTask(*dm, task));
    // The checks that skipped the rows 9 and 10 counted them on the task.
    EditRecord(*dm->tblSendTasks, [](TLORNEXTable& t) { t.FieldByName("SkippedCount")->SetAsInteger(6); });
    // Passes manual marks on to the real bounce processing with default settings, so that the
    // tests can check the member's bounce count and history.
    SetRecipientBounceHook([this](quint8 Kind, const TSmtpAddress& A, TDateTime D) {
      TBounceProcessing bounces(*dm, TBounceSettings{});
      return bounces.ProcessManualBounce(Kind, A, D);
    });
    status = std::make_unique<TRecipientStatus>(*dm, MemberDatabaseEffects(*dm, TRecipientEffectSettings{}),
                                                TRecipientStatusSettings{});
  }
  // The status object goes first, while the database and list it refers to still exist. The bounce
  // hook holds this fixture, and a progress callback may hold a test's local variables, so both
  // are cleared before either is gone.
  void TearDown() override {
    status.reset();
    SetRecipientBounceHook({});
    MainWindowServices().ShowProgress = {};
    CloseSendListTable(*dm, 0, false);
    TaskTablesTest::TearDown();
  }
  static QString Address(int Status, int N) { return QStringLiteral("s%1-%2@example.com").arg(Status).arg(N); }
  // Fetches the table on each call, so it also gives the right one after a test has closed and
  // reopened the list.
  TLORNEXTable& List() { return GetSendListTable(*dm, 0); }
  void AddRow(const QString& Email, int Status) {
    AppendRecord(List(), [&](TLORNEXTable& t) {
      t.FieldByName("Email")->SetAsString(Email);
      t.FieldByName("FullName")->SetAsString("Name " + Email);
      t.FieldByName("SendStatus")->SetAsInteger(Status);
    });
  }
  // Status by address, walking the whole table unfiltered.
  std::map<QString, int> Statuses() {
    // The filter is put back as it was, but the current row is not: the walk ends behind the last
    // row. Callers that go on to mark a row must locate it again.
    TLORNEXTable& t = List();
    const bool filtered = t.Filtered();
    t.SetFiltered(false);
    std::map<QString, int> m;
    for (t.First(); !t.Eof(); t.Next()) m[t.FieldByName("Email")->AsString()] = t.FieldByName("SendStatus")->AsInteger();
    t.SetFiltered(filtered);
    return m;
  }
  // The counters a walk of the visible rows gives.
  TRecipientCounters Walked() {
    TRecipientCounters c;
    // The filter is left as it is, so under a filter only the visible rows count. Over the whole
    // list this gives 12 delivered, 6 failed, 18 sent, 6 skipped and 3 paused. Undeliverable,
    // Responded and Unsubscribed are not filled in.
    TLORNEXTable& t = List();
    for (t.First(); !t.Eof(); t.Next()) {
      const int s = t.FieldByName("SendStatus")->AsInteger();
      ++c.Total;
      if (s == 5 || s == 7 || s == 8 || s == 4) ++c.Delivered;
      if (s == 1 || s == 2) ++c.Failed;
      if (s != 0 && s != 9 && s != 10 && s != 12) ++c.Sent;
      if (s == 9 || s == 10) ++c.Skipped;
      if (s == 12) ++c.Paused;
    }
    return c;
  }
  // Moves to the row that _SetSendStatusOfCurrentRecipient will then change.
  bool Locate(const QString& Email) { return List().Locate("Email", Email, loCaseInsensitive); }
  int TaskValue(const char* Field) {
    // Locates the task each time, since other code may have moved the table. It is EXPECT because
    // the fatal ASSERT form cannot be used in a function that returns a value.
    EXPECT_TRUE(LocateSendTask(*dm, task));
    return dm->tblSendTasks->FieldByName(Field)->AsInteger();
  }
  QList<int> HistoryCodes(const QString& Email) {
    QList<int> codes;
    TLORNEXTable& h = *dm->tblHistory;
    // The whole history is walked without a filter, so rows of every kind are seen.
    h.SetFiltered(false);
    for (h.First(); !h.Eof(); h.Next())
      if (h.FieldByName("Email")->AsString().compare(Email, Qt::CaseInsensitive) == 0)
        codes << h.FieldByName("HistoryCode")->AsInteger();
    return codes;
  }
  int Member(const QString& Email, const QList<int>& Groups) {
    const int id = AddMemberWith(Email);
    for (int g : Groups)
      EXPECT_EQ(AddUserToGroup(*dm, false, id, g, 0, QString(), false, false, false, QString(), true, true), mrDone);
    return id;
  }

  QString listPath;
  int task = 0;
  std::unique_ptr<TRecipientStatus> status;
};

TEST_F(RecipientStatusTest, TheRecountEqualsAWalkAndTotalFollowsTheFilter) {
  ASSERT_TRUE(status->ShowRecipients(false, false, true));
  const TRecipientCounters walked = Walked();
  const TRecipientCounters& c = status->Counts();
  EXPECT_EQ(c.Total, 30);
  EXPECT_EQ(c.Total, walked.Total);
  EXPECT_EQ(c.Delivered, walked.Delivered);
  EXPECT_EQ(c.Failed, walked.Failed);
  EXPECT_EQ(c.Sent, walked.Sent);
  EXPECT_EQ(c.Skipped, walked.Skipped);
  EXPECT_EQ(c.Paused, walked.Paused);
  EXPECT_EQ(c.Undeliverable, 3);
  EXPECT_EQ(c.Responded, 3);
  // Skipped and paused rows are left out of the base: 30 - 6 - 3 = 21. Of these 18 are sent, and
  // 18 / 21 rounds to 86%.
  EXPECT_EQ(status->ProgressLabel(), "86%  (18 of 21)");

  status->View = rvFilter;
  status->Ticks = OnlyClassTicked(rcPending);
  status->Ticks[rcPaused] = true;
  ASSERT_TRUE(status->UpdateRecipientsListFilter(false));
  status->UpdateRecipientsTabCounts(false, false);
  // Three pending and three paused rows remain visible.
  EXPECT_EQ(Walked().Total, 6);
  // The filtered table still counts every recipient, as the unfiltered walk does.
  EXPECT_EQ(status->Counts().Total, walked.Total);
  EXPECT_EQ(status->Counts().Paused, 3);
  EXPECT_EQ(status->Counts().Delivered, walked.Delivered);
}

TEST_F(RecipientStatusTest, TheLabelsAndTheClassCounts) {
  TRecipientStatusSettings small;
  // The list has 30 recipients, above this limit, so opening it does not start the passes.
  small.CountLimit = 10;  // no passes yet: the result lists are not known
  TRecipientStatus s(*dm, TRecipientMemberEffects{}, small);
  ASSERT_TRUE(s.ShowRecipients(false, false, true));
  // 12 delivered (4, 5, 7, 8), 6 failed (1, 2), 30 in all, 6 skipped, 3 paused.
  EXPECT_EQ(s.ClassCaptions(), QStringList({"Pending (3)", "Delivered (12)", "Send Failures (6)", "Responded",
                                            "Undeliverable", "Unsubscribed", "Skipped", "Paused (3)"}));
  // 12 of the 18 rows delivered or failed make 66.7%, shown as 67%.
  EXPECT_EQ(s.SuccessLabel(), "67%  (Successfully Sent: 12, Failed: 6)");
  // An explicit refresh runs the passes in spite of the limit.
  s.RefreshCounts(false);
  // With the undeliverable list known, Delivered leaves out the undeliverable rows.
  EXPECT_EQ(s.ClassCaptions(), QStringList({"Pending (3)", "Delivered (9)", "Send Failures (6)", "Responded (3)",
                                            "Undeliverable (3)", "Unsubscribed (0)", "Skipped (6)", "Paused (3)"}));
  // The three undeliverable rows move out of the successes but stay in the base: 9 of 9 + 3 + 6 is
  // 50%.
  EXPECT_EQ(s.SuccessLabel(), "50%  (Successfully Sent: 9, Returned as Undeliverable: 3, Failed: 6)");
}

TEST_F(RecipientStatusTest, TheGridReadsTheStatusByViewAndByWhatIsKnown) {
  TRecipientStatusSettings small;
  small.CountLimit = 10;  // the result lists stay unknown
  TRecipientStatus s(*dm, TRecipientMemberEffects{}, small);
  ASSERT_TRUE(s.ShowRecipients(false, false, true));
  TRecipientListModel model(s);
  ASSERT_EQ(model.rowCount(), 30);
  EXPECT_EQ(model.headerData(TRecipientListModel::colStatus, Qt::Horizontal).toString(), "Status");
  QStringList overview;
  // The rows are ordered by status with three of each, so every third row is the first of a new
  // status.
  for (int r = 0; r < model.rowCount(); r += 3)
    overview << model.index(r, TRecipientListModel::colStatus).data().toString();
  // Ordered by status: 0, 1, 2, 4, 5, 7, 8, 9, 10, 12.
  EXPECT_EQ(overview, QStringList({"Pending", "Send Failed", "Send Failed", "Delivered", "Delivered", "Unsubscribed",
                                   "Delivered", "Removed", "Skipped", "Paused"}));
  // A recipient marked undeliverable by hand: status 4 reads as bounced from now on.
  ASSERT_TRUE(Locate(Address(5, 1)));
  // Works on the row located just before and makes the undeliverable list known to this object.
  s._SetSendStatusOfCurrentRecipient(raUndeliverable, 0);
  model.Refresh();
  EXPECT_EQ(model.StatusText(4, 0), "Bounced");
  EXPECT_EQ(model.StatusText(8, 0), "Delivered");
  EXPECT_TRUE(model.index(0, TRecipientListModel::colImage).data(Qt::DecorationRole).isValid());
  // Outside the overview the texts are more detailed: status 1 read "Send Failed" there and reads
  // "Delivery Error" here.
  s.View = rvAllRecipients;
  s.UpdateRecipientsListFilter(false);
  // The model has to be refreshed after the table was filtered anew, or it would go on showing the
  // earlier rows.
  model.Refresh();
  EXPECT_EQ(model.StatusText(1, 0), "Delivery Error");
  EXPECT_EQ(model.StatusText(12, 0), "Recipient Paused");
  // No row of the list has status 3; the call shows the text for a status outside the usual ones.
  EXPECT_EQ(model.StatusText(3, 0), "Delivery Unknown");
  // This view is ordered by address, so s0-1 is in the first row.
  EXPECT_EQ(model.index(0, TRecipientListModel::colRecipient).data().toString(), Address(0, 1));
  // With the name column hidden, the name moves into the recipient column in front of the address.
  model.SetFullNameHidden(true);
  EXPECT_EQ(model.index(0, TRecipientListModel::colRecipient).data().toString(),
            "Name " + Address(0, 1) + " <" + Address(0, 1) + ">");
  // For a list that is being sent, status 1 means a row in work instead of an error.
  s.ActiveTable = true;
  EXPECT_EQ(model.StatusText(1, 0), "Sending in Progress");
}

TEST_F(RecipientStatusTest, MarkingPassesRunOncePerVisitAndFollowTheCountLimit) {
  ASSERT_TRUE(status->ShowRecipients(false, false, true));
  // One pass each for responses, undeliverable, unsubscribed and skipped.
  EXPECT_EQ(status->PassRuns(), 4);  // 30 recipients is under the default limit
  EXPECT_TRUE(status->ResponsesKnown() && status->UndeliverableKnown() && status->UnsubscribedKnown() &&
              status->SkippedKnown());
  // Asks for the passes again; the number stays at 4 because their results are already known.
  status->UpdateRecipientsTabCounts(true, true);
  EXPECT_EQ(status->PassRuns(), 4);
  EXPECT_FALSE(status->CanRefreshCounts());

  TRecipientStatusSettings small;
  small.CountLimit = 10;
  TRecipientStatus limited(*dm, TRecipientMemberEffects{}, small);
  ASSERT_TRUE(limited.ShowRecipients(false, false, true));
  EXPECT_EQ(limited.PassRuns(), 0);
  EXPECT_TRUE(limited.CanRefreshCounts());
  // The first flag alone runs the passes for responses and undeliverable and leaves the other two
  // open.
  limited.UpdateRecipientsTabCounts(true, false);
  EXPECT_EQ(limited.PassRuns(), 2);
  EXPECT_TRUE(limited.ResponsesKnown() && limited.UndeliverableKnown());
  EXPECT_FALSE(limited.UnsubscribedKnown());
  limited.RefreshCounts(false);
  // The refresh runs just the two passes still missing, so the total is 4 and not 6.
  EXPECT_EQ(limited.PassRuns(), 4);
  EXPECT_FALSE(limited.CanRefreshCounts());
}

TEST_F(RecipientStatusTest, EachViewFiltersAndOrdersTheTable) {
  ASSERT_TRUE(status->ShowRecipients(false, false, true));
  // The overview shows all rows, ordered by status and without a filter.
  EXPECT_EQ(List().IndexName(), "BySendStatus");
  EXPECT_FALSE(List().Filtered());
  struct TCase {
    int Class;
    QList<int> Shown;
  };
  // Status 4 appears under undeliverable and not under delivered, because the small list had its
  // passes run on opening. Status 7 and 8 rows appear under delivered as well as in their own
  // class.
  const QList<TCase> cases = {{rcPending, {0}},      {rcDelivered, {5, 7, 8}}, {rcSendFailures, {1, 2}},
                              {rcResponded, {8}},    {rcUndeliverable, {4}},   {rcUnsubscribed, {7}},
                              {rcSkipped, {9, 10}},  {rcPaused, {12}}};
  for (const TCase& c : cases) {
    status->UpdateRecipientsListFilterEx(c.Class, false);
    EXPECT_EQ(List().IndexName(), "ByEmail");
    QList<int> shown;
    QStringList emails;
    for (List().First(); !List().Eof(); List().Next()) {
      const int s = List().FieldByName("SendStatus")->AsInteger();
      // Each status is noted once, however many of its rows are visible.
      if (!shown.contains(s)) shown << s;
      emails << List().FieldByName("Email")->AsString();
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, c.Shown) << "class " << c.Class;
    QStringList sorted = emails;
    sorted.sort();
    EXPECT_EQ(emails, sorted) << "class " << c.Class;
  }
  // A find text with a quote is one literal: it finds nothing and breaks nothing.
  status->View = rvAllRecipients;
  // Without ticks the find text alone narrows the list.
  status->Ticks = {};
  status->FindText = "s5-1@example.com' OR 'x'='x";
  status->UpdateRecipientsListFilter(true);
  EXPECT_EQ(Walked().Total, 0);
  // The text is found inside an address: it matches s12-1 to s12-3, but not s1-2.
  status->FindText = "s12";
  status->UpdateRecipientsListFilter(true);
  EXPECT_EQ(Walked().Total, 3);
  // Class -1 leads back to the overview and its order by status.
  status->UpdateRecipientsListFilterEx(-1, true);
  EXPECT_EQ(List().IndexName(), "BySendStatus");
  // Changing the view clears the find text and stores the view.
  int stored = -1;
  status->FindText = "s12";
  // The callback receives the new view, which is how the caller can store it.
  status->ChangeView(rvAllRecipients, [&](int v) { stored = v; });
  EXPECT_EQ(stored, rvAllRecipients);
  EXPECT_TRUE(status->FindText.isEmpty());
  EXPECT_EQ(List().IndexName(), "ByEmail");
  EXPECT_EQ(Walked().Total, 30);
}

TEST_F(RecipientStatusTest, SideEffectsReachTheMembers) {
  const int sports = AddGroup("Sports"), art = AddGroup("Art");
  // Only some of the addresses get a member, so the last step can mark a recipient who has none.
  const int bounced = Member(Address(5, 1), {sports});
  const int responder = Member(Address(5, 2), {sports});
  const int leaver = Member(Address(0, 1), {sports, art});
  const int soft = Member(Address(8, 1), {art});
  ASSERT_TRUE(status->ShowRecipients(false, false, true));

  ASSERT_TRUE(Locate(Address(5, 1)));
  // The second argument selects the kind of bounce: 1 records a hard one, which adds 3 to the
  // member's count, and 2 further down a soft one, which adds 1.
  status->_SetSendStatusOfCurrentRecipient(raUndeliverable, 1);
  EXPECT_EQ(Statuses()[Address(5, 1)], 4);
  EXPECT_TRUE(HistoryCodes(Address(5, 1)).contains(bhManualHard));
  ASSERT_TRUE(LocateMemberID(*dm, bounced, true));
  EXPECT_EQ(dm->tblMain->FieldByName("BounceCount")->AsInteger(), 3);

  ASSERT_TRUE(Locate(Address(8, 1)));
  status->_SetSendStatusOfCurrentRecipient(raUndeliverable, 2);
  EXPECT_EQ(Statuses()[Address(8, 1)], 8);  // stays responded; a soft bounce only
  EXPECT_TRUE(HistoryCodes(Address(8, 1)).contains(bhManualSoft));
  ASSERT_TRUE(LocateMemberID(*dm, soft, true));
  EXPECT_EQ(dm->tblMain->FieldByName("BounceCount")->AsInteger(), 1);

  ASSERT_TRUE(Locate(Address(5, 2)));
  status->_SetSendStatusOfCurrentRecipient(raResponse, 0);
  EXPECT_EQ(Statuses()[Address(5, 2)], 8);
  EXPECT_TRUE(HistoryCodes(Address(5, 2)).contains(8003));
  // Statuses has walked the list to its end, so the same row must be located again before the next
  // mark.
  ASSERT_TRUE(Locate(Address(5, 2)));
  status->_SetSendStatusOfCurrentRecipient(raReadMessage, 0);
  EXPECT_TRUE(HistoryCodes(Address(5, 2)).contains(8000));
  (void)responder;

  ASSERT_TRUE(Locate(Address(0, 1)));
  // Kept so that the check is on the step of one and not on a fixed total.
  const int unsubscribedBefore = status->Counts().Unsubscribed;
  status->_SetSendStatusOfCurrentRecipient(raUnsubscribe, 0);
  EXPECT_EQ(Statuses()[Address(0, 1)], 7);
  EXPECT_EQ(status->Counts().Unsubscribed, unsubscribedBefore + 1);
  // A filter could hide a remaining group link. The member was in two groups, and both links must
  // be gone.
  dm->tblLinks->SetFiltered(false);
  EXPECT_FALSE(dm->tblLinks->Locate("UserID", leaver, 0)) << "still in a group";

  // Drops earlier messages, so the list compared below holds only what this mark reports.
  messages.clear();
  ASSERT_TRUE(Locate(Address(0, 2)));
  status->_SetSendStatusOfCurrentRecipient(raUnsubscribe, 0);
  EXPECT_EQ(messages, QStringList({"Address could not be found in your mailing list: " + Address(0, 2)}));
}

TEST_F(RecipientStatusTest, MarkSentOnEveryRowOfAFilteredListChangesOnlyTheMatchingRows) {
  ASSERT_TRUE(status->ShowRecipients(false, false, true));
  status->UpdateRecipientsListFilterEx(rcPending, false);
  // Pending rows and the skipped ones are asked; skipped rows never change.
  status->Ticks[rcSkipped] = true;
  status->UpdateRecipientsListFilter(true);
  QList<TBookmark> all;
  // The rows are collected before any is changed, because a pending row marked as sent no longer
  // fits the filter.
  for (List().First(); !List().Eof(); List().Next()) all << List().GetBookmark();
  // Three pending rows and six skipped ones, of status 9 and 10.
  ASSERT_EQ(all.size(), 9);
  const std::map<QString, int> before = Statuses();
  ASSERT_TRUE(status->SetSendStatusOfSelectedAddresses(raSent, all, true));
  const std::map<QString, int> after = Statuses();
  for (const auto& [email, s] : before) {
    const int expected = s == 0 ? 5 : s;
    EXPECT_EQ(after.at(email), expected) << email.toStdString();
  }
  // The counts were written back and match the table.
  status->UpdateRecipientsListFilterEx(-1, true);
  EXPECT_EQ(TaskValue("RecipientSentSuccess"), Walked().Delivered);
  EXPECT_EQ(TaskValue("RecipientTotal"), 30);
}

TEST_F(RecipientStatusTest, ABatchLineWithANameMatchesTheAddressWhateverItsCase) {
  ASSERT_TRUE(status->ShowRecipients(false, false, true));
  // The lines cover a name with other letter case, a blank line, a mailto prefix and an address
  // with an apostrophe. The blank line and the address that is not in the list do not make the
  // call fail.
  ASSERT_TRUE(status->SetSendStatusOfAddressList(raSent, {"Somebody <S0-1@EXAMPLE.com>", "", "mailto:s0-2@example.COM",
                                                          "o'hare@example.com"},
                                                 0));
  std::map<QString, int> s = Statuses();
  EXPECT_EQ(s[Address(0, 1)], 5);
  EXPECT_EQ(s[Address(0, 2)], 5);
  EXPECT_EQ(s[Address(0, 3)], 0);
  // The walk for the other actions matches the same way.
  ASSERT_TRUE(status->SetSendStatusOfAddressList(raPaused, {"Some One <S0-3@Example.Com>"}, 0));
  EXPECT_EQ(Statuses()[Address(0, 3)], 12);
  // The list began with three paused rows, and this call adds one.
  EXPECT_EQ(TaskValue("PausedCount"), 4);
}

TEST_F(RecipientStatusTest, ACancelledWalkKeepsItsRowsAndTheCountsAgree) {
  ASSERT_TRUE(status->ShowRecipients(false, false, true));
  // Eleven rows or more run in a transaction: pending and delivered rows.
  status->View = rvFilter;
  status->Ticks = OnlyClassTicked(rcDelivered);
  status->Ticks[rcPending] = true;
  status->UpdateRecipientsListFilter(true);
  QList<TBookmark> rows;
  for (List().First(); !List().Eof(); List().Next()) rows << List().GetBookmark();
  // Nine delivered rows of status 5, 7 and 8 and three pending ones, enough for the transaction.
  ASSERT_EQ(rows.size(), 12);
  int calls = 0;
  // The sixth call returns false and cancels the walk, which leaves exactly five rows changed.
  MainWindowServices().ShowProgress = [&](const QString&, const QString&, int, int, bool, bool) { return ++calls <= 5; };
  const std::map<QString, int> before = Statuses();
  EXPECT_FALSE(status->_SetSendStatusWithIteration_Grid(raPaused, rows));
  // The walk has to end its transaction on cancelling too; the reopening below shows that it was
  // committed.
  EXPECT_FALSE(dm->InTransaction());
  // The iteration is called directly here, so the test saves the counts itself;
  // SetSendStatusOfSelectedAddresses does that on its own.
  status->SaveSendTasksCounts();
  const std::map<QString, int> after = Statuses();
  int changed = 0;
  for (const auto& [email, s] : before)
    if (after.at(email) != s) ++changed;
  EXPECT_EQ(changed, 5);
  // What was written survives a reopening, and the saved counts agree with it.
  CloseSendListTable(*dm, 0, false);
  ASSERT_EQ(CreateOrLoadSendMailTable(*dm, 0, listPath, false), listPath);
  List().SetFiltered(false);
  const TRecipientCounters walked = Walked();
  // Three rows were paused from the start and five were added before the cancel.
  EXPECT_EQ(walked.Paused, 8);
  EXPECT_EQ(TaskValue("PausedCount"), walked.Paused);
  EXPECT_EQ(TaskValue("RecipientSentSuccess"), walked.Delivered);
}

TEST_F(RecipientStatusTest, AFailingWalkKeepsWhatItDidAndLeavesNoTransactionOpen) {
  int calls = 0;
  TRecipientMemberEffects effects;
  effects.RemoveFromAllGroups = [&](const TSmtpAddress&) -> bool {
    // The fourth removal throws, in the middle of the walk over twelve rows.
    if (++calls == 4) throw EError("member table locked");
    return true;
  };
  TRecipientStatus s(*dm, effects, TRecipientStatusSettings{});
  ASSERT_TRUE(s.ShowRecipients(false, false, true));
  s.View = rvFilter;
  s.Ticks = OnlyClassTicked(rcPending);
  s.Ticks[rcDelivered] = true;
  s.UpdateRecipientsListFilter(true);
  QList<TBookmark> rows;
  // The filtered rows come in address order: s0-1 to s0-3, then s5-1. The first four were
  // therefore not unsubscribed before and add to the three that were.
  for (List().First(); !List().Eof(); List().Next()) rows << List().GetBookmark();
  ASSERT_EQ(rows.size(), 12);
  messages.clear();
  // The exception does not reach the caller: it shows up as a false result and a single message.
  EXPECT_FALSE(s.SetSendStatusOfSelectedAddresses(raUnsubscribe, rows, false));
  EXPECT_EQ(messages, QStringList({"An error was encountered updating your send list."}));
  EXPECT_FALSE(dm->InTransaction());
  // The four rows written before the failure stay (the fourth before its member effect).
  CloseSendListTable(*dm, 0, false);
  ASSERT_EQ(CreateOrLoadSendMailTable(*dm, 0, listPath, false), listPath);
  int unsubscribed = 0;
  for (const auto& [email, st] : Statuses()) unsubscribed += st == 7 ? 1 : 0;
  EXPECT_EQ(unsubscribed, 3 + 4);
  // The counts on the task were saved after the failure too and include the rows already changed.
  EXPECT_EQ(TaskValue("RecipientSentSuccess"), Walked().Delivered);
}

TEST_F(RecipientStatusTest, SavingTheCountsMovesTheTaskStatus) {
  struct TCase {
    const char* Name;
    int Status, AutoResendDays;
    int Expected;
  };
  // Every pending, failed and paused row is marked sent first: all delivered.
  const QList<TCase> cases = {{"active completes", 1, 0, 5}, {"recurring stays active", 1, 7, 1},
                              {"archived stays archived", 13, 0, 13}};
  for (const TCase& c : cases) {
    ASSERT_TRUE(LocateSendTask(*dm, task));
    // Each case sets both fields again, since the cases share one task and the one before may have
    // moved its status.
    EditRecord(*dm->tblSendTasks, [&](TLORNEXTable& t) {
      t.FieldByName("Status")->SetAsInteger(c.Status);
      t.FieldByName("AutoResendDays")->SetAsInteger(c.AutoResendDays);
    });
    TRecipientStatus s(*dm, TRecipientMemberEffects{}, TRecipientStatusSettings{});
    ASSERT_TRUE(s.ShowRecipients(false, false, true));
    QStringList lines;
    // Status 9 and 10 rows are left as they are; removed and skipped recipients do not keep a task
    // from completing.
    for (int st : {0, 1, 2, 12})
      for (int i = 1; i <= 3; ++i) lines << Address(st, i);
    ASSERT_TRUE(s.SetSendStatusOfAddressList(raSent, lines, 0));
    EXPECT_EQ(TaskValue("Status"), c.Expected) << c.Name;
    // Setting one back to pending makes a completed task active again.
    if (c.Expected == 5) {
      // One pending recipient is enough to take the task from 5 back to 1.
      ASSERT_TRUE(s.SetSendStatusOfAddressList(raUnsent, {Address(0, 1)}, 0));
      EXPECT_EQ(TaskValue("Status"), 1) << c.Name;
      // Marks the row as sent again, so the next case starts with no recipient pending.
      ASSERT_TRUE(s.SetSendStatusOfAddressList(raSent, {Address(0, 1)}, 0));
    }
  }
}

}  // namespace
}  // namespace qvt::test
