/*
 * Checks that a filter shows the same records whether it is answered through indexes or by testing
 * each record. Twin tables get identical rows but different indexes, and Shown runs one filter on
 * one of them and returns the Ids. The table without secondary indexes supplies the expected set.
 * Fixed cases also pin the optimisation level: 2 when indexes answer the whole filter, 1 when they
 * narrow the candidates, 0 when they do not help. Later tests cover key ranges, sub-queries, the
 * list of visible keys and parameters changed after activation.
 */
#include "tableengine/cursor/tests/BlobTableSupport.h"

#include <algorithm>
#include <random>
#include <set>

#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpTokenTree.h"

using namespace qvt::test;

namespace {

// One record of the twin tables: Id (1), Number (2), Name (3), Amount (4),
// Flag (5); an empty name or an absent number is NULL.
struct TRandomRow {
  std::int32_t Id;
  bool HasNumber;
  std::int32_t Number;
  std::string Name;
  double Amount;
  bool Flag;
};

using TIdSet = std::set<std::int32_t>;

class FilterOptimisationTest : public BlobTableTest {
protected:
  // The same definition with ascending indexes, with descending (and
  // case-insensitive) ones, or with none, so that every filter is answered
  // through indexes on two tables and record by record on the third.
  enum TIndexes { kAscending, kDescending, kNone };

  // Secondary indexes take slots in the order added, from 1, and the tests address them by number:
  // in the ascending table ByNumber is 1 and ByName is 2.
  void CreateTwin(const std::string& table, TIndexes indexes) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Id", dtInteger), Field("Number", dtInteger), Field("Name", dtString, 12),
                            Field("Amount", dtFloat), Field("Flag", dtBoolean)});
    if (indexes == kAscending) {
      spec.Add(Index("ByNumber", {2}));
      spec.Add(Index("ByName", {3}));
      spec.Add(Index("ByAmount", {4}));
      spec.Add(Index("ByFlag", {5}));
    } else if (indexes == kDescending) {
      spec.Add(Index("ByNumber", {2}, false, {true}));
      spec.Add(Index("ByName", {3}, false, {true}));
      spec.Add(Index("ByNameNoCase", {3}, false, {false}, true));
      // Two key fields in opposite directions: a range on Amount must work on the first part of a
      // longer key.
      spec.Add(Index("ByAmount", {4, 2}, false, {true, false}));
    }
    Create(table, spec);
  }

  // Fields that are not set after InitRecord stay NULL, which is how an absent number and an empty
  // name are stored.
  static void AppendRow(TDataCursor& cursor, const TRandomRow& row) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.InitRecord(record.data());
    SetInt(cursor, record, 1, row.Id);
    if (row.HasNumber) SetInt(cursor, record, 2, row.Number);
    if (!row.Name.empty()) SetText(cursor, record, 3, row.Name);
    // The field value is passed as raw bytes, eight for the floating-point number and two for the
    // Boolean.
    std::uint8_t amount[8];
    std::memcpy(amount, &row.Amount, 8);
    cursor.SetFieldValue(4, record.data(), amount);
    const std::uint8_t flag[2] = {static_cast<std::uint8_t>(row.Flag ? 1 : 0), 0};
    cursor.SetFieldValue(5, record.data(), flag);
    cursor.AppendRecord(record.data());
  }

  // Few distinct values, so that each index key has many duplicates. About one number in eight is
  // NULL, the others run from -20 to 20, and the names include pairs that differ in case alone.
  static std::vector<TRandomRow> RandomRows(std::mt19937& random, int count) {
    const char* names[] = {"", "a", "ab", "aB", "Ab", "abc", "b", "ba", "bA", "bb", "c", "ca", "zz", "z"};
    std::vector<TRandomRow> rows;
    for (int i = 1; i <= count; ++i) {
      TRandomRow row;
      row.Id = i;
      row.HasNumber = random() % 8 != 0;
      row.Number = static_cast<std::int32_t>(random() % 41) - 20;
      row.Name = names[random() % std::size(names)];
      // Quarters from -2.5 to 2.5, which binary floating point holds exactly, so comparisons do
      // not depend on rounding.
      row.Amount = static_cast<double>(static_cast<int>(random() % 21) - 10) / 4.0;
      row.Flag = random() % 3 == 0;
      rows.push_back(row);
    }
    return rows;
  }

  // The Ids of the records the filter shows, and its level.
  static TIdSet Shown(TDataCursor& cursor, const std::string& text, bool withCosts, std::uint8_t* level = nullptr) {
    TFilter* filter = cursor.AddFilter(nullptr, text, nullptr, nullptr, false, false, withCosts, false, true);
    // The level is settled when the filter is added, so it can be read before activation.
    if (level) *level = cursor.GetFilterOptimizeLevel();
    cursor.ActivateFilter(filter);
    TIdSet ids;
    for (std::int32_t id : Ints(cursor, 1)) ids.insert(id);
    // The count the cursor reports must agree with the records walked. A record shown twice would
    // also fail here, since the set keeps it once.
    EXPECT_EQ(cursor.GetRecordCount(), static_cast<std::int32_t>(ids.size())) << text;
    cursor.DropFilter(filter);
    return ids;
  }
};

// Draws one comparison from fourteen forms that cover indexed columns, patterns, ranges, lists,
// NULL and case-insensitive matches.
std::string RandomTerm(std::mt19937& random) {
  const char* ops[] = {"=", "<>", ">", "<", ">=", "<="};
  // The last constant has 16 characters, more than the 12 that Name can hold, so no stored name
  // equals it.
  const char* names[] = {"''", "'a'", "'ab'", "'aB'", "'b'", "'ba'", "'c'", "'zz'", "NULL", "'abcdefghijklmnop'"};
  const std::string op = ops[random() % std::size(ops)];
  // From -22 to 22, a little beyond the stored -20 to 20, so that some comparisons match no number
  // and others match all of them.
  const std::string number = std::to_string(static_cast<int>(random() % 45) - 22);
  switch (random() % 14) {
    case 0: return "Number " + op + " " + number;
    case 1: return "Number " + op + " NULL";
    case 2: return "Name " + op + " " + names[random() % std::size(names)];
    case 3: return "Amount " + op + " " + std::to_string(static_cast<int>(random() % 25) - 12) + ".5";
    // One letter, or that letter and a b: for example 'a%' or 'ab%'.
    case 4: return "Name LIKE '" + std::string(1, "abcz"[random() % 4]) + (random() % 2 ? "b%'" : "%'");
    case 5: return "Name LIKE 'a_%'";
    case 6: return "Name NOT LIKE '" + std::string(1, "abc"[random() % 3]) + "%'";
    // The bounds are drawn independently, so the lower may exceed the upper and give an empty
    // range.
    case 7: return "Number BETWEEN " + number + " AND " + std::to_string(static_cast<int>(random() % 30) - 5);
    case 8: return "Number NOT BETWEEN " + number + " AND " + std::to_string(static_cast<int>(random() % 30));
    case 9: return "Number IN (" + number + ", 3, -7)";
    case 10: return "Number NOT IN (" + number + ", 0)";
    case 11: return "UPPER(Name) " + op + " UPPER('ab')";
    case 12: return random() % 2 ? "Flag" : "NOT Flag";
    // Drawn from the first eight names, which leaves out NULL and the constant that is too long.
    default: return "Name BETWEEN 'a' AND " + std::string(names[random() % 8]);
  }
}

// Joins terms with AND, OR and NOT. Each level lowers the depth by one and depth 0 yields a plain
// term, so depth 3 gives at most eight terms. At greater depths one draw in three stops early.
std::string RandomFilter(std::mt19937& random, int depth) {
  if (depth == 0 || random() % 3 == 0) return RandomTerm(random);
  switch (random() % 3) {
    case 0: return "(" + RandomFilter(random, depth - 1) + ") AND (" + RandomFilter(random, depth - 1) + ")";
    case 1: return "(" + RandomFilter(random, depth - 1) + ") OR (" + RandomFilter(random, depth - 1) + ")";
    default: return "NOT (" + RandomFilter(random, depth - 1) + ")";
  }
}

}  // namespace

TEST_F(FilterOptimisationTest, IndexPathAndRecordPathShowTheSameRecords) {
  std::mt19937 random(20261215);
  // Drawn once and appended to all three tables, since the comparison needs identical rows.
  const std::vector<TRandomRow> rows = RandomRows(random, 400);
  const char* tables[] = {"ascending", "descending", "plain"};
  std::vector<TDataCursor*> cursors;
  for (int i = 0; i < 3; ++i) {
    CreateTwin(tables[i], static_cast<TIndexes>(i));
    cursors.push_back(Open(tables[i]));
    for (const TRandomRow& row : rows) AppendRow(*cursors.back(), row);
    // Deleted slots must not come back through an inverted bitmap.
    cursors.back()->SetToBegin();
    // Every ninth Id goes, 44 of the 400, in each table alike.
    std::vector<std::uint8_t> record = cursors.back()->NewRecordBuffer();
    while (cursors.back()->GetNextRecord(record.data()) == 0)
      if (GetInt(*cursors.back(), record.data(), 1) % 9 == 0) cursors.back()->DeleteRecord(record.data());
  }
  struct TCase {
    std::string text;
    // An AND with the unindexed Id gives 1, because the index still narrows the candidates. An OR
    // with it gives 0, because any record might match through Id.
    std::uint8_t ascendingLevel;  // 255: any
  };
  std::vector<TCase> cases = {
      {"Number > 5", 2},
      {"Number = NULL", 2},
      {"Number > NULL", 2},
      {"Name > NULL", 2},
      {"Name < ''", 2},
      {"Name = ''", 2},
      {"Name <> 'ab'", 2},
      {"Name LIKE 'a%'", 2},
      {"Name LIKE 'a_%'", 0},
      {"Name NOT LIKE 'b%'", 1},
      {"NOT (Number < 0)", 1},
      {"Number > 0 AND Id > 100", 1},
      {"Number > 0 OR Id > 100", 0},
      {"Number > 0 OR Name = 'b'", 2},
      {"Number BETWEEN 3 AND NULL", 2},
      {"Number IN (1, 2, 3) AND Amount > 0", 255},
      {"Number NOT IN (1, 2)", 2},
      {"UPPER(Name) = UPPER('ab')", 255},
      {"Name = 'abcdefghijklmnop'", 0},
      {"Flag", 2},
  };
  // Random filters are compared by result alone, as their level depends on what was drawn.
  for (int i = 0; i < 150; ++i) cases.push_back({RandomFilter(random, 3), 255});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at 9, which is no level, so a value that was not set would be noticed.
    std::uint8_t plainLevel = 9;
    const TIdSet expected = Shown(*cursors[2], c.text, true, &plainLevel);
    // A partial answer, level 1, does not occur without secondary indexes.
    EXPECT_EQ(plainLevel == 0 || plainLevel == 2, true);
    std::uint8_t level = 9;
    EXPECT_EQ(Shown(*cursors[0], c.text, true, &level), expected);
    if (c.ascendingLevel != 255) {
      EXPECT_EQ(level, c.ascendingLevel);
    }
    // Once more without costs: the estimate may change the order of the terms but not the records
    // shown.
    EXPECT_EQ(Shown(*cursors[0], c.text, false), expected);
    EXPECT_EQ(Shown(*cursors[1], c.text, true), expected);
  }
  for (TDataCursor* cursor : cursors) delete cursor;
}

// Candidates an index chose among more records than the cache holds are
// read for the other terms by windows of the file: the same records as
// record by record, also after records changed between two filters.
TEST_F(FilterOptimisationTest, SparseCandidatesPastTheCacheShowTheSameRecordsAsTheRecordPath) {
  std::mt19937 random(20261229);
  const std::vector<TRandomRow> rows = RandomRows(random, 3000);
  CreateTwin("indexed", kAscending);
  CreateTwin("plain", kNone);
  TDataCursor* indexed = Open("indexed");
  TDataCursor* plain = Open("plain");
  for (TDataCursor* cursor : {indexed, plain})
    for (const TRandomRow& row : rows) AppendRow(*cursor, row);
  // More than four times what the cache holds. With a larger cache the physical reads counted
  // below would say nothing.
  ASSERT_GT(3000, indexed->Table()->DataFile().Capacity() * 4);
  struct TCase {
    const char* text;
    bool windowed;  // candidates enough and close enough for windows
  };
  // The windowed case selects three neighbouring numbers out of 41, so its candidates lie closer
  // together than those of a single value.
  const TCase cases[] = {{"Number = 3 AND Name <> 'a'", false},
                         {"Number IN (1, -4) AND NOT Flag", false},
                         {"Number BETWEEN 2 AND 4 AND Amount > 0", true},
                         {"Name = 'zz' AND Id > 100", false}};
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as appended" : "after changes");
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.text);
      const TIdSet expected = Shown(*plain, c.text, true);
      // Two empty sets would agree without proving anything.
      EXPECT_FALSE(expected.empty());
      // The statistics run on from earlier work, so the filter's own reads are the difference
      // between two values.
      const std::uint32_t before = indexed->Table()->DataFile().Statistics().PhysicalReads;
      EXPECT_EQ(Shown(*indexed, c.text, true), expected);
      const std::uint32_t reads = indexed->Table()->DataFile().Statistics().PhysicalReads - before;
      // Fewer than one physical read for two records shown, which reading the candidates one by
      // one from the file could not reach.
      if (c.windowed) EXPECT_LT(reads * 2, expected.size());
    }
    // Both tables get the same edits. Setting Name to 'zz' on each 37th Id, 81 records, moves
    // entries in ByName and alters the answers to the terms on Name in the second pass.
    for (TDataCursor* cursor : {indexed, plain}) {
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      cursor->SetToBegin();
      while (cursor->GetNextRecord(record.data()) == 0) {
        if (GetInt(*cursor, record.data(), 1) % 37 != 0) continue;
        ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
        SetText(*cursor, record, 3, "zz");
        cursor->ModifyRecord(record.data());
      }
    }
  }
  delete indexed;
  delete plain;
}

TEST_F(FilterOptimisationTest, TheCheaperTermOfAnAndComesFirst) {
  CreateTwin("t", kAscending);
  TDataCursor* cursor = Open("t");
  std::mt19937 random(7);
  for (TRandomRow row : RandomRows(random, 300)) {
    // Record 17 alone gets the number 1000, far outside the random range, and a name that also
    // passes the other term.
    if (row.Id == 17) {
      row.Number = 1000;
      row.Name = "zz";
    }
    AppendRow(*cursor, row);
  }
  // Number = 1000 holds one record, Name > 'a' most of them.
  TFilter* filter = cursor->AddFilter(nullptr, "Name > 'a' AND Number = 1000 AND Id > 0", nullptr, nullptr, false,
                                      false, true, false, true);
  // The filter was written with the Name term first, so the terms must have been exchanged.
  EXPECT_TRUE(filter->Reordered);
  // Follows the left branches down through the ANDs to the term that is evaluated first; the left
  // side of that term is its column.
  const TExpToken* first = filter->Expression;
  while (first->Kind == tkBinaryOperator && first->Code == opAnd) first = first->Left;
  ASSERT_NE(first->Left, nullptr);
  EXPECT_EQ(first->Left->ColumnName, "Number");
  // Level 1 because Id has no index and is still tested on each candidate.
  EXPECT_EQ(filter->OptimizeLevel, 1);
  cursor->ActivateFilter(filter);
  EXPECT_EQ(Ints(*cursor, 1), std::vector<std::int32_t>{17});
  // The active index and the range survive the evaluation.
  cursor->DropFilter(filter);
  // Slot 2 is ByName, so the range below runs over names from "b" to "c".
  cursor->SwitchIndex(2);
  std::vector<std::uint8_t> start = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> end = cursor->NewRecordBuffer();
  SetText(*cursor, start, 3, "b");
  SetText(*cursor, end, 3, "c");
  cursor->SetRange(false, start.data(), 1, end.data(), 1);
  // Counted before the filter is added, as an upper bound for the count with both in force.
  const std::int32_t inRange = cursor->GetRecordCount();
  // No stored number is below -20, so this filter can drop just the records whose Number is NULL.
  TFilter* numbers = cursor->AddFilter(nullptr, "Number >= -20", nullptr, nullptr, false, false, true, false, true);
  cursor->ActivateFilter(numbers);
  // The filter is evaluated through ByNumber, but must leave the cursor on ByName with its range
  // still set.
  EXPECT_EQ(cursor->ActiveIndex(), 2);
  EXPECT_TRUE(cursor->RangeActive());
  EXPECT_LE(cursor->GetRecordCount(), inRange);
  EXPECT_GT(cursor->GetRecordCount(), 0);
  for (std::int32_t id : Ints(*cursor, 1)) EXPECT_NE(id, 0);
  delete cursor;
}

TEST_F(FilterOptimisationTest, KeyRangesOfEveryComparison) {
  CreateTwin("t", kDescending);
  TDataCursor* cursor = Open("t");
  // 250, 255 and 256 lie around the point where the lowest byte of the key overflows into the
  // next.
  for (std::int32_t n : {-3, 0, 5, 6, 250, 255, 256}) {
    TRandomRow row{n + 100, true, n, "x", 0, false};
    AppendRow(*cursor, row);
  }
  // One record with a NULL number, which a range counts when keepNulls is set.
  AppendRow(*cursor, TRandomRow{1, false, 0, "", 0, false});
  cursor->SwitchIndex(1);
  // On a descending first field "greater than 5" lies before the key of 5.
  std::vector<std::uint8_t> values = cursor->NewRecordBuffer();
  SetInt(*cursor, values, 2, 5);
  std::vector<std::uint8_t> start(TIndexInfo::kMaxKeyLength, 0);
  std::vector<std::uint8_t> end(TIndexInfo::kMaxKeyLength, 0);
  struct TCase {
    // Of the seven numbers, 6, 250, 255 and 256 exceed 5, which makes 4, while -3 and 0 are below
    // it, which makes 2. Keeping NULLs raises the latter to 3.
    std::uint8_t op;
    bool keepNulls;
    std::int32_t count;
  } cases[] = {{opGreater, false, 4}, {opLess, false, 2},          {opGreaterOrEqual, false, 5},
               {opLessOrEqual, false, 3}, {opLess, true, 3},       {opEqual, false, 1}};
  for (const TCase& c : cases) {
    // MakeKeyRange turns the key in start into both bounds, overwriting it, so the key is built
    // anew for each case.
    cursor->BuildKey(values.data(), start.data());
    // Five bytes hold the leading byte and the integer. Clearing the rest removes what a previous
    // range or the key's ending left there.
    std::fill(start.begin() + 5, start.end(), 0);
    cursor->MakeKeyRange(c.op, dtInteger, c.keepNulls, false, start.data(), end.data(), 0, 4);
    EXPECT_EQ(cursor->CountKeysInRange(start.data(), end.data()), c.count) << int(c.op) << c.keepNulls;
  }
  delete cursor;
  // A carry through 0xFF bytes; one running out at the key start gives a
  // key above every key.
  CreateTwin("up", kAscending);
  cursor = Open("up");
  for (std::int32_t n : {255, 256, 2147483647}) AppendRow(*cursor, TRandomRow{n, true, n, "x", 0, false});
  cursor->SwitchIndex(1);
  // The key of 255: a leading 1, then the integer with its highest byte first and its sign bit
  // inverted, so that negative numbers sort below positive ones bytewise.
  std::uint8_t key[TIndexInfo::kMaxKeyLength] = {1, 0x80, 0x00, 0x00, 0xFF};
  cursor->KeySuccessor(key, key, 4, dtInteger);
  // The last byte overflows from FF to 00 and carries into the one before it, which gives the key
  // of 256.
  const std::uint8_t next[] = {1, 0x80, 0x00, 0x01, 0x00};
  EXPECT_EQ(std::memcmp(key, next, 5), 0);
  // The key of 2147483647, the largest integer. Up to the highest key it counts that one record.
  std::uint8_t top[TIndexInfo::kMaxKeyLength] = {1, 0xFF, 0xFF, 0xFF, 0xFF};
  std::uint8_t highest[TIndexInfo::kMaxKeyLength] = {};
  cursor->HighestKey(highest);
  EXPECT_EQ(cursor->CountKeysInRange(top, highest), 1);
  cursor->KeySuccessor(top, top, 4, dtInteger);
  // The carry found no byte below FF, so the bound now lies above all stored keys and the range is
  // empty.
  EXPECT_EQ(cursor->CountKeysInRange(top, highest), 0);
  std::uint8_t lowest[TIndexInfo::kMaxKeyLength] = {};
  cursor->LowestKey(lowest);
  EXPECT_EQ(cursor->CountKeysInRange(lowest, highest), 3);
  // Bounds in reverse order count nothing, rather than a negative number.
  EXPECT_EQ(cursor->CountKeysInRange(highest, lowest), 0);
  delete cursor;
}

TEST_F(FilterOptimisationTest, StopWordsOnlyFindNothingBothWays) {
  // This table can search its text through an index, while the plain one below has none and must
  // read the text of each record.
  TDataCursor* indexed = CreateNotes("indexed");
  TTableSpec spec;
  spec.Fields = Numbered({Field("Id", dtInteger), Field("Notes", dtBlob, 0, stMemo), Field("Title", dtString, 80),
                          Field("Packed", dtBlob)});
  Create("plain", spec);
  TDataCursor* plain = Open("plain");
  for (TDataCursor* cursor : {indexed, plain}) {
    Append(*cursor, 1, "the green hill", "a long way");
    Append(*cursor, 2, "grey sea and sky", "the end");
    Append(*cursor, 3, "blue sea", "green");
  }
  // Stop words are left out of a search: 'the sea' finds what 'sea' finds, and 'the' alone finds
  // nothing although record 1 contains it. 'gr*' matches both green and grey.
  struct TCase {
    const char* text;
    std::set<std::int32_t> ids;
  } cases[] = {{"TEXTSEARCH('the' IN Notes)", {}},
               {"TEXTSEARCH('the and' IN Notes)", {}},
               {"TEXTSEARCH('sea' IN Notes)", {2, 3}},
               {"TEXTSEARCH('the sea' IN Notes)", {2, 3}},
               {"TEXTSEARCH('gr*' IN Notes)", {1, 2}},
               {"TEXTSEARCH('green' IN Title) OR TEXTSEARCH('hill' IN Notes)", {1, 3}}};
  for (const TCase& c : cases) {
    std::uint8_t level = 9;
    EXPECT_EQ(Shown(*indexed, c.text, true, &level), c.ids) << c.text;
    // The same records come from opposite paths: level 2 through the text index, level 0 without
    // it.
    EXPECT_EQ(level, 2) << c.text;
    EXPECT_EQ(Shown(*plain, c.text, true, &level), c.ids) << c.text;
    EXPECT_EQ(level, 0) << c.text;
  }
  delete plain;
  delete indexed;
}

namespace {

// Builds the token a parser would give for an integer literal, with its value as four bytes,
// lowest first.
TExpToken* IntegerConstant(std::int32_t value) {
  auto* token = new TExpToken;
  token->Kind = tkConstantValue;
  token->DataType = dtInteger;
  token->SetDataSize(4);
  WriteUInt32LE(token->Value, static_cast<std::uint32_t>(value));
  return token;
}

// The token starts with just a name; ResolveColumn ties it to the cursor's field, without which it
// could not be evaluated.
TExpToken* Column(TDataCursor& cursor, const char* name) {
  auto* token = new TExpToken;
  token->Kind = tkColumnName;
  token->ColumnName = name;
  TDataCursor::ResolveColumn(&cursor, *token);
  return token;
}

// Number > low AND Number [NOT] IN (sub-query).
TExpToken* WithSubQuery(TDataCursor& cursor, std::int32_t low, std::uint8_t code, TDataQuery* query) {
  // Builds the tree by hand, as no filter text is parsed here. The left term can use the index on
  // Number, while the right one has to be asked record by record.
  auto* compare = new TExpToken;
  compare->Kind = tkBinaryOperator;
  compare->Code = opGreater;
  compare->DataType = dtBoolean;
  compare->SetDataSize(2);
  compare->Left = Column(cursor, "Number");
  compare->Right = IntegerConstant(low);
  auto* in = new TExpToken;
  in->Kind = tkExtendedOperator;
  in->Code = code;
  in->DataType = dtBoolean;
  in->SetDataSize(2);
  in->SetArgument(0, Column(cursor, "Number"));
  // The second argument carries the query pointer in place of a constant value.
  auto* subQuery = new TExpToken;
  subQuery->Kind = tkConstantValue;
  subQuery->Query = query;
  in->SetArgument(1, subQuery);
  auto* both = new TExpToken;
  both->Kind = tkBinaryOperator;
  both->Code = opAnd;
  both->DataType = dtBoolean;
  both->SetDataSize(2);
  both->Left = compare;
  both->Right = in;
  return both;
}

}  // namespace

TEST_F(FilterOptimisationTest, ASubQueryIsAskedForEveryCandidateOrRefused) {
  CreateTwin("t", kAscending);
  TDataCursor* cursor = Open("t");
  for (std::int32_t n = 1; n <= 20; ++n) AppendRow(*cursor, TRandomRow{n, true, n, "x", 0, false});
  auto* query = reinterpret_cast<TDataQuery*>(cursor);  // never read by the cursor
  // The bound 10 leaves ten candidates and 1000 leaves none. With no hook set, activation is
  // refused in both cases, even where no record would need asking.
  for (std::int32_t low : {10, 1000}) {
    TFilter* filter = cursor->AddFilter(nullptr, "", WithSubQuery(*cursor, low, opInSelect, query), nullptr, false,
                                        false, true, false, true);
    EXPECT_EQ(CodeOf([&] { cursor->ActivateFilter(filter); }), 11950) << low;
    // The refused filter hides nothing: all 20 records are still visible.
    EXPECT_EQ(cursor->GetRecordCount(), 20);
    cursor->DropFilter(filter);
  }
  // The records are asked in physical order; every other one is in the
  // sub-query's result.
  int asked = 0;
  // Even calls answer true, beginning with the first, so of the candidates 11 to 20 the odd
  // numbers are in the result.
  cursor->SetInSubQueryHook([&](TDataQuery* subQuery, TExpToken& inToken) {
    EXPECT_EQ(subQuery, query);
    EXPECT_EQ(inToken.Code == opInSelect || inToken.Code == opNotInSelect, true);
    return asked++ % 2 == 0;
  });
  for (std::uint8_t code : {opInSelect, opNotInSelect}) {
    // Reset so that the first candidate is again answered with true. NOT IN inverts the answers
    // and shows the even numbers instead.
    asked = 0;
    TFilter* filter = cursor->AddFilter(nullptr, "", WithSubQuery(*cursor, 10, code, query), nullptr, false, false,
                                        true, false, true);
    EXPECT_EQ(filter->OptimizeLevel, 1);
    cursor->ActivateFilter(filter);
    EXPECT_EQ(Ints(*cursor, 1), code == opInSelect ? (std::vector<std::int32_t>{11, 13, 15, 17, 19})
                                                   : (std::vector<std::int32_t>{12, 14, 16, 18, 20}));
    // Only the records the index left were asked about.
    EXPECT_EQ(asked, 10);
    cursor->DropFilter(filter);
  }
  delete cursor;
}

// The engine's settings are fixed at activation: this one is set before.
class FilterThresholdTest : public FilterOptimisationTest {
protected:
  void SetUp() override {
    // Must precede the base SetUp, which activates the engine.
    fEngine.TableFilterIndexThreshhold = 10;
    FilterOptimisationTest::SetUp();
  }
};

// When a filter leaves few enough records, the cursor keeps a list of their keys and walks that.
// GetVisibleKeyCount gives the length of the list, or 0 when the index itself is walked.
TEST_F(FilterThresholdTest, FewVisibleRecordsAreWalkedThroughTheirKeys) {
  CreateTwin("t", kAscending);
  TDataCursor* cursor = Open("t");
  // Two records share each number: 250 belongs to Ids 250 and 750, and 0 to Ids 500 and 1000.
  for (std::int32_t n = 1; n <= 1000; ++n) AppendRow(*cursor, TRandomRow{n, true, n % 500, "x", 0, false});
  cursor->SwitchIndex(1);
  struct TCase {
    const char* text;
    // 100 of 1000 records are a tenth and still get a list; 101 are too many. The third case lists
    // Ids 991 to 1000 and 1 to 3, 13 in all.
    std::size_t keys;
  } cases[] = {{"Id <= 100", 100}, {"Id <= 101", 0}, {"Id > 990 OR Id < 4", 13}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    TFilter* filter = cursor->AddFilter(nullptr, c.text, nullptr, nullptr, false, false, true, false, true);
    cursor->ActivateFilter(filter);
    EXPECT_EQ(cursor->GetVisibleKeyCount(), c.keys);
    // The walk is the same whichever way it goes: ordered by Number, then
    // by RecordID.
    std::vector<std::int32_t> expected;
    // Rebuilds the order of ByNumber without the cursor: for each number the lower Id first, which
    // was appended first.
    for (std::int32_t number = 0; number < 500; ++number)
      for (std::int32_t id : {number == 0 ? 500 : number, number == 0 ? 1000 : number + 500})
        if (id <= 1000 && (std::string(c.text) == "Id <= 100"   ? id <= 100
                           : std::string(c.text) == "Id <= 101" ? id <= 101
                                                                : id > 990 || id < 4))
          expected.push_back(id);
    EXPECT_EQ(Ints(*cursor, 1), expected);
    std::vector<std::int32_t> backwards;
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    // Walking back from the end must give the same records in reverse, with or without a list.
    cursor->SetToEnd();
    while (cursor->GetPriorRecord(record.data()) == 0) backwards.push_back(GetInt(*cursor, record.data(), 1));
    EXPECT_EQ(backwards, std::vector<std::int32_t>(expected.rbegin(), expected.rend()));
    cursor->DropFilter(filter);
  }
  // The list follows the cursor's own edits.
  TFilter* filter = cursor->AddFilter(nullptr, "Id <= 3", nullptr, nullptr, false, false, true, false, true);
  cursor->ActivateFilter(filter);
  // Appended while the filter is active. The new record passes it and has number 250, so its key
  // joins the list after those of 1, 2 and 3.
  AppendRow(*cursor, TRandomRow{2, true, 250, "x", 0, false});
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1, 2, 3, 2}));
  EXPECT_EQ(cursor->GetVisibleKeyCount(), 4u);
  delete cursor;
}

TEST_F(FilterOptimisationTest, RefreshedParametersChangeTheRecordsShown) {
  CreateTwin("t", kAscending);
  TDataCursor* cursor = Open("t");
  for (std::int32_t n = 1; n <= 20; ++n) AppendRow(*cursor, TRandomRow{n, true, n, "x", 0, false});
  // Number > :limit, the constant folded from the parameter's value.
  TExpTokenTreePtr parameter(IntegerConstant(5));
  auto* compare = new TExpToken;
  compare->Kind = tkBinaryOperator;
  compare->Code = opGreater;
  compare->DataType = dtBoolean;
  compare->SetDataSize(2);
  compare->Left = Column(*cursor, "Number");
  compare->Right = IntegerConstant(5);
  // Links the constant in the filter to the parameter, so that a refresh knows where to fetch the
  // new value.
  compare->Right->Origin = parameter.get();
  TFilter* filter = cursor->AddFilter(nullptr, "", compare, nullptr, false, false, true, false, true);
  EXPECT_EQ(filter->OptimizeLevel, 2);
  cursor->ActivateFilter(filter);
  EXPECT_EQ(cursor->GetRecordCount(), 15);
  // Changes the parameter alone; the filter's own constant is still 5 until the refresh.
  WriteUInt32LE(parameter->Value, 17);
  TExpEvalContext context;
  // Takes over the value 17 and evaluates the active filter again, so 18, 19 and 20 remain without
  // a second activation.
  cursor->RefreshFilterParameters(filter, nullptr, context);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{18, 19, 20}));
  delete cursor;
}
