/*
 * Checks how a cursor steps, jumps and counts through a table in RecordID order (index 0), in the
 * order of a secondary index (index 1) and in physical order. The tests build a small table
 * through the fixture, move a cursor over it and compare both the values read and the result codes
 * at the two ends. Several tests change the table between two moves, through the same cursor or a
 * second one, to see what the cursor's position and its bookmarks then lead to. A cursor belongs
 * to the test that opened it and is deleted at its end.
 */
#include "tableengine/cursor/tests/CursorTestSupport.h"

using namespace qvt::test;

namespace {

class NavigationTest : public CursorTest {
protected:
  // Appends records whose Number is ten times their place, so that record number n under ByNumber
  // holds n * 10. With 0 records a test gets the empty table and can append values in an order of
  // its own. The caller deletes the cursor.
  TDataCursor* MakeTable(int records) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Add(Index("ByNumber", {1}));
    Create("t", spec);
    TDataCursor* cursor = Open("t");
    for (int i = 1; i <= records; ++i) AppendInt(*cursor, i * 10);
    return cursor;
  }
};

}  // namespace

TEST_F(NavigationTest, EmptyTable) {
  TDataCursor* cursor = MakeTable(0);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // An empty table is at both ends at once in every one of the three orders: a step forward gives
  // 8706, a step back 8705, and reading the current record 8709.
  for (std::uint8_t index : {std::uint8_t{0}, std::uint8_t{1}, TDataCursor::kPhysicalOrder}) {
    cursor->SwitchIndex(index);
    cursor->SetToBegin();
    EXPECT_TRUE(cursor->IsBOF() && cursor->IsEOF());
    EXPECT_EQ(cursor->GetNextRecord(record.data()), 8706);
    EXPECT_EQ(cursor->GetPriorRecord(record.data()), 8705);
    EXPECT_EQ(cursor->GetCurrentRecord(record.data(), false), 8709);
    EXPECT_EQ(cursor->GetRecordCount(), 0);
    EXPECT_EQ(cursor->GetRecordNumber(), 0);
    EXPECT_FALSE(cursor->SetToRecordNumber(1));
  }
  delete cursor;
}

TEST_F(NavigationTest, MovesBothWaysInEveryOrder) {
  TDataCursor* cursor = MakeTable(0);
  for (int value : {30, 10, 20}) AppendInt(*cursor, value);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // The values are appended as 30, 10, 20, so RecordID and physical order keep that sequence while
  // ByNumber sorts it to 10, 20, 30.
  const std::pair<std::uint8_t, std::vector<std::int32_t>> orders[] = {
      {0, {30, 10, 20}}, {1, {10, 20, 30}}, {TDataCursor::kPhysicalOrder, {30, 10, 20}}};
  for (const auto& [index, expected] : orders) {
    cursor->SwitchIndex(index);
    EXPECT_EQ(Ints(*cursor, 1), expected) << int(index);
    // Reading all values leaves the cursor past the last record, so one more step forward must
    // report the end.
    EXPECT_EQ(cursor->GetNextRecord(record.data()), 8706);
    std::vector<std::int32_t> backwards;
    cursor->SetToEnd();
    while (cursor->GetPriorRecord(record.data()) == 0) backwards.push_back(GetInt(*cursor, record.data(), 1));
    // The backward scan must give the same records mirrored, for ByNumber 30, 20, 10.
    EXPECT_EQ(backwards, std::vector<std::int32_t>(expected.rbegin(), expected.rend())) << int(index);
    EXPECT_TRUE(cursor->IsBOF());
    EXPECT_EQ(cursor->GetPriorRecord(record.data()), 8705);
  }
  delete cursor;
}

TEST_F(NavigationTest, RecordNumbersAndCounts) {
  TDataCursor* cursor = MakeTable(10);
  cursor->SetIndexName("ByNumber");
  EXPECT_EQ(cursor->GetRecordCount(), 10);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // The jumps go both forward and back, so a position cannot be right merely because it follows
  // the one before.
  for (int n : {1, 4, 10, 7}) {
    ASSERT_TRUE(cursor->SetToRecordNumber(n)) << n;
    EXPECT_EQ(cursor->GetRecordNumber(), n);
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), n * 10);
  }
  // A number outside 1 to 10 is refused, and the cursor is left at the end it lies beyond: 0 puts
  // it at the beginning, 11 at the end.
  EXPECT_FALSE(cursor->SetToRecordNumber(0));
  EXPECT_TRUE(cursor->IsBOF());
  EXPECT_FALSE(cursor->SetToRecordNumber(11));
  EXPECT_TRUE(cursor->IsEOF());
  cursor->SetToBegin();
  cursor->GetNextRecord(record.data());
  cursor->GetNextRecord(record.data());
  EXPECT_EQ(cursor->GetRecordNumber(), 2);
  // Physical order has no record numbers, so the number is 0 although a record was just read; the
  // count stays 10.
  cursor->SwitchIndex(TDataCursor::kPhysicalOrder);
  EXPECT_EQ(cursor->GetRecordNumber(), 0);
  EXPECT_EQ(cursor->GetRecordCount(), 10);
  delete cursor;
}

TEST_F(NavigationTest, SwitchingIndexKeepsTheCurrentRecord) {
  TDataCursor* cursor = MakeTable(0);
  for (int value : {50, 20, 40}) AppendInt(*cursor, value);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  cursor->GetNextRecord(record.data());
  cursor->GetNextRecord(record.data());  // 20, the second in RecordID order
  cursor->SetIndexName("ByNumber");
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 20);
  // Of 20, 40 and 50 the record 20 sorts first, so its number changes from 2 to 1 while the cursor
  // stays on it.
  EXPECT_EQ(cursor->GetRecordNumber(), 1);
  cursor->SetIndexName("ByNumber");
  cursor->SwitchIndex(TDataCursor::kPhysicalOrder);
  cursor->SetIndexName("");
  EXPECT_EQ(cursor->ActiveIndex(), 0);
  // An unknown index name raises 10022 and must leave the active index as it was.
  EXPECT_EQ(CodeOf([&] { cursor->SetIndexName("Nothing"); }), 10022);
  EXPECT_EQ(cursor->ActiveIndex(), 0);
  delete cursor;
}

TEST_F(NavigationTest, BookmarksSurviveInsertsAheadOfThem) {
  TDataCursor* cursor = MakeTable(0);
  for (int value : {100, 200, 300}) AppendInt(*cursor, value);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  for (std::uint8_t index : {std::uint8_t{1}, TDataCursor::kPhysicalOrder}) {
    cursor->SwitchIndex(index);
    cursor->SetToBegin();
    cursor->GetNextRecord(record.data());
    cursor->GetNextRecord(record.data());  // 200
    // The size is asked for after the switch, under the order in which the bookmark is taken and
    // compared.
    std::vector<std::uint8_t> bookmark(cursor->GetBookmarkSize());
    cursor->GetBookmark(bookmark.data());
    // In the ByNumber pass these are 2, 3 and 4. They sort ahead of 100 and 200, so the marked
    // record moves from position 2 to 5 and a bookmark that held only a position would miss it.
    for (int value : {1, 2, 3}) AppendInt(*cursor, value + index);
    // Moving away first makes the bookmark do the work of finding the record again.
    cursor->SetToEnd();
    ASSERT_TRUE(cursor->SetToBookmark(bookmark.data(), false));
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), 200) << int(index);
    std::vector<std::uint8_t> again(cursor->GetBookmarkSize());
    cursor->GetBookmark(again.data());
    // A bookmark taken of the same record after the inserts still compares equal to the old one.
    EXPECT_EQ(cursor->CompareBookmarks(again.data(), bookmark.data()), 0);
  }
  delete cursor;
}

TEST_F(NavigationTest, ABookmarkOfADeletedRecordFindsTheNext) {
  TDataCursor* cursor = MakeTable(4);
  cursor->SetIndexName("ByNumber");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  ASSERT_TRUE(cursor->SetToRecordNumber(2));
  std::vector<std::uint8_t> bookmark(cursor->GetBookmarkSize());
  cursor->GetBookmark(bookmark.data());
  cursor->GetCurrentRecord(record.data(), false);
  cursor->DeleteRecord(record.data());
  cursor->SetToBegin();
  // The marked record 20 is gone. Asked for that very record the call fails; with true as the last
  // argument it settles on the next one in index order, 30.
  EXPECT_FALSE(cursor->SetToBookmark(bookmark.data(), false));
  EXPECT_TRUE(cursor->SetToBookmark(bookmark.data(), true));
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 30);
  delete cursor;
}

TEST_F(NavigationTest, ARecordDeletedThroughAnotherCursorIsStepped) {
  TDataCursor* cursor = MakeTable(5);
  TDataCursor* other = Open("t");
  cursor->SetIndexName("ByNumber");
  other->SetIndexName("ByNumber");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  ASSERT_TRUE(cursor->SetToRecordNumber(3));
  ASSERT_TRUE(other->SetToRecordNumber(3));
  other->GetCurrentRecord(record.data(), false);
  other->DeleteRecord(record.data());
  // The other cursor deleted 30 while this one stood on it. Reading the current record then gives
  // its successor 40, and a step back from there gives 20, so no neighbour is skipped or repeated.
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 40);
  ASSERT_EQ(cursor->GetPriorRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 20);
  EXPECT_EQ(cursor->GetRecordCount(), 4);
  delete other;
  delete cursor;
}

// A physical scan reads each live record once, deleted slots and filtered
// ones skipped, in both directions, and shows a change made between two
// steps (here through a second cursor) at the next step.
TEST_F(NavigationTest, APhysicalScanReadsEveryLiveRecordOnceAndShowsChangesBetweenSteps) {
  struct TCase {
    const char* what;
    const char* filter;  // none: no filter
    // Repeats the filter's condition in C++, so that the expected values are worked out without
    // the engine.
    bool (*shows)(std::int32_t value);
  };
  const TCase cases[] = {{"no filter", nullptr, [](std::int32_t) { return true; }},
                         {"a filter", "Number > 300", [](std::int32_t v) { return v > 300; }}};
  for (const TCase& c : cases) {
    // The case's place in the array makes the table name, scan0 and scan1, so the second case does
    // not meet the first one's table.
    const std::string name = "scan" + std::to_string(&c - cases);
    Create(name, [] {
      TTableSpec spec;
      spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
      return spec;
    }());
    TDataCursor* cursor = Open(name);
    for (int i = 1; i <= 120; ++i) AppendInt(*cursor, i * 10);
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    // Every third record deleted, the first and the last among them.
    cursor->SwitchIndex(TDataCursor::kPhysicalOrder);
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()) == 0) {
      const std::int32_t value = GetInt(*cursor, record.data(), 1);
      // Deletes 10, 40, 70 up to 1180, which is 40 records, and also 1200, the last; 79 of the 120
      // stay. Deleting during the scan must not disturb the steps that follow.
      if (value % 30 != 10 && value != 1200) continue;
      cursor->GetCurrentRecord(record.data(), true);
      cursor->DeleteRecord(record.data());
    }
    std::vector<std::int32_t> expected;
    // Without a filter the list starts 20, 30, 50; with it 320, 330, 350, since 310 and 340 are
    // among the deleted.
    for (int i = 1; i <= 120; ++i)
      if ((i * 10) % 30 != 10 && i != 120 && c.shows(i * 10)) expected.push_back(i * 10);
    if (c.filter) {
      TFilter* filter = cursor->AddFilter(nullptr, c.filter, nullptr, nullptr, false, false, true, false, true);
      cursor->ActivateFilter(filter);
    }
    EXPECT_EQ(Ints(*cursor, 1), expected) << c.what;
    std::vector<std::int32_t> backward;
    cursor->SetToEnd();
    while (cursor->GetPriorRecord(record.data()) == 0) backward.push_back(GetInt(*cursor, record.data(), 1));
    EXPECT_EQ(backward, std::vector<std::int32_t>(expected.rbegin(), expected.rend())) << c.what;

    // The record after the current one changes between two steps.
    TDataCursor* other = Open(name);
    // The second cursor has no filter and its own position, so it walks to the record by value and
    // leaves the first cursor where it stands.
    other->SwitchIndex(TDataCursor::kPhysicalOrder);
    std::vector<std::uint8_t> otherRecord = other->NewRecordBuffer();
    cursor->SetToBegin();
    ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    ASSERT_EQ(GetInt(*cursor, record.data(), 1), expected[0]);
    other->SetToBegin();
    while (other->GetNextRecord(otherRecord.data()) == 0 && GetInt(*other, otherRecord.data(), 1) != expected[1]) {
    }
    ASSERT_EQ(GetInt(*other, otherRecord.data(), 1), expected[1]);
    other->GetCurrentRecord(otherRecord.data(), true);
    // Adding 5 gives a value no other record has, 35 or 335, and 335 still passes the filter, so
    // the first cursor must stop there.
    SetInt(*other, otherRecord, 1, expected[1] + 5);
    other->ModifyRecord(otherRecord.data());
    ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), expected[1] + 5) << c.what;
    // Reading the current record again must agree with what the step returned.
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), expected[1] + 5) << c.what;
    delete other;
    delete cursor;
  }
}
