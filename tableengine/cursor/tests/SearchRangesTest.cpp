#include "tableengine/cursor/tests/CursorTestSupport.h"

using namespace qvt::test;

namespace {

class SearchRangesTest : public CursorTest {
protected:
  // Number (integer) and Name (string); indexes ByNumber ascending,
  // ByNumberDown descending, ByName case-insensitive, ByNameExact,
  // ByNumberName unique over both.
  TDataCursor* MakeTable(const std::vector<std::pair<std::int32_t, std::string>>& rows) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Add(Index("ByNumber", {1}));
    spec.Add(Index("ByNumberDown", {1}, false, {true}));
    spec.Add(Index("ByName", {2}, false, {}, true));
    spec.Add(Index("ByNameExact", {2}));
    spec.Add(Index("ByNumberName", {1, 2}, true));
    Create("t", spec);
    TDataCursor* cursor = Open("t");
    for (const auto& [number, name] : rows) AppendInt(*cursor, number, &name);
    return cursor;
  }
  std::vector<std::uint8_t> Values(TDataCursor& cursor, std::int32_t number, const std::string* name = nullptr) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    SetInt(cursor, record, 1, number);
    if (name) SetText(cursor, record, 2, *name);
    return record;
  }
  static std::vector<std::int32_t> Backwards(TDataCursor& cursor) {
    std::vector<std::int32_t> values;
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.SetToEnd();
    while (cursor.GetPriorRecord(record.data()) == 0) values.push_back(GetInt(cursor, record.data(), 1));
    return values;
  }
};

std::vector<std::pair<std::int32_t, std::string>> Numbers(int count) {
  std::vector<std::pair<std::int32_t, std::string>> rows;
  for (int i = count; i >= 1; --i) rows.emplace_back(i, Named("n", i));
  return rows;
}

}  // namespace

TEST_F(SearchRangesTest, RangesOnAscendingAndDescendingIndexes) {
  TDataCursor* cursor = MakeTable(Numbers(3000));
  struct TCase {
    std::uint8_t index;
    std::int32_t start;
    std::int32_t end;
    std::vector<std::int32_t> expected;
  };
  const TCase cases[] = {
      {1, 5, 10, {5, 6, 7, 8, 9, 10}},
      {1, 10, 5, {}},
      {1, 1200, 1203, {1200, 1201, 1202, 1203}},
      {2, 1203, 1200, {1203, 1202, 1201, 1200}},
      {1, 2999, 4000, {2999, 3000}},
      {1, -5, 1, {1}},
      {2, 10, 5, {10, 9, 8, 7, 6, 5}},
      {2, 5, 10, {}},
      {2, 2, -1, {2, 1}},
  };
  for (const TCase& c : cases) {
    cursor->SwitchIndex(c.index);
    std::vector<std::uint8_t> start = Values(*cursor, c.start);
    std::vector<std::uint8_t> end = Values(*cursor, c.end);
    cursor->SetRange(false, start.data(), 1, end.data(), 1);
    EXPECT_EQ(Ints(*cursor, 1), c.expected) << int(c.index) << " " << c.start << ".." << c.end;
    EXPECT_EQ(Backwards(*cursor), std::vector<std::int32_t>(c.expected.rbegin(), c.expected.rend()));
    EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int32_t>(c.expected.size()));
  }
  // Switching the index clears the range.
  cursor->SwitchIndex(1);
  EXPECT_FALSE(cursor->RangeActive());
  EXPECT_EQ(cursor->GetRecordCount(), 3000);
  delete cursor;
}

TEST_F(SearchRangesTest, OpenSidesAndPartialUniqueKey) {
  const std::string a = "a", b = "b", c = "c";
  TDataCursor* cursor = MakeTable({{1, a}, {2, a}, {2, b}, {2, c}, {3, a}});
  cursor->SwitchIndex(5);
  std::vector<std::uint8_t> two = Values(*cursor, 2);
  cursor->SetRange(false, two.data(), 1, two.data(), 1);
  EXPECT_EQ(cursor->GetRecordCount(), 3);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  std::vector<std::string> names;
  cursor->SetToBegin();
  while (cursor->GetNextRecord(record.data()) == 0) names.push_back(GetText(*cursor, record.data(), 2));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));

  cursor->SwitchIndex(1);
  cursor->SetRange(false, two.data(), 1, nullptr, 0);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{2, 2, 2, 3}));
  cursor->SetRange(false, nullptr, 0, two.data(), 1);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1, 2, 2, 2}));
  delete cursor;
}

TEST_F(SearchRangesTest, ResetRangeKeepsTheCurrentRecord) {
  TDataCursor* cursor = MakeTable(Numbers(50));
  cursor->SwitchIndex(1);
  std::vector<std::uint8_t> start = Values(*cursor, 20);
  std::vector<std::uint8_t> end = Values(*cursor, 30);
  cursor->SetRange(false, start.data(), 1, end.data(), 1);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 22);
  cursor->ResetRange();
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 22);
  EXPECT_EQ(cursor->GetRecordCount(), 50);
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 23);
  delete cursor;
}

TEST_F(SearchRangesTest, RangeFollowsEdits) {
  TDataCursor* cursor = MakeTable(Numbers(10));
  cursor->SwitchIndex(1);
  std::vector<std::uint8_t> start = Values(*cursor, 3);
  std::vector<std::uint8_t> end = Values(*cursor, 5);
  cursor->SetRange(false, start.data(), 1, end.data(), 1);
  AppendInt(*cursor, 4);
  AppendInt(*cursor, 7);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{3, 4, 4, 5}));
  EXPECT_EQ(cursor->GetRecordCount(), 4);
  delete cursor;
}

TEST_F(SearchRangesTest, CaseInsensitivePartialLocateUsesTheMatchingIndex) {
  TDataCursor* cursor = MakeTable({{1, "zeta"}, {2, "Beta"}, {3, "alpha"}, {4, "bEam"}, {5, "gamma"}});
  const std::int16_t nameField[] = {2};
  EXPECT_EQ(cursor->ChooseLocateIndex(1, nameField, true), 3);
  EXPECT_EQ(cursor->ChooseLocateIndex(1, nameField, false), 4);
  const std::int16_t numberField[] = {1};
  EXPECT_EQ(cursor->ChooseLocateIndex(1, numberField, true), cursor->ChooseLocateIndex(1, numberField, false));

  std::vector<std::uint8_t> values = cursor->NewRecordBuffer();
  SetText(*cursor, values, 2, "BE");
  std::vector<std::uint8_t> found = cursor->NewRecordBuffer();
  // In the case-insensitive index "bEam" comes before "Beta".
  ASSERT_TRUE(cursor->Locate(1, nameField, found.data(), 2, true, values.data()));
  EXPECT_EQ(GetText(*cursor, found.data(), 2), "bEam");
  std::vector<std::uint8_t> current = cursor->NewRecordBuffer();
  ASSERT_EQ(cursor->GetCurrentRecord(current.data(), false), 0);
  EXPECT_EQ(GetInt(*cursor, current.data(), 1), 4);
  // Case-sensitive: only the exact letters match.
  ASSERT_FALSE(cursor->Locate(1, nameField, found.data(), 2, false, values.data()));
  SetText(*cursor, values, 2, "Be");
  ASSERT_TRUE(cursor->Locate(1, nameField, found.data(), 2, false, values.data()));
  EXPECT_EQ(GetInt(*cursor, found.data(), 1), 2);
  SetText(*cursor, values, 2, "x");
  EXPECT_FALSE(cursor->Locate(1, nameField, found.data(), 1, true, values.data()));
  delete cursor;
}

TEST_F(SearchRangesTest, LocateOnFieldsWhoseLeadingFieldIsIndexedWalksItsRun) {
  // No index starts with Name then Number: ByName / ByNameExact narrow the
  // search to the records of one name, whose numbers are then compared.
  TDataCursor* cursor = MakeTable({{7, "b"}, {1, "a"}, {2, "A"}, {9, "c"}, {3, "a"}, {4, "ab"}});
  cursor->SwitchIndex(1);
  const std::int16_t nameThenNumber[] = {2, 1};
  EXPECT_LT(cursor->ChooseLocateIndex(2, nameThenNumber, true), 0);
  struct TCase {
    std::string name;
    std::int32_t number;
    bool caseInsensitive;
    int partial;
    bool found;
  };
  const TCase cases[] = {
      {"a", 3, true, 0, true},  {"A", 1, true, 0, true},   {"a", 2, true, 0, true},
      {"a", 2, false, 0, false}, {"A", 2, false, 0, true}, {"a", 4, true, 0, false},
      {"a", 9, true, 0, false},  {"c", 9, false, 0, true}, {"d", 1, true, 0, false},
  };
  std::vector<std::uint8_t> found = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> current = cursor->NewRecordBuffer();
  for (const TCase& c : cases) {
    std::vector<std::uint8_t> values = Values(*cursor, c.number, &c.name);
    EXPECT_EQ(cursor->Locate(2, nameThenNumber, found.data(), c.partial, c.caseInsensitive, values.data()), c.found)
        << c.name << " " << c.number << " " << c.caseInsensitive;
    if (!c.found) continue;
    EXPECT_EQ(GetInt(*cursor, found.data(), 1), c.number);
    // The cursor stands on it in the active (number) order.
    ASSERT_EQ(cursor->GetCurrentRecord(current.data(), false), 0);
    EXPECT_EQ(GetInt(*cursor, current.data(), 1), c.number);
    if (c.number == 9) continue;
    ASSERT_EQ(cursor->GetNextRecord(current.data()), 0);
    EXPECT_GT(GetInt(*cursor, current.data(), 1), c.number);
  }
  delete cursor;
}

TEST_F(SearchRangesTest, LocateByAnotherIndexStandsOnTheRecordInTheActiveOrder) {
  // Names "n1" ... "n3000" order as text, numbers as numbers: the two
  // indexes' pages split the records differently. "n2500" is there twice.
  std::vector<std::pair<std::int32_t, std::string>> rows = Numbers(3000);
  rows.emplace_back(3001, "n2500");
  TDataCursor* cursor = MakeTable(rows);
  cursor->SwitchIndex(1);
  const std::int16_t nameField[] = {2};
  ASSERT_EQ(cursor->ChooseLocateIndex(1, nameField, false), 4);
  struct TCase {
    std::string name;
    int partial;
    std::int32_t number;  // 0: none matches
  };
  const TCase cases[] = {
      {"n1", 0, 1},      {"n3000", 0, 3000}, {"n999", 0, 999}, {"n1000", 0, 1000}, {"n2500", 0, 2500},
      {"n10", 2, 1},     {"n0", 0, 0},       {"n10000", 0, 0}, {"n9999", 0, 0},    {"o", 0, 0},
      {"n2999x", 0, 0},  {"n30", 3, 30},     {"n", 1, 1},
      // A partial length beyond the value's: a shorter stored text must be
      // as long as the value.
      {"n30", 5, 30},    {"n", 3, 0},
  };
  std::vector<std::uint8_t> found = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> current = cursor->NewRecordBuffer();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> values = cursor->NewRecordBuffer();
    SetText(*cursor, values, 2, c.name);
    ASSERT_EQ(cursor->Locate(1, nameField, found.data(), c.partial, false, values.data()), c.number != 0);
    if (c.number == 0) continue;
    EXPECT_EQ(GetInt(*cursor, found.data(), 1), c.number);
    EXPECT_EQ(cursor->GetRecordNumber(), c.number) << "its place in the number order";
    ASSERT_EQ(cursor->GetCurrentRecord(current.data(), false), 0);
    EXPECT_EQ(GetInt(*cursor, current.data(), 1), c.number);
    if (c.number < 3000) {
      ASSERT_EQ(cursor->GetNextRecord(current.data()), 0);
      EXPECT_EQ(GetInt(*cursor, current.data(), 1), c.number + 1);
      ASSERT_EQ(cursor->GetPriorRecord(current.data()), 0);
      EXPECT_EQ(GetInt(*cursor, current.data(), 1), c.number);
    }
    if (c.number > 1) {
      ASSERT_EQ(cursor->GetPriorRecord(current.data()), 0);
      EXPECT_EQ(GetInt(*cursor, current.data(), 1), c.number - 1);
    }
  }
  delete cursor;
}

TEST_F(SearchRangesTest, LocateInsideARangeOnAnotherIndexKeepsTheRange) {
  TDataCursor* cursor = MakeTable(Numbers(20));
  cursor->SwitchIndex(1);
  std::vector<std::uint8_t> start = Values(*cursor, 5);
  std::vector<std::uint8_t> end = Values(*cursor, 9);
  cursor->SetRange(false, start.data(), 1, end.data(), 1);
  const std::int16_t nameField[] = {2};
  std::vector<std::uint8_t> values = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> found = cursor->NewRecordBuffer();
  SetText(*cursor, values, 2, "n7");
  ASSERT_TRUE(cursor->Locate(1, nameField, found.data(), 0, false, values.data()));
  EXPECT_EQ(GetInt(*cursor, found.data(), 1), 7);
  SetText(*cursor, values, 2, "n12");
  EXPECT_FALSE(cursor->Locate(1, nameField, found.data(), 0, false, values.data()));
  EXPECT_TRUE(cursor->RangeActive());
  EXPECT_EQ(cursor->GetRecordCount(), 5);
  delete cursor;
}

// A locate that finds nothing leaves the cursor on the record it was on, in
// its own order: the record it shows, its number, and where the next and
// the prior step go are those of before.
TEST_F(SearchRangesTest, AFailedLocateLeavesTheCursorWhereItWas) {
  TDataCursor* cursor = MakeTable(Numbers(1200));
  const std::int16_t numberField[] = {1};
  const std::int16_t nameField[] = {2};
  const std::int16_t numberThenName[] = {1, 2};
  struct TCase {
    const char* what;
    std::uint8_t index;  // the active order
    int steps;           // next steps from the start (0: before the first; -1: past the last)
    const std::int16_t* fields;
    int count;
    std::int32_t number;  // the values sought
    const char* name;
    bool caseInsensitive;
    bool range;  // a range over numbers 100 to 900: the search reads the records
  };
  const TCase cases[] = {
      {"a name before all", 1, 600, nameField, 1, 0, "n0", false, false},
      {"a name after all", 1, 600, nameField, 1, 0, "zz", false, false},
      {"a name between", 1, 600, nameField, 1, 0, "n20x", false, false},
      {"a name in any case", 1, 600, nameField, 1, 0, "N20X", true, false},
      {"in descending order", 2, 300, nameField, 1, 0, "n20x", false, false},
      {"in name order", 4, 300, numberField, 1, 5000, "", false, false},
      {"in physical order", TDataCursor::kPhysicalOrder, 700, nameField, 1, 0, "n20x", false, false},
      {"a run of equal numbers", 4, 300, numberThenName, 2, 7, "n8", false, false},
      {"before the first", 1, 0, nameField, 1, 0, "n20x", false, false},
      {"past the last", 1, -1, nameField, 1, 0, "n20x", false, false},
      {"the last record", 1, 1200, nameField, 1, 0, "n20x", false, false},
      {"in a range", 1, 300, nameField, 1, 0, "n20x", false, true},
  };
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // The number of the record the step lands on, or the step's code.
  auto number = [&](std::uint16_t code) {
    return code == 0 ? std::to_string(GetInt(*cursor, record.data(), 1)) : "code " + std::to_string(code);
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    cursor->SwitchIndex(c.index);
    if (c.range) {
      std::vector<std::uint8_t> low = Values(*cursor, 100);
      std::vector<std::uint8_t> high = Values(*cursor, 900);
      cursor->SetRange(false, low.data(), 1, high.data(), 1);
    }
    auto place = [&] {
      if (c.steps < 0) {
        cursor->SetToEnd();
        return;
      }
      cursor->SetToBegin();
      for (int i = 0; i < c.steps; ++i) ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    };
    // What each step shows from the place, before any locate.
    place();
    const std::string current = number(cursor->GetCurrentRecord(record.data(), false));
    const std::int32_t recordNumber = cursor->GetRecordNumber();
    const std::string next = number(cursor->GetNextRecord(record.data()));
    place();
    const std::string prior = number(cursor->GetPriorRecord(record.data()));

    std::vector<std::uint8_t> values = Values(*cursor, c.number);
    if (c.fields != numberField) SetText(*cursor, values, 2, c.name);
    std::vector<std::uint8_t> found = cursor->NewRecordBuffer();
    auto failedLocate = [&] {
      ASSERT_FALSE(cursor->Locate(c.count, c.fields, found.data(), 0, c.caseInsensitive, values.data()));
    };
    place();
    failedLocate();
    EXPECT_EQ(number(cursor->GetCurrentRecord(record.data(), false)), current);
    EXPECT_EQ(cursor->GetRecordNumber(), recordNumber);
    EXPECT_EQ(number(cursor->GetNextRecord(record.data())), next);
    place();
    failedLocate();
    EXPECT_EQ(number(cursor->GetPriorRecord(record.data())), prior);
    if (c.range) cursor->ResetRange();
  }
  delete cursor;
}

TEST_F(SearchRangesTest, FindNearestByFields) {
  TDataCursor* cursor = MakeTable(Numbers(10));
  cursor->SwitchIndex(1);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  for (const auto& [sought, expected] : std::vector<std::pair<int, int>>{{4, 4}, {0, 1}, {11, 10}}) {
    std::vector<std::uint8_t> values = Values(*cursor, sought);
    cursor->FindNearestByFields(values.data(), 1);
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0) << sought;
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), expected);
  }
  delete cursor;
}
