/*
 * Checks how TExpressionVerifier rewrites, types and rejects parsed filter and SQL expressions.
 * Text goes through Verify, which parses it, resolves names against one fixed set of fields and
 * hands back the verified tree. The tests then compare the tree's shape, the type, size and scale
 * of its tokens, or the message and position of the error caught on the way. Tests that need other
 * settings parse first and build a verifier of their own, setting its description, column callback
 * or SQL services before they use it.
 */
#include "tableengine/storage/ExpressionVerifier.h"

#include <gtest/gtest.h>

#include <map>

#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/ExpSqlServices.h"
#include "tableengine/storage/tests/ExpressionTestSupport.h"

using exptest::CatchError;
using exptest::Shape;

namespace {

// The fields of a members table, as a cursor's column callback knows them.
const exptest::TFields& Fields() {
  // The numbers are the field number, type, subtype, size and scale. The expected results below
  // are worked out from them, so a changed size or scale here changes those too. String sizes
  // count one more than the characters they hold, so Name with 31 has room for 30.
  static const exptest::TFields fields = {
      {"Name", {1, dtString, 0, 31, 0}},      {"Age", {2, dtInteger, 0, 4, 0}},
      {"Active", {3, dtBoolean, 0, 2, 0}},    {"Born", {4, dtDate, 0, 4, 0}},
      {"Photo", {5, dtBlob, 0, 8, 0}},        {"Notes", {6, dtBlob, stMemo, 8, 0}},
      {"Qty", {7, dtSmallInt, 0, 2, 0}},      {"Price", {8, dtFloat, stCurrency, 8, 0}},
      {"Amount", {9, dtBCD, 0, 34, 2}},       {"At", {10, dtTimestamp, 0, 8, 0}},
      {"Start", {11, dtTime, 0, 4, 0}},       {"Code", {12, dtWord, 0, 2, 0}},
      {"Big", {13, dtLargeInt, 0, 8, 0}},     {"Id", {14, dtInteger, stAutoInc, 4, 0}},
      {"Tag", {15, dtString, stFixedChar, 6, 0}}, {"Raw", {16, dtBytes, 0, 16, 0}},
      {"Ratio", {17, dtFloat, 0, 8, 0}},      {"Total", {18, dtBCD, 0, 34, 4}},
      {"Wide", {19, dtString, stWideChar, 11, 0}},
  };
  return fields;
}

// The context pointer stays unnamed because the fields are static and nothing has to be passed in,
// which is why the strict verifier below can register this with nullptr.
bool ResolveColumn(void*, TExpToken& column) { return exptest::ResolveField(Fields(), column); }

// Parses and verifies as a cursor's filter does.
TExpTokenTreePtr Verify(const std::string& text, bool makeConditions = true,
                        TParseFlags flags = pfPredicates | pfAggregates) {
  // Aggregates are allowed by default so that SUM or COUNT can go through the same helper as plain
  // filters. Errors are not caught here: they reach the caller, where CatchError or
  // EXPECT_NO_THROW deals with them.
  return exptest::ParseVerified(text, makeConditions, flags, ResolveColumn);
}

// Where a condition is needed, a bare operand is wrapped in a comparison with TRUE. The root
// itself may be replaced, so callers must read the tree from the returned pointer and not from a
// token they held before.
TEST(ExpressionVerifier, MakesConditionsOfBareOperands) {
  TExpTokenTreePtr t = Verify("Active");
  EXPECT_EQ(Shape(t.get()), "(= Active TRUE)");
  EXPECT_EQ(t->Left->FieldNumber, 3);
  // The wrapped column must point up to the new comparison, or a walk towards the root would miss
  // it.
  EXPECT_EQ(t->Left->Parent, t.get());
  EXPECT_EQ(t->Right->Text, "TRUE");

  EXPECT_EQ(Shape(Verify("NOT Active").get()), "(NOT (= Active TRUE))");
  // Wrapping goes by position and not by type: the integers Age and Qty are compared with TRUE
  // just as Active is.
  EXPECT_EQ(Shape(Verify("Age AND Active OR Qty").get()),
            "(OR (AND (= Age TRUE) (= Active TRUE)) (= Qty TRUE))");
  // The first argument of IF stays bare, since only the operands of the logical operators and the
  // root are made into conditions.
  EXPECT_EQ(Shape(Verify("IF(Active, 1, 2) = 1").get()), "(= f67(Active 1 2) 1)");
  EXPECT_EQ(Shape(Verify("Active", false).get()), "Active");
  EXPECT_EQ(Shape(Verify("CAST(Age AS BOOLEAN)").get()), "(= f50(Age) TRUE)");
  EXPECT_EQ(Verify("Active = FALSE")->Right->Kind, tkConstantValue);
}

// A date, time or timestamp literal arrives from the parser as a string and is converted to the
// type of the operand it is compared with, whichever side it stands on.
TEST(ExpressionVerifier, DateConstantsTakeTheOtherSidesType) {
  TExpTokenTreePtr t = Verify("Born = '2001-02-28'");
  EXPECT_EQ(t->Right->DataType, dtDate);
  EXPECT_EQ(t->Right->DataSize, 4);
  double date = 0;
  ASSERT_TRUE(TryEncodeDate(2001, 2, 28, date));
  // The converted value replaces the text in the token as a 4-byte little-endian day number, so it
  // is compared with the same date encoded independently.
  EXPECT_EQ(static_cast<int32_t>(ReadUInt32LE(t->Right->Value)), DateTimeToDayNumber(date));

  t = Verify("'10:30' < Start");
  EXPECT_EQ(t->Left->DataType, dtTime);
  // Times are held as milliseconds since midnight: 10 * 3600000 + 30 * 60000 = 37800000.
  EXPECT_EQ(ReadUInt32LE(t->Left->Value), 37800000u);

  // Both bounds follow At, so the first becomes a timestamp although it is written without a time.
  t = Verify("At BETWEEN '2001-01-01' AND '2001-12-31 23:59'");
  EXPECT_EQ(t->Arguments[1]->DataType, dtTimestamp);
  EXPECT_EQ(t->Arguments[2]->DataType, dtTimestamp);

  // An empty string is NULL: it takes the type without being read.
  t = Verify("Born = ''");
  EXPECT_EQ(t->Right->DataType, dtDate);
  EXPECT_TRUE(t->Right->IsNull);

  // EXTRACT has no second operand to take a type from, so the form of the literal decides: a date
  // alone, a time alone, or both together as a timestamp.
  t = Verify("EXTRACT(YEAR FROM '2001-02-03') = 2001");
  EXPECT_EQ(t->Left->Arguments[0]->DataType, dtDate);
  t = Verify("EXTRACT(HOUR FROM '10:30') = 10");
  EXPECT_EQ(t->Left->Arguments[0]->DataType, dtTime);
  t = Verify("EXTRACT(HOUR FROM '2001-02-03 10:30') = 10");
  EXPECT_EQ(t->Left->Arguments[0]->DataType, dtTimestamp);
  EXPECT_EQ(t->Left->Arguments[0]->DataSize, 8);
}

TEST(ExpressionVerifier, ResultTypes) {
  struct Case {
    const char* text;
    uint8_t type;
    uint8_t subType;
    int32_t size;
  };
  // Joined strings share one terminator, so sizes add up less one: 'abc' + 'de' gives 4 + 3 - 1 =
  // 6, and Name + Notes gives 31 + 8 - 1 = 38. REPEAT multiplies the characters only: Tag FOR 3
  // gives 5 * 3 + 1 = 16, while FOR 0 keeps the 6 of its argument. Functions that choose between
  // values take the largest size, so the 38-character literal in IFNULL gives 39 over Name's 31.
  const Case cases[] = {
      {"SUM(Age)", dtLargeInt, 0, 8},
      {"SUM(Qty)", dtInteger, 0, 4},
      {"SUM(Price)", dtFloat, stCurrency, 8},
      {"AVG(Qty)", dtInteger, 0, 4},
      {"AVG(Born)", dtDate, 0, 4},
      {"COUNT(*)", dtInteger, 0, 4},
      {"MIN(Id)", dtInteger, 0, 4},
      {"MAX(Name)", dtString, 0, 31},
      {"MAX(NULL)", dtFloat, 0, 8},
      {"STDDEV(Qty)", dtFloat, 0, 8},
      {"Age + Qty", dtInteger, 0, 4},
      {"Qty + Big", dtLargeInt, 0, 8},
      {"Age + Price", dtFloat, stCurrency, 8},
      {"Price * 2", dtFloat, stCurrency, 8},
      {"Born + 1", dtDate, 0, 4},
      {"1 + Born", dtDate, 0, 4},
      {"Born - Born", dtInteger, 0, 4},
      {"Born - 7", dtDate, 0, 4},
      {"At - Born", dtFloat, 0, 8},
      {"At - 1", dtTimestamp, 0, 8},
      {"Start - Start", dtInteger, 0, 4},
      {"Big * Qty", dtLargeInt, 0, 8},
      {"Age / Qty", dtFloat, 0, 8},
      {"Amount / Age", dtBCD, 0, 34},
      {"Amount + Total", dtBCD, 0, 34},
      {"Amount * Ratio", dtFloat, 0, 8},
      {"Age MOD Qty", dtInteger, 0, 4},
      {"MOD(Big, 3)", dtLargeInt, 0, 8},
      {"'abc' + 'de'", dtString, 0, 6},
      {"Name + Notes", dtBlob, stMemo, 38},
      {"-Price", dtFloat, stCurrency, 8},
      {"UPPER(Notes)", dtBlob, stMemo, 8},
      {"LOWER(Tag)", dtString, stFixedChar, 6},
      {"SUBSTRING(Name FROM 1 FOR 2)", dtString, 0, 31},
      {"REPEAT(Tag FOR 3)", dtString, stFixedChar, 16},
      {"REPEAT(Tag FOR 0)", dtString, stFixedChar, 6},
      {"CONCAT(Name WITH Tag)", dtString, 0, 36},
      {"TRIM(BOTH ' ' FROM Tag)", dtString, stFixedChar, 6},
      {"LENGTH(Notes)", dtInteger, 0, 4},
      {"ROUND(Amount TO 1)", dtBCD, 0, 34},
      {"CEILING(Ratio)", dtLargeInt, 0, 8},
      {"SIGN(Ratio)", dtInteger, 0, 4},
      {"SQRT(Age)", dtFloat, 0, 8},
      {"IF(Active THEN Name ELSE 'x')", dtString, 0, 31},
      {"IFNULL(Name, 'a much longer text than the name field', 'b')", dtString, 0, 39},
      {"COALESCE(NULL, Amount, Total)", dtBCD, 0, 34},
      {"NULLIF(Age, 0)", dtInteger, 0, 4},
      {"CASE WHEN Active THEN Qty ELSE Age END", dtInteger, 0, 4},
      {"CASE WHEN Active THEN Qty END", dtSmallInt, 0, 2},
      {"CAST(Age AS VARCHAR(12))", dtString, 0, 13},
      {"CAST(Age AS WIDECHAR(256))", dtString, stWideChar, 257},
      {"CAST(Age AS WIDECHAR(5)) = 'a'", dtBoolean, 0, 2},
      {"UPPER(Wide) = Name", dtBoolean, 0, 2},
      {"Wide + 'x'", dtString, 0, 12},
      {"CAST(Name AS GUID)", dtString, stGuid, 39},
      {"CAST(Age AS BYTES(4))", dtBytes, 0, 4},
      {"CAST(Notes AS BLOB)", dtBlob, 0, 8},
      {"CAST(Born AS TIMESTAMP)", dtTimestamp, 0, 8},
      {"CAST(Name AS MEMO)", dtBlob, stMemo, 31},
      {"CAST(NULL AS DATE)", dtDate, 0, 4},
      {"TEXTOCCURS('x' IN Notes)", dtInteger, 0, 4},
  };
  for (const Case& c : cases) {
    // Conditions are off here, because wrapping would put a Boolean comparison at the root and
    // hide the type under test.
    TExpTokenTreePtr t = Verify(c.text, false);
    EXPECT_EQ(t->DataType, c.type) << c.text;
    EXPECT_EQ(t->SubType, c.subType) << c.text;
    EXPECT_EQ(t->DataSize, c.size) << c.text;
  }
  // A sum of BCD values keeps the larger scale, here 4 from Total over 2 from Amount.
  EXPECT_EQ(Verify("Amount + Total", false)->Scale, 4);
  EXPECT_EQ(Verify("CAST(Age AS DECIMAL(10, 3))", false)->Scale, 3);
  TExpTokenTreePtr nullIf = Verify("NULLIF(Age, 0) = 1");
  // Two arguments are written, but the verified call carries a third of Boolean type. The
  // assertion stops the test before index 2 is read from a shorter list.
  ASSERT_EQ(nullIf->Left->Arguments.size(), 3u);
  EXPECT_EQ(nullIf->Left->Arguments[2]->DataType, dtBoolean);
}

TEST(ExpressionVerifier, ErrorMessages) {
  struct Case {
    const char* text;
    const char* message;
    int column;
  };
  // Columns count from 1 and point at the offending token, not at the start of the expression: in
  // Name = 5 the 5 stands at column 8. An operand that is itself an operation is reported by its
  // operator, so Age + 1 is found as + at column 5. WIDECHAR(257) is refused while ResultTypes
  // accepts 256, so wide text reaches its limit at half the 512 named in the message.
  const Case cases[] = {
      {"Name = 5",
       "Expected NULL, FixedChar, GUID, String, Memo, or BLOB expression but instead found 5 in "
       "filter expression",
       8},
      {"Born = '2001-02-30'",
       "Expected NULL, Date, Time, or Timestamp expression but instead found '2001-02-30' in "
       "filter expression",
       8},
      {"Photo = 'x'", "Expected NULL expression but instead found 'x' in filter expression", 9},
      {"Raw = Age", "Expected NULL, Bytes, or VarBytes expression but instead found Age in filter "
                    "expression",
       7},
      {"Age + 1 AND Active",
       "Expected NULL, Boolean expression but instead found + in filter expression", 5},
      {"NOT (Age + 1)", "Expected NULL, Boolean expression but instead found + in filter expression",
       10},
      {"Born > 5",
       "Expected NULL, Date, or Timestamp expression but instead found 5 in filter expression", 8},
      {"Name LIKE 5", "Expected NULL, Memo expression but instead found 5 in filter expression", 11},
      {"UPPER(Age) = 'A'", "Expected NULL, Memo expression but instead found Age in filter expression",
       7},
      {"Ratio = Active",
       "Expected NULL, SmallInt, Word, AutoInc, Integer, LargeInt, Currency, Float, or BCD "
       "expression but instead found Active in filter expression",
       9},
      {"Age MOD Ratio = 1",
       "Expected NULL, SmallInt, Word, AutoInc, Integer, or LargeInt expression but instead found "
       "Ratio in filter expression",
       9},
      {"-Name = 1",
       "Expected NULL, SmallInt, Word, AutoInc, Integer, LargeInt, Currency, Float, or BCD "
       "expression but instead found Name in filter expression",
       2},
      {"EXTRACT(YEAR FROM Name) = 1",
       "Expected NULL, Date, Time, or Timestamp expression but instead found Name in filter "
       "expression",
       19},
      {"EXTRACT(YEAR FROM 'soon') = 1",
       "Expected NULL, Date, Time, or Timestamp expression but instead found 'soon' in filter "
       "expression",
       19},
      {"CAST(Born AS TIME) = Start",
       "Expected NULL, FixedChar, String, Bytes, VarBytes, Time, or Timestamp expression but "
       "instead found Born in filter expression",
       6},
      {"IF(Name THEN 1 ELSE 2) = 1",
       "Expected NULL, Boolean, SmallInt, Word, AutoInc, Integer, or LargeInt expression but "
       "instead found Name in filter expression",
       4},
      {"IF(Active THEN 1 ELSE 'x') = 1",
       "Expected NULL, Boolean, SmallInt, Word, AutoInc, Integer, LargeInt, Currency, Float, or BCD "
       "expression but instead found 'x' in filter expression",
       23},
      {"X = 1", "Expected column name but instead found X in filter expression", 1},
      {"TEXTSEARCH('a' IN 'b')", "Expected column name but instead found 'b' in filter expression",
       19},
      {"LASTAUTOINC(Name) = 1", "Expected constant value but instead found Name in filter expression",
       13},
      {"CAST(Name AS VARCHAR(0)) = 'a'",
       "Length argument must be greater than 0 and less than or equal to 512 in filter expression",
       22},
      {"CAST(Name AS WIDECHAR(257)) = 'a'",
       "Length argument must be greater than 0 and less than or equal to 512 in filter expression",
       23},
      {"CAST(Name AS BYTES(513)) = Raw",
       "Length argument must be greater than 0 and less than or equal to 512 in filter expression",
       20},
      {"CAST(Age AS DECIMAL(10, 5)) = 1",
       "Scale argument must be an integer less than or equal to 4 but greater than or equal to 0 in "
       "filter expression",
       25},
      {"COALESCE(NULL, NULL) = 1",
       "At least one of the COALESCE expression arguments must be a non-NULL value in filter "
       "expression",
       10},
      {"CASE WHEN Active THEN NULL END = 1",
       "At least one of the CASE..THEN expression arguments must be a non-NULL value in filter "
       "expression",
       23},
  };
  for (const Case& c : cases) {
    exptest::TRaisedError error = CatchError([&] { Verify(c.text); });
    // If nothing was raised there is no message or position to compare, so the test ends here, and
    // the cases after this one do not run.
    ASSERT_TRUE(error.Raised) << c.text;
    EXPECT_EQ(error.Message, c.message) << c.text;
    EXPECT_EQ(error.Line, 1) << c.text;
    EXPECT_EQ(error.Column, c.column) << c.text;
  }
}

TEST(ExpressionVerifier, UntypedOperands) {
  EXPECT_NO_THROW(Verify("Photo = NULL"));
  EXPECT_NO_THROW(Verify("NULL = Name"));
  TExpTokenTreePtr tree = exptest::Parse("Photo = NULL");
  TExpressionVerifier strict(nullptr);
  strict.Description = "filter expression";
  strict.SetColumnCallback(nullptr, ResolveColumn);
  // The comparison that passed above is refused when the last argument is false, so an untyped
  // NULL is accepted only on request. The expected type reads NULL because that is also what
  // TypeListText gives for an empty set.
  exptest::TRaisedError error = CatchError([&] { strict.Verify(tree.get(), true, false); });
  EXPECT_EQ(error.Message, "Expected NULL expression but instead found NULL in filter expression");
}

TEST(ExpressionVerifier, ErrorTextsForTheSqlLayer) {
  TExpressionVerifier verifier(nullptr);
  verifier.Description = "SQL statement";
  TExpTokenTreePtr tree = exptest::Parse("a +\n (b * c)");
  exptest::TRaisedError error =
      CatchError([&] { verifier.RaiseTokenError(*tree, "Something is wrong"); });
  EXPECT_EQ(error.Message, "Something is wrong in SQL statement");
  EXPECT_EQ(error.Line, 2);
  EXPECT_EQ(error.Column, 7);
  error = CatchError([&] { verifier.RequireColumnOrConstant(*tree); });
  EXPECT_EQ(error.Message,
            "Expected column name, or constant value but instead found + in SQL statement");
  // The tree was never verified and no column callback is set, so this check goes by the kind of
  // token the parser made and does not need a to exist.
  EXPECT_NO_THROW(verifier.RequireColumnOrConstant(*tree->Left));
  EXPECT_EQ(TExpressionVerifier::TypeListText(TExpTypeSet{}), "NULL");
}

// These predicates work on a tree that is parsed but not verified. LOWER('x') separates the first
// two: it is a case function, but its argument is a constant and not a column.
TEST(ExpressionVerifier, CasePredicates) {
  TExpTokenTreePtr t = exptest::Parse("UPPER(Name) = LOWER('x') AND TEXTSEARCH('a' IN Notes)");
  EXPECT_TRUE(IsCaseConvertedColumn(t->Left->Left));
  EXPECT_TRUE(IsCaseFunction(t->Left->Right));
  EXPECT_FALSE(IsCaseConvertedColumn(t->Left->Right));
  EXPECT_TRUE(IsTextSearchToken(t->Right));
  EXPECT_FALSE(IsTextSearchToken(t->Left));
}

// Stands in for the SQL layer and records the one call the test is about; the other overrides do
// nothing.
class TSourceTableServices : public TExpSqlServices {
public:
  std::string Named;
  // Only the address matters, as a handle the test can recognise in the tree.
  int Table = 0;
  void AddParameter(TExpToken*) override {}
  TDataQuery* CreateSubQuery(TDataQuery*) override { return nullptr; }
  std::string ParseSubQuery(TDataQuery*, TDataQuery*, TExpressionParser&) override { return {}; }
  void* AddSourceTable(TDataQuery*, const std::string& tableName) override {
    Named = tableName;
    return &Table;
  }
};

TEST(ExpressionVerifier, LastAutoIncGetsASourceTable) {
  // Declared before the tree, and so destroyed after it, because the tree keeps a pointer into
  // this object.
  TSourceTableServices services;
  TExpressionVerifier verifier(nullptr, &services);
  TExpTokenTreePtr tree = exptest::Parse("IDENT_CURRENT('members')");
  verifier.Verify(tree.get(), false, true);
  // The name reaches the services without the quotes of the literal.
  EXPECT_EQ(services.Named, "members");
  EXPECT_EQ(tree->SourceTable, &services.Table);
  EXPECT_EQ(tree->DataType, dtInteger);
}

}  // namespace

namespace {

TEST(ExpressionVerifier, CustomFunctionArguments) {
  // Must come before the first use of DOUBLEIT and stay alive for both Verify calls.
  exptest::TCustomFunctionScope scope;
  TExpTokenTreePtr t = Verify("DOUBLEIT(Qty) > 2");
  // The result type belongs to the function and not to its argument: Qty is a SmallInt, the call
  // an Integer.
  EXPECT_EQ(t->Left->DataType, dtInteger);
  exptest::TRaisedError error = CatchError([] { Verify("DOUBLEIT(Name) > 2"); });
  EXPECT_EQ(error.Message,
            "Expected NULL, Boolean, SmallInt, Word, AutoInc, Integer, LargeInt, Currency, Float, or "
            "BCD expression but instead found Name in filter expression");
  EXPECT_EQ(error.Column, 10);
}

}  // namespace
