/*
 * Checks the rules for changing recipients' statuses by hand and for the counters, filters and
 * task status that follow. RecipientStatusChange maps a status and an action to counter changes, a
 * new status and side effects, and ApplyCounterChanges adds the changes to the task's counters.
 * BuildRecipientFilter and SetEveryRowWhere turn the ticked classes and the find text into SQL
 * conditions, SavedTaskStatus derives the task's status from the counts, and
 * RecipientActionEnabled says which actions are offered. CellText writes one change as a short
 * text, so that a whole table of rules can be compared cell by cell.
 */
#include <gtest/gtest.h>

#include <map>

#include "tasks/RecipientStatusRules.h"

namespace qvt::test {
namespace {

// A cell as text: the counter changes, "->" and the new status (or "none"),
// and the effects: b bounce (b0 of kind 0), r response, t read receipt,
// x removal from all groups, p set back to pending; "=" counts unmarked.
QString CellText(const TRecipientStatusChange& c) {
  QStringList parts;
  const auto counter = [&](const char* Name, int Delta) {
    // A counter that does not change leaves no part, so a cell lists only real changes, such as
    // "F-1 D+1".
    if (Delta) parts << QStringLiteral("%1%2%3").arg(QLatin1String(Name), Delta > 0 ? "+" : "-").arg(std::abs(Delta));
  };
  // The order of these calls is part of the table's format: a cell with several counters matches
  // only if it names them in this order.
  counter("F", c.Failed);
  counter("D", c.Delivered);
  counter("N", c.Sent);
  counter("B", c.Undeliverable);
  counter("R", c.Responded);
  counter("U", c.Unsubscribed);
  counter("P", c.Paused);
  // A negative NewStatus means that the row keeps its status.
  if (c.NewStatus >= 0) parts << QStringLiteral("->%1").arg(c.NewStatus);
  if (c.RecordBounce) parts << (c.BounceKindSoft ? "b0" : "b");
  if (c.RecordResponse) parts << "r";
  if (c.RecordReadReceipt) parts << "t";
  if (c.RemoveFromGroups) parts << "x";
  if (c.SetBackToPending) parts << "p";
  // Added last and on its own terms, so "t =" is possible: a read receipt is recorded although the
  // row counts as unmarked.
  if (!c.Changes) parts << "=";
  return parts.isEmpty() ? QStringLiteral("none") : parts.join(' ');
}

// Each row first takes back what the old status had counted, then adds what the new one counts.
// Status 1 is in Failed and Sent, so marking it sent gives F-1 D+1 and leaves Sent alone. Status 6
// has nothing to take back, and 9 and 10 never change.
TEST(RecipientStatusRulesTest, EveryStatusAgainstEveryAction) {
  // Actions 0 unsent, 1 sent, 2 undeliverable, 3 read message, 4 response, 5 unsubscribe, 6 paused.
  const std::map<int, std::array<const char*, 7>> table = {
      {0, {"=", "D+1 N+1 ->5", "D+1 N+1 B+1 ->4 b", "D+1 N+1 ->5 t", "D+1 N+1 R+1 ->8 r", "D+1 N+1 U+1 ->7 x",
           "P+1 ->12"}},
      {1, {"F-1 N-1 ->0 p", "F-1 D+1 ->5", "F-1 D+1 B+1 ->4 b", "F-1 D+1 ->5 t", "F-1 D+1 R+1 ->8 r",
           "F-1 D+1 U+1 ->7 x", "F-1 N-1 P+1 ->12"}},
      {2, {"F-1 N-1 ->0 p", "F-1 D+1 ->5", "F-1 D+1 B+1 ->4 b", "F-1 D+1 ->5 t", "F-1 D+1 R+1 ->8 r",
           "F-1 D+1 U+1 ->7 x", "F-1 N-1 P+1 ->12"}},
      {4, {"D-1 N-1 B-1 ->0 p", "=", "=", "t =", "R+1 ->8 r", "B-1 U+1 ->7 x", "D-1 N-1 B-1 P+1 ->12"}},
      {5, {"D-1 N-1 ->0 p", "=", "B+1 ->4 b", "t =", "R+1 ->8 r", "U+1 ->7 x", "D-1 N-1 P+1 ->12"}},
      {7, {"D-1 N-1 U-1 ->0 p", "=", "B+1 U-1 ->4 b", "t =", "R+1 U-1 ->8 r", "=", "D-1 N-1 U-1 P+1 ->12"}},
      {8, {"D-1 N-1 R-1 ->0 p", "=", "b0", "t =", "=", "R-1 U+1 ->7 x", "D-1 N-1 R-1 P+1 ->12"}},
      {9, {"=", "=", "=", "=", "=", "=", "="}},
      {10, {"=", "=", "=", "=", "=", "=", "="}},
      {12, {"P-1 ->0 p", "D+1 N+1 P-1 ->5", "D+1 N+1 B+1 P-1 ->4 b", "D+1 N+1 P-1 ->5 t", "D+1 N+1 R+1 P-1 ->8 r",
            "D+1 N+1 U+1 P-1 ->7 x", "="}},
      {3, {"F-1 N-1 ->0 p", "F-1 D+1 ->5", "F-1 D+1 B+1 ->4 b", "F-1 D+1 ->5 t", "F-1 D+1 R+1 ->8 r",
           "F-1 D+1 U+1 ->7 x", "F-1 N-1 P+1 ->12"}},
      {6, {"->0 p", "->5", "B+1 ->4 b", "->5 t", "R+1 ->8 r", "U+1 ->7 x", "P+1 ->12"}},
  };
  // Status 4 to Response: B-1 and R+1, shown as such.
  for (const auto& [from, cells] : table)
    for (int action = 0; action < 7; ++action) {
      QString expected = QString::fromLatin1(cells[size_t(action)]);
      if (from == 4 && action == raResponse) expected = "B-1 R+1 ->8 r";
      EXPECT_EQ(CellText(RecipientStatusChange(from, action, 1)), expected) << "from " << from << " action " << action;
    }
}

// With 3 as the last argument a read message moves the row to status 8 and raises Responded, but
// is still recorded as a receipt and not as a response.
TEST(RecipientStatusRulesTest, ReadReceiptsCountAsResponsesUnderMethodThree) {
  EXPECT_EQ(CellText(RecipientStatusChange(5, raReadMessage, 3)), "R+1 ->8 t");
  EXPECT_EQ(CellText(RecipientStatusChange(0, raReadMessage, 3)), "D+1 N+1 R+1 ->8 t");
  // A row already at 8 records nothing here, while with method 1 it would still record the
  // receipt. ResponseMarked tells the caller why.
  EXPECT_EQ(CellText(RecipientStatusChange(8, raReadMessage, 3)), "=");
  EXPECT_TRUE(RecipientStatusChange(8, raReadMessage, 3).ResponseMarked);
  EXPECT_TRUE(RecipientStatusChange(9, raUndeliverable, 1).UndeliverableMarked);
  EXPECT_FALSE(RecipientStatusChange(9, raResponse, 1).UndeliverableMarked);
}

// A counter of -1 means "not counted". Adding 1 to it would give 0 and pass for a known number, so
// it has to stay at -1.
TEST(RecipientStatusRulesTest, CountersNotCountedStayNotCounted) {
  TRecipientCounters c;
  c.Total = 10;
  c.Delivered = 4;
  c.Sent = 5;
  c.Responded = 2;
  // The change is R-1 U+1: Responded goes from 2 to 1, while the unset Unsubscribed is left alone.
  ApplyCounterChanges(c, RecipientStatusChange(8, raUnsubscribe, 1));
  EXPECT_EQ(c.Responded, 1);
  EXPECT_EQ(c.Unsubscribed, -1);
  ApplyCounterChanges(c, RecipientStatusChange(5, raUnsent, 1));
  EXPECT_EQ(c.Delivered, 3);
  EXPECT_EQ(c.Sent, 4);
}

// Builds a request for the filter view; each class given becomes a tick, and an empty list means
// no restriction by class.
TRecipientFilterRequest Filter(std::initializer_list<int> Classes, const QString& Find = QString(), bool Active = false,
                               bool UndeliverableKnown = false) {
  TRecipientFilterRequest r;
  r.View = rvFilter;
  for (int c : Classes) r.Ticks[size_t(c)] = true;
  r.FindText = Find;
  r.ActiveTable = Active;
  r.UndeliverableKnown = UndeliverableKnown;
  return r;
}

TEST(RecipientStatusRulesTest, FilterAndOrderOfEachViewAndClass) {
  struct TCase {
    const char* Name;
    TRecipientFilterRequest Request;
    QString Expression;
    bool OrderByStatus;
  };
  TRecipientFilterRequest overview, all;
  all.View = rvAllRecipients;
  // Ticks left over from the filter view must have no effect in the overview.
  TRecipientFilterRequest overviewTicked = Filter({rcPending});
  overviewTicked.View = rvOverview;
  // Delivered covers 5 and also 8, because a recipient who responded was reached; 7 joins once the
  // undeliverable ones are known. Status 1 counts as a failure only when the table is not active.
  // Ticking delivered and responded together lists 8 just once.
  const QList<TCase> cases = {
      {"overview", overview, "", true},
      {"overview ignores ticks", overviewTicked, "", true},
      {"all recipients", all, "", false},
      {"filter without ticks", Filter({}), "", false},
      {"pending", Filter({rcPending}), "\"SendStatus\" in (0)", false},
      {"delivered", Filter({rcDelivered}), "\"SendStatus\" in (5,8)", false},
      {"delivered, undeliverable known", Filter({rcDelivered}, {}, false, true), "\"SendStatus\" in (5,8,7)", false},
      {"delivered and responded", Filter({rcDelivered, rcResponded}), "\"SendStatus\" in (5,8)", false},
      {"failures", Filter({rcSendFailures}), "\"SendStatus\" in (2,3,1)", false},
      {"failures while sending", Filter({rcSendFailures}, {}, true), "\"SendStatus\" in (2,3)", false},
      {"responded", Filter({rcResponded}), "\"SendStatus\" in (8)", false},
      {"undeliverable", Filter({rcUndeliverable}), "\"SendStatus\" in (4)", false},
      {"unsubscribed", Filter({rcUnsubscribed}), "\"SendStatus\" in (7)", false},
      {"skipped", Filter({rcSkipped}), "\"SendStatus\" in (9,10)", false},
      {"paused", Filter({rcPaused}), "\"SendStatus\" in (12)", false},
      {"find text", Filter({}, "o'brien"), "TEXTSEARCH('o''brien*' IN \"Email\")", false},
      {"class and find text", Filter({rcPending, rcPaused}, "ann"),
       "(\"SendStatus\" in (0,12)) AND TEXTSEARCH('ann*' IN \"Email\")", false},
  };
  for (const TCase& c : cases) {
    const TRecipientFilter f = BuildRecipientFilter(c.Request);
    EXPECT_EQ(f.Expression, c.Expression) << c.Name;
    EXPECT_EQ(f.OrderByStatus, c.OrderByStatus) << c.Name;
  }
  // The Needs flags name the classes whose own data the filter depends on; ticking paused sets
  // none of the four.
  const TRecipientFilter f = BuildRecipientFilter(Filter({rcResponded, rcUndeliverable, rcUnsubscribed, rcPaused}));
  EXPECT_TRUE(f.NeedsResponses && f.NeedsUndeliverable && f.NeedsUnsubscribed);
  EXPECT_FALSE(f.NeedsSkipped);
  EXPECT_TRUE(BuildRecipientFilter(Filter({rcSkipped})).NeedsSkipped);
}

// The second argument chooses whether the filter narrows the change. Without it the ticks are
// ignored, and in both cases statuses 9 and 10 are shut out.
TEST(RecipientStatusRulesTest, SettingEveryRowNeverTouchesSkippedRows) {
  const QString notSkipped = "(\"SendStatus\"<>9) AND (\"SendStatus\"<>10)";
  EXPECT_EQ(SetEveryRowWhere(Filter({rcPending}), false), " WHERE " + notSkipped);
  EXPECT_EQ(SetEveryRowWhere(Filter({}), true), " WHERE " + notSkipped);
  // The skipped class drops out of the condition instead of contradicting the guard, so skipped
  // alone leaves just the guard, and pending with skipped leaves "in (0)".
  EXPECT_EQ(SetEveryRowWhere(Filter({rcSkipped}), true), " WHERE " + notSkipped);
  EXPECT_EQ(SetEveryRowWhere(Filter({rcPending, rcSkipped}), true), " WHERE (\"SendStatus\" in (0)) AND " + notSkipped);
  EXPECT_EQ(SetEveryRowWhere(Filter({}, "x'y"), true),
            " WHERE TEXTSEARCH('x''y*' IN \"Email\") AND " + notSkipped);
  EXPECT_EQ(SetEveryRowWhere(Filter({rcPaused}), true), " WHERE (\"SendStatus\" in (12)) AND " + notSkipped);
}

// Addresses are trimmed, put in upper case to match UPPER("Email"), and have each quote doubled.
TEST(RecipientStatusRulesTest, AddressListsAreQuotedLiterals) {
  EXPECT_EQ(AddressListWhere({"ann@example.com", " o'neil@example.com "}),
            " WHERE (UPPER(\"Email\") in ('ANN@EXAMPLE.COM','O''NEIL@EXAMPLE.COM'))");
  // A quote cannot end the literal early; a control character drops the address.
  EXPECT_EQ(AddressListWhere({"x') OR (1=1"}), " WHERE (UPPER(\"Email\") in ('X'') OR (1=1'))");
  EXPECT_EQ(AddressListWhere({"a@b.com\r\nc"}), "");
  // With no usable address the result has no WHERE at all. Appended to a statement as it is, it
  // would leave every row selected, so callers have to test for the empty text.
  EXPECT_EQ(AddressListWhere({}), "");
}

// A task counts as done when delivered, skipped and paused together reach the total: 8 + 1 + 1 =
// 10 completes an active one. A row set back to pending makes a completed task active again, a
// recurring task is kept active instead of completed, and archived (13) wins over all of this.
TEST(RecipientStatusRulesTest, SavedTaskStatus) {
  struct TCase {
    const char* Name;
    int Status, AutoResendDays;
    bool SetBack;
    int Total, Delivered, Skipped, Paused;
    int Expected;
  };
  const QList<TCase> cases = {
      {"archived stays", 13, 0, true, 10, 10, 0, 0, 13},
      {"active, all delivered, completes", 1, 0, false, 10, 8, 1, 1, 5},
      {"pending, all delivered, completes", 0, 0, false, 10, 10, 0, 0, 5},
      {"active, some left, stays", 1, 0, false, 10, 5, 0, 0, 1},
      {"completed, set back, reactivates", 5, 0, true, 10, 9, 0, 0, 1},
      {"completed, some left, not set back, stays", 5, 0, false, 10, 9, 0, 0, 5},
      {"completed, all delivered, stays", 5, 0, false, 10, 10, 0, 0, 5},
      {"completed, all delivered, set back", 5, 0, true, 10, 10, 0, 0, 1},
      {"recurring active, all delivered, stays active", 1, 7, false, 10, 10, 0, 0, 1},
      {"recurring completed, all delivered, active", 5, 7, false, 10, 10, 0, 0, 1},
      {"paused, some left, stays", 11, 0, false, 10, 3, 0, 0, 11},
  };
  for (const TCase& c : cases) {
    TSaveCountsRule r;
    r.Status = c.Status;
    r.AutoResendDays = c.AutoResendDays;
    r.SetBackToPending = c.SetBack;
    r.Counts.Total = c.Total;
    r.Counts.Delivered = c.Delivered;
    r.Counts.Skipped = c.Skipped;
    r.Counts.Paused = c.Paused;
    EXPECT_EQ(SavedTaskStatus(r), c.Expected) << c.Name;
  }
}

TEST(RecipientStatusRulesTest, ActionEnablingForOneRowAndForSeveral) {
  // Statuses for which each action is enabled on one row.
  const QList<int> statuses = {0, 1, 2, 4, 5, 7, 8, 9, 10, 12};
  // This is narrower than the status rules: RecipientStatusChange can set 1, 7 and 12 back to
  // unsent, but the action is not offered for them. Statuses 9 and 10 appear in no list.
  const std::map<int, QList<int>> one = {
      {raUnsent, {2, 4, 5, 8}},
      {raSent, {0, 1, 2, 12}},
      {raUndeliverable, {0, 1, 2, 5, 7, 8, 12}},
      {raReadMessage, {0, 1, 2, 4, 5, 7, 12}},
      {raResponse, {0, 1, 2, 4, 5, 7, 12}},
      {raUnsubscribe, {0, 1, 2, 4, 5, 8, 12}},
      {raPaused, {0, 1, 2, 4, 5, 7, 8}},
  };
  for (const auto& [action, enabled] : one) {
    // Filled in the order of statuses, so the expected lists must keep that order too.
    QList<int> got;
    for (int s : statuses) {
      TRecipientActionState st;
      st.SelectedRows = 1;
      st.CurrentStatus = s;
      if (RecipientActionEnabled(st, action)) got << s;
    }
    EXPECT_EQ(got, enabled) << "action " << action;
  }
  // Classes (single ticked, -1 none) for which each action is disabled on several rows.
  const std::map<int, QList<int>> several = {
      {raUnsent, {0, 5, 6}},    {raSent, {1, 3, 4, 5, 6}}, {raUndeliverable, {4, 6}}, {raReadMessage, {3, 6}},
      {raResponse, {3, 6}},     {raUnsubscribe, {5, 6}},   {raPaused, {6, 7}},
  };
  for (const auto& [action, disabled] : several) {
    QList<int> got;
    for (int c = -1; c < kRecipientClassCount; ++c) {
      TRecipientActionState st{5, 0, c, true, true};
      if (!RecipientActionEnabled(st, action)) got << c;
    }
    EXPECT_EQ(got, disabled) << "action " << action;
    // Class -1 would allow every action, so these three lines show that either flag being false,
    // or no selected row, is enough to disable it.
    EXPECT_FALSE(RecipientActionEnabled({5, 0, -1, false, true}, action));
    EXPECT_FALSE(RecipientActionEnabled({5, 0, -1, true, false}, action));
    EXPECT_FALSE(RecipientActionEnabled({0, 0, -1, true, true}, action));
  }
  EXPECT_EQ(SingleTickedClass(OnlyClassTicked(rcPaused)), rcPaused);
  TRecipientClassTicks two = OnlyClassTicked(rcPaused);
  two[rcPending] = true;
  // Two ticks give the same -1 as none, because rows of mixed classes cannot be judged by one
  // class.
  EXPECT_EQ(SingleTickedClass(two), -1);
  EXPECT_EQ(SingleTickedClass(OnlyClassTicked(-1)), -1);
}

}  // namespace
}  // namespace qvt::test
