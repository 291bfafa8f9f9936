/*
 * Checks how the history rows of one member become list items, the commands offered for them and
 * the bars of activity per year. Row writes entries through the history table, and Loaded reads
 * them back with ReadRows and builds the list for a fixed current year, so no result depends on
 * the clock. An item's ViewKey carries both its kind and its ID: group IDs are used as they are,
 * message IDs start at 1000000 and editable rows at 9000000. ActionStates chooses the visible
 * command from that key and the settings.
 */
#include <QDate>

#include "foundation/Exceptions.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberHistoryList.h"
#include "memberdb/tests/HistoryTestSupport.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

constexpr int kYear = 2026;
constexpr int kUnknownCode = 55555;  // a code the history table does not know: no text

// The month can be given so that a test can put two rows into the same year.
TDateTime InYear(int Year, int Month = 6) { return EncodeDateTime(QDate(Year, Month, 15), QTime(9, 0)); }

class MemberHistoryListTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    // These names and subjects stand behind the detail and message IDs used below. Message 42 must
    // show up as "Spring news" in an item's text.
    services.Groups = {{7, "Alpha"}, {3, "Beta"}};
    services.Subjects = {{42, "Spring news"}};
    member = AddMember("ann@example.com");
    other = AddMember("bob@example.com");
  }
  void Row(int UserID, int Code, TDateTime Date, int DetailID = 0, int MessageID = 0,
           const QString& Detail = QString()) {
    THistoryDataTable table(*dm->tblHistory);
    // Any ID other than member is written with bob's address. The rows are read back by UserID, so
    // this does not matter for the counts.
    AddToHistoryEx(table, UserID, TSmtpAddress{QString(), UserID == member ? "ann@example.com" : "bob@example.com"},
                   Code, Detail, DetailID, MessageID, Date);
  }
  TMemberHistoryList Loaded(int UserID) {
    TMemberHistoryList list;
    list.Load(TMemberHistoryList::ReadRows(*dm, UserID), kYear);
    return list;
  }
  std::vector<int> BarYears(const TMemberHistoryList& List) {
    std::vector<int> years;
    for (const TMemberHistoryBar& b : List.Bars()) years.push_back(b.Year);
    return years;
  }
  ScopedHistoryServices services;
  int member = 0, other = 0;
};

TEST_F(MemberHistoryListTest, RowsBecomeItemsWithTheirViewKeyAndCommand) {
  enum TShown { Subscribe, Edit, Message, View };
  const struct {
    int Code, DetailID, MessageID;
    int Key;  // 0: Index + 9000000
    TShown Shown;
  } cases[] = {
      {6005, 0, 42, 1000042, Message},   // a sent message
      {9001, 7, 0, 7, Subscribe},        // subscribed: the group of the stored message
      {1011, 3, 0, 3, Subscribe},        // added by the administrator
      {14000, 0, 0, 0, Edit},            // a contact-log entry
      {14003, 0, 9, 1000009, Message},   // the message ID comes before the contact log
      {2005, 0, 0, -1, View},            // anything else
      {9001, 0, 0, 0, View},             // a subscribe row without a group
  };
  for (const auto& c : cases) Row(member, c.Code, InYear(kYear), c.DetailID, c.MessageID, "note");
  // A row of another member, which must not turn up: the list has to have exactly as many items as
  // there are cases.
  Row(other, 6005, InYear(kYear), 0, 43);
  const TMemberHistoryList list = Loaded(member);
  ASSERT_EQ(list.Items().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    // Items are matched to cases by position, so rows of the same date must keep the order in
    // which they were written.
    const TMemberHistoryItem& item = list.Items()[i];
    SCOPED_TRACE(testing::Message() << "code " << c.Code << " detail " << c.DetailID);
    // A contact-log row gets its Index from the table, so its key is computed here: Index 4 would
    // give 9000004. For the other kinds a 0 in the table means the key 0 itself.
    const int key = c.Key == 0 && c.Shown == Edit ? item.Index + 9000000 : c.Key == 0 ? 0 : c.Key;
    EXPECT_EQ(item.ViewKey, key);
    EXPECT_EQ(item.Image, GetHistoryIcon(c.Code));
    EXPECT_EQ(item.Caption, "  " + DateToShortText(InYear(kYear)));
    EXPECT_FALSE(item.Text.isEmpty());
    // All settings are on, so the key alone decides which command is visible.
    const THistoryActionStates s = TMemberHistoryList::ActionStates(item.ViewKey, true, true, true);
    EXPECT_EQ(s.ViewSubscribeVisible, c.Shown == Subscribe);
    EXPECT_EQ(s.EditVisible, c.Shown == Edit);
    EXPECT_EQ(s.ViewMessageVisible, c.Shown == Message);
    EXPECT_EQ(s.ViewVisible, c.Shown == View);
  }
  // The way back from key to ID: 1000042 less 1000000 is message 42.
  EXPECT_EQ(TMemberHistoryList::MessageIDOfKey(list.Items()[0].ViewKey), 42);
  EXPECT_EQ(TMemberHistoryList::SubscribeGroupOfKey(list.Items()[1].ViewKey), 7);
  EXPECT_EQ(TMemberHistoryList::EditableIndexOfKey(list.Items()[3].ViewKey), list.Items()[3].Index);
  EXPECT_TRUE(list.Items()[0].Text.contains("Spring news"));
}

TEST_F(MemberHistoryListTest, CommandsFollowTheSettingsAndTheStoredMessage) {
  const struct {
    int Key;
    bool Save, Access, Stored;
    // The five values stand in the order of the checks below: subscribe visible, subscribe
    // enabled, edit, message, plain view. A subscribe row without a stored message keeps its
    // command, but disabled.
    THistoryActionStates Expected;
  } cases[] = {
      {7, true, false, true, {true, true, false, false, false}},
      {7, true, false, false, {true, false, false, false, false}},
      {7, false, false, true, {false, false, false, false, true}},   // not saving: the plain view
      {9000005, false, true, false, {false, false, true, false, false}},
      {9000005, false, false, false, {false, false, false, false, false}},  // editable but no access
      {1000042, true, true, true, {false, false, false, true, false}},
      {-1, true, true, true, {false, false, false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    const THistoryActionStates s = TMemberHistoryList::ActionStates(c.Key, c.Save, c.Access, c.Stored);
    EXPECT_EQ(s.ViewSubscribeVisible, c.Expected.ViewSubscribeVisible);
    EXPECT_EQ(s.ViewSubscribeEnabled, c.Expected.ViewSubscribeEnabled);
    EXPECT_EQ(s.EditVisible, c.Expected.EditVisible);
    EXPECT_EQ(s.ViewMessageVisible, c.Expected.ViewMessageVisible);
    EXPECT_EQ(s.ViewVisible, c.Expected.ViewVisible);
  }
  // The keys lie around the limits of the ranges. No key may count as two kinds at once, though it
  // may belong to none.
  for (int key : {-1, 0, 999999, 1000000, 8999999, 9000000})
    EXPECT_LE((TMemberHistoryList::MessageIDOfKey(key) >= 0) + (TMemberHistoryList::SubscribeGroupOfKey(key) >= 0) +
                  (TMemberHistoryList::EditableIndexOfKey(key) >= 0),
              1)
        << key;
}

TEST_F(MemberHistoryListTest, AnItemWithoutTextIsSkippedAndNotCounted) {
  Row(member, kUnknownCode, InYear(kYear - 5));
  Row(member, 2005, InYear(kYear));
  const TMemberHistoryList list = Loaded(member);
  ASSERT_EQ(list.Items().size(), 1u);
  // The ten counts run from kYear - 9 at position 0 to kYear at position 9, so five years back is
  // position 4.
  EXPECT_EQ(list.YearCounts()[4], 0);  // kYear - 5
  // Had the row without text been counted, the bars would start at kYear - 5.
  EXPECT_EQ(BarYears(list), (std::vector<int>{kYear - 2, kYear - 1, kYear}));
}

TEST_F(MemberHistoryListTest, TheBarsStartAtTheFirstYearWithActivityAndShowTheLastThree) {
  const int third = AddMember("cy@example.com");
  // Eleven years of history: the oldest is outside the ten counted years.
  for (int back = 0; back <= 10; ++back) Row(member, 2005, InYear(kYear - back));
  // A second row in the oldest counted year, which makes its bar 2.
  Row(member, 2005, InYear(kYear - 9, 2));
  Row(other, 2005, InYear(kYear));
  Row(other, 2005, InYear(kYear, 3));
  Row(third, 2005, InYear(kYear - 6));
  const TMemberHistoryList all = Loaded(member);
  // The row of kYear - 10 is still listed, though no bar counts it: 11 + 1 items but 10 bars.
  EXPECT_EQ(all.Items().size(), 12u);
  ASSERT_EQ(all.Bars().size(), 10u);
  EXPECT_EQ(all.Bars().front().Year, kYear - 9);
  EXPECT_EQ(all.Bars().front().Count, 2);
  EXPECT_EQ(all.Bars().back().Year, kYear);
  EXPECT_EQ(all.Bars().back().Count, 1);
  const TMemberHistoryList recent = Loaded(other);
  // Activity in the current year alone still gives three bars, two of them empty.
  EXPECT_EQ(BarYears(recent), (std::vector<int>{kYear - 2, kYear - 1, kYear}));
  EXPECT_EQ(recent.Bars().back().Count, 2);
  const TMemberHistoryList middle = Loaded(third);
  // One row six years back starts the bars there, and the empty years up to kYear are kept, which
  // makes seven.
  EXPECT_EQ(BarYears(middle), (std::vector<int>{kYear - 6, kYear - 5, kYear - 4, kYear - 3, kYear - 2, kYear - 1, kYear}));
  // Member ID 0 has no history, and reading it gives an empty result.
  EXPECT_TRUE(TMemberHistoryList::ReadRows(*dm, 0).empty());
}

}  // namespace
}  // namespace qvt::test
