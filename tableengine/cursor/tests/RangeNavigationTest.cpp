/*
 * Checks that a range set on an index limits what a cursor shows: stepping, record numbers,
 * counts, bookmarks and key lookups. Each test gets its cursor from the fixture with the numbers 1
 * to 10 and a range already set, then compares what is seen through the range with what the table
 * holds. The range includes both of its bounds, and record numbers count from its first record,
 * not from the start of the index.
 */
#include "tableengine/cursor/tests/CursorTestSupport.h"

using namespace qvt::test;

namespace {

// Number 1..10 under the index ByNumber, limited to a range.
class RangeNavigationTest : public CursorTest {
protected:
  TDataCursor* MakeTable(std::int32_t start, std::int32_t end) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Add(Index("ByNumber", {1}));
    Create("t", spec);
    TDataCursor* cursor = Open("t");
    // Appending from 10 down to 1 makes RecordID order the reverse of index order, so a cursor
    // that ignored the index would show at once.
    for (std::int32_t n = 10; n >= 1; --n) AppendInt(*cursor, n);
    cursor->SwitchIndex(1);
    std::vector<std::uint8_t> low = cursor->NewRecordBuffer();
    std::vector<std::uint8_t> high = cursor->NewRecordBuffer();
    SetInt(*cursor, low, 1, start);
    SetInt(*cursor, high, 1, end);
    // The range applies to the active index, so ByNumber is chosen before it is set.
    cursor->SetRange(false, low.data(), 1, high.data(), 1);
    return cursor;
  }
  // Returns 0 when there is no current record; the tests store no 0, so the result cannot be
  // mistaken for a value.
  static std::int32_t Current(TDataCursor& cursor) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    if (cursor.GetCurrentRecord(record.data(), false) != 0) return 0;
    return GetInt(cursor, record.data(), 1);
  }
};

}  // namespace

TEST_F(RangeNavigationTest, FirstLastNextAndPriorStayInsideTheRange) {
  TDataCursor* cursor = MakeTable(4, 6);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  std::vector<std::int32_t> numbers;
  cursor->SetToBegin();
  // Records 1 to 3 lie before the range, yet a step back from its beginning reports the beginning,
  // as in a table without them.
  EXPECT_EQ(cursor->GetPriorRecord(record.data()), 8705);
  while (cursor->GetNextRecord(record.data()) == 0) {
    numbers.push_back(GetInt(*cursor, record.data(), 1));
    EXPECT_EQ(cursor->GetRecordNumber(), static_cast<std::int32_t>(numbers.size()));
  }
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{4, 5, 6}));
  EXPECT_EQ(cursor->GetNextRecord(record.data()), 8706);
  // The failed step forward left the cursor past 6, not on it, so the step back returns 6 and not
  // 5.
  EXPECT_EQ(cursor->GetPriorRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 6);
  cursor->SetToEnd();
  numbers.clear();
  while (cursor->GetPriorRecord(record.data()) == 0) numbers.push_back(GetInt(*cursor, record.data(), 1));
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{6, 5, 4}));
  EXPECT_EQ(cursor->GetRecordCount(), 3);
  // The total ignores the range: 3 records are in view, 10 in the table.
  EXPECT_EQ(cursor->GetTotalRecordCount(), 10);
  delete cursor;
}

TEST_F(RangeNavigationTest, RecordNumbersCountFromTheRangeStart) {
  TDataCursor* cursor = MakeTable(4, 6);
  struct TCase {
    std::int32_t number;
    bool found;
    std::int32_t current;
  } cases[] = {{1, true, 4}, {3, true, 6}, {2, true, 5}, {4, false, 6}, {0, false, 4}, {-5, false, 4}};
  for (const TCase& c : cases) {
    EXPECT_EQ(cursor->SetToRecordNumber(c.number), c.found) << c.number;
    // After a refused number the cursor has no current record, so 0 is expected there and the
    // case's own value is compared only when the number was found.
    EXPECT_EQ(Current(*cursor), c.found ? c.current : 0) << c.number;
    if (c.found) {
      EXPECT_EQ(cursor->GetRecordNumber(), c.number);
    }
  }
  EXPECT_TRUE(cursor->SetToRecordNumber(4 - 3));
  EXPECT_TRUE(cursor->IsBOF() == false && cursor->IsEOF() == false);
  EXPECT_FALSE(cursor->SetToRecordNumber(4));
  EXPECT_TRUE(cursor->IsEOF());
  // Records added ahead of the range move its numbers, not its records.
  AppendInt(*cursor, 2);
  // With 2 and 3 added, 4 moves from the fourth to the sixth place in the index but remains number
  // 1 of the range.
  AppendInt(*cursor, 3);
  ASSERT_TRUE(cursor->SetToRecordNumber(1));
  EXPECT_EQ(Current(*cursor), 4);
  EXPECT_EQ(cursor->GetRecordNumber(), 1);
  delete cursor;
}

TEST_F(RangeNavigationTest, BookmarksAndKeyLookupsInsideARange) {
  TDataCursor* cursor = MakeTable(4, 7);
  ASSERT_TRUE(cursor->SetToRecordNumber(2));
  std::vector<std::uint8_t> mark(cursor->GetBookmarkSize());
  cursor->GetBookmark(mark.data());
  // Another record with the same number ahead of the marked one.
  AppendInt(*cursor, 4);
  cursor->SetToBegin();
  EXPECT_TRUE(cursor->SetToBookmark(mark.data(), false));
  EXPECT_EQ(Current(*cursor), 5);
  // The range 4 to 7 now holds 4, 4, 5, 6, 7, so the marked 5 is third of five.
  EXPECT_EQ(cursor->GetRecordNumber(), 3);
  EXPECT_EQ(cursor->GetRecordCount(), 5);
  std::vector<std::uint8_t> values = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> found = cursor->NewRecordBuffer();
  SetInt(*cursor, values, 1, 6);
  EXPECT_TRUE(cursor->FindRecordByKeyValues(values.data(), found.data()));
  EXPECT_EQ(GetInt(*cursor, found.data(), 1), 6);
  // A record outside the range is not found through the range.
  SetInt(*cursor, values, 1, 9);
  EXPECT_FALSE(cursor->FindRecordByKeyValues(values.data(), found.data()));
  // Without the range the same lookup values find 9, which shows that only the range hid it.
  cursor->ResetRange();
  EXPECT_TRUE(cursor->FindRecordByKeyValues(values.data(), found.data()));
  EXPECT_EQ(GetInt(*cursor, found.data(), 1), 9);
  delete cursor;
}

TEST_F(RangeNavigationTest, AnEmptyRangeShowsNothing) {
  // The start 8 lies above the end 3, so no record fits, and the cursor behaves as on an empty
  // table although ten records exist.
  TDataCursor* cursor = MakeTable(8, 3);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  EXPECT_EQ(cursor->GetNextRecord(record.data()), 8706);
  cursor->SetToEnd();
  EXPECT_EQ(cursor->GetPriorRecord(record.data()), 8705);
  EXPECT_EQ(cursor->GetRecordCount(), 0);
  EXPECT_EQ(cursor->GetRecordNumber(), 0);
  EXPECT_FALSE(cursor->SetToRecordNumber(1));
  EXPECT_EQ(cursor->GetCurrentRecord(record.data(), false), 8709);
  delete cursor;
}
