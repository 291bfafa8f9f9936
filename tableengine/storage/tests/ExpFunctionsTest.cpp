/*
 * Evaluates SQL function calls and compares the printed result with expected text, mostly through
 * tables handed to Check along with a row. String, date, number and conversion functions need only
 * that row. Text search, identity values and sub-queries also depend on callbacks reached through
 * the context's hooks, and custom functions on a handler set on the engine. A missing hook raises
 * an error once a source is attached, whereas a missing custom handler gives NULL. In the expected
 * text, strings stand in quotes and NULL is bare.
 */
#include "tableengine/storage/ExpFunctions.h"

#include <gtest/gtest.h>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/ExpEvalHooks.h"
#include "tableengine/storage/ExpMathError.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/tests/ExpEvalTestSupport.h"

using evaltest::Check;
using evaltest::Evaluate;
using evaltest::TCase;
using evaltest::TRow;

namespace {

TEST(ExpFunctions, Strings) {
  TRow row;
  // City holds only blanks, so RTRIM leaves nothing and yields NULL rather than empty text. Name
  // is never set and reads as NULL.
  row.Text("City", "   ");
  // Positions count from 1, and a start of 0 is taken as 1. A count past the end is cut: FROM 5
  // FOR 10 gives 'ef'. OCCURS does not overlap its matches, so 'aa' is found twice in 'aaaa', not
  // three times. REPLACE does not search its own output, or 'a' WITH 'a' would never finish. An
  // empty result is mostly NULL, but CONCAT of two NULLs gives ''.
  const TCase cases[] = {
      {"SUBSTRING('abcdef' FROM 3 FOR 2)", "'cd'"}, {"SUBSTRING('abcdef' FROM 0 FOR 2)", "'ab'"},
      {"SUBSTRING('abcdef' FROM 7)", "NULL"},       {"SUBSTRING('abcdef' FROM 2 FOR -1)", "NULL"},
      {"SUBSTRING('abcdef' FROM 5 FOR 10)", "'ef'"}, {"SUBSTRING(Name FROM 1)", "NULL"},
      {"LEFT('abc', 5)", "'abc'"},     {"RIGHT('abc', 2)", "'bc'"},     {"RIGHT('abc', 5)", "'abc'"},
      {"LEFT('abc', 0)", "NULL"},      {"LEFT('abc', -2)", "NULL"},
      {"POSITION('b' IN 'abcb')", "2"}, {"POSITION('x' IN 'abc')", "0"}, {"POSITION('x' IN Name)", "0"},
      {"POSITION('' IN 'abc')", "0"},  {"OCCURS('aa' IN 'aaaa')", "2"}, {"OCCURS('a' IN Name)", "0"},
      {"REPLACE('a' WITH 'bb' IN 'banana')", "'bbbnbbnbb'"},
      {"REPLACE('a' WITH 'a' IN 'banana')", "'banana'"}, {"REPLACE('an' WITH '' IN 'banana')", "'ba'"},
      {"TRIM(BOTH '-' FROM '--a-b--')", "'a-b'"}, {"TRIM(LEADING '-' FROM '--a-b--')", "'a-b--'"},
      {"TRIM(TRAILING '-' FROM '--a-b--')", "'--a-b'"}, {"RTRIM(City)", "NULL"},
      {"LTRIM('  x ')", "'x '"},       {"ALLTRIM('  x ')", "'x'"},       {"TRIM(BOTH '-' FROM '--')", "NULL"},
      {"LENGTH(Name)", "0"},           {"LENGTH('abc')", "3"},
      {"CONCAT(Name, Name)", "''"},    {"CONCAT('a', 'b')", "'ab'"},
      {"UPPER('aBc')", "'ABC'"},       {"LOWER('aBc')", "'abc'"},        {"UPPER(Name)", "NULL"},
      {"REPEAT('ab', 3)", "'ababab'"}, {"REPEAT('ab', 0)", "NULL"},
  };
  Check(std::begin(cases), std::end(cases), row);
  // The text of a GUID can't be predicted, so only its length is compared.
  EXPECT_EQ(Evaluate("LENGTH(CURRENT_GUID)"), "38");
}

TEST(ExpFunctions, DatesAndTimes) {
  TRow row;
  // Start is a time of day in milliseconds: 45296789 is 12:34:56.789, which gives hour 12 and
  // minute 34 below.
  row.Timestamp("At", "2008-12-29 10:20:30.456").Date("Born", "2010-01-03").Int("Start", 45296789);
  // Weeks run from Monday and belong to the year that holds their Thursday. Monday 2008-12-29 is
  // thus in week 1 of 2009, and Sunday 2010-01-03 still in week 53 of 2009. Parts a type lacks
  // read as 0, such as the hour of a date. The FROMMSECS functions return one part, not a total:
  // 90000000 is 25 hours, so one day and one hour. 90061001 is one of each from day to
  // millisecond.
  const TCase cases[] = {
      {"EXTRACT(WEEK FROM CAST('2008-12-29' AS DATE))", "1"},
      {"EXTRACT(WEEK FROM Born)", "53"},
      {"EXTRACT(WEEK FROM CAST('2021-01-01' AS DATE))", "53"},
      {"EXTRACT(WEEK FROM CAST('2021-01-04' AS DATE))", "1"},
      {"EXTRACT(WEEK FROM CAST('2020-12-31' AS DATE))", "53"},
      {"EXTRACT(DAYOFWEEK FROM Born)", "7"},
      {"EXTRACT(DAYOFYEAR FROM Born)", "3"},
      {"EXTRACT(DAYOFYEAR FROM CAST('2008-12-31' AS DATE))", "366"},
      {"EXTRACT(YEAR FROM At)", "2008"},   {"EXTRACT(MONTH FROM At)", "12"},
      {"EXTRACT(DAY FROM At)", "29"},      {"EXTRACT(HOUR FROM At)", "10"},
      {"EXTRACT(MINUTE FROM At)", "20"},   {"EXTRACT(SECOND FROM At)", "30"},
      {"EXTRACT(MSECOND FROM At)", "456"}, {"EXTRACT(HOUR FROM Born)", "0"},
      {"EXTRACT(YEAR FROM Start)", "0"},   {"EXTRACT(HOUR FROM Start)", "12"},
      {"EXTRACT(MINUTE FROM Start)", "34"}, {"EXTRACT(YEAR FROM At + Age)", "NULL"},
      {"DAYSFROMMSECS(90000000)", "1"},    {"HOURSFROMMSECS(90000000)", "1"},
      {"YEARSFROMMSECS(31536000000)", "1"}, {"MINSFROMMSECS(90061001)", "1"},
      {"SECSFROMMSECS(90061001)", "1"},    {"MSECSFROMMSECS(90061001)", "1"},
      {"DAYSFROMMSECS(Age)", "NULL"},
  };
  Check(std::begin(cases), std::end(cases), row);
  EXPECT_EQ(Evaluate("CURRENT_DATE = CURRENT_DATE"), "TRUE");
  // The clock moves between runs, so a lower bound is tested instead of a printed year.
  EXPECT_EQ(Evaluate("EXTRACT(YEAR FROM CURRENT_TIMESTAMP) >= 2024"), "TRUE");
}

// The last year of the calendar has no following year to take week 1 from.
TEST(ExpFunctions, WeeksAtTheEndsOfTheCalendar) {
  // 9999-12-27 is a Monday whose Thursday, 30 December, is still in 9999, so that whole week is
  // 52. 9999-01-01 is a Friday and falls in week 53 of the year before.
  const TCase cases[] = {
      {"EXTRACT(WEEK FROM CAST('9999-12-31' AS DATE))", "52"},
      {"EXTRACT(WEEK FROM CAST('9999-12-27' AS DATE))", "52"},
      {"EXTRACT(WEEK FROM CAST('9999-01-01' AS DATE))", "53"},
      {"EXTRACT(DAYOFWEEK FROM CAST('9999-12-31' AS DATE))", "5"},
      {"EXTRACT(WEEK FROM CAST('0001-01-01' AS DATE))", "1"},
      {"EXTRACT(DAYOFWEEK FROM CAST('0001-01-01' AS DATE))", "1"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(ExpFunctions, Numbers) {
  TRow row;
  // Bcd takes the value with four implied decimals, so -12345 is -1.2345. Qty gets the lowest
  // 16-bit number: 32768 has no 16-bit form, and ABS gives -32768 back.
  row.Int("Qty", -32768).Bcd("Amount", -12345).Int("Big", -5);
  // ROUND takes halves away from zero, so -2.5 becomes -3, while TRUNCATE drops digits towards
  // zero and FLOOR goes down. RAND can't be predicted and is only checked against bounds. Angles
  // are compared with PI inside the expression, which avoids spelling out digits.
  const TCase cases[] = {
      {"ROUND(2.5)", "3"},              {"ROUND(-2.5)", "-3"},           {"ROUND(1.2345, 2)", "1.23"},
      {"ROUND(1.2351, 2)", "1.24"},      {"ROUND(7)", "7"},               {"ROUND(0.0)", "0"},
      {"ROUND(Amount, 1)", "$-1.2"},    {"TRUNCATE(-2.7)", "-2"},        {"TRUNCATE(1.239, 2)", "1.23"},
      {"TRUNC(Amount)", "$-1"},         {"TRUNCATE(7, 3)", "7"},
      {"ABS(Qty)", "-32768"},           {"ABS(Big)", "5"},               {"ABS(-2.5)", "2.5"},
      {"ABS(Amount)", "$1.23"},         {"ABS(Age)", "NULL"},
      {"SIGN(-3.5)", "-1"},             {"SIGN(0)", "0"},                {"SIGN(Big)", "-1"},
      {"CEILING(1.2)", "2"},            {"FLOOR(-1.2)", "-2"},           {"CEIL(-1.8)", "-1"},
      {"MOD(7, 0)", "NULL"},            {"MOD(Age, 2)", "NULL"},         {"POWER(2, 10)", "1024"},
      {"POWER(Age, 2)", "NULL"},        {"SQRT(16)", "4"},               {"LOG(0)", "NULL"},
      {"LOG10(100)", "2"},              {"ACOS(2)", "NULL"},             {"ASIN(1) = PI / 2", "TRUE"},
      {"EXP(1000)", "NULL"},            {"COT(0)", "NULL"},              {"DEGREES(PI)", "180"},
      {"RADIANS(180) = PI", "TRUE"},    {"ATAN2(1, 1) * 4 = PI", "TRUE"}, {"COS(0)", "1"},
      {"RAND(10) < 10", "TRUE"},        {"RAND() < 1", "TRUE"},          {"RAND(Age) >= 0", "TRUE"},
  };
  Check(std::begin(cases), std::end(cases), row);
  // Not every bad argument gives NULL. LOG(0), ACOS(2) and EXP(1000) do in the table above, but
  // these two must raise.
  EXPECT_THROW(Evaluate("SQRT(-1)"), EExpMathError);
  EXPECT_THROW(Evaluate("POWER(10, 400)"), EExpMathError);
}

TEST(ExpFunctions, ConversionAndChoice) {
  TRow row;
  row.Int("Age", 5);
  // IFNULL takes three arguments: the second is the result when the first is NULL, the third when
  // it is not. With Age 5, IFNULL(Age, 1, 2) is therefore 2. Text that is no number casts to NULL
  // without an error, and a CASE with no matching branch and no ELSE is NULL.
  const TCase cases[] = {
      {"CAST('12' AS INTEGER)", "12"},            {"CAST('x' AS INTEGER)", "NULL"},
      {"CAST(Age AS VARCHAR(10))", "'5'"},        {"CAST(Name AS INTEGER)", "NULL"},
      {"IF(Age = 5, 'y', 'n')", "'y'"},           {"IF(Age = 6, 'y', 'n')", "'n'"},
      {"IFNULL(Name, 'none', 'some')", "'none'"}, {"IFNULL(Age, 1, 2)", "2"},
      {"COALESCE(Name, 'x')", "'x'"},             {"COALESCE(Name, City)", "NULL"},
      {"COALESCE(NULL, 5, Qty)", "5"},
      {"NULLIF(5, 5)", "NULL"},                   {"NULLIF(5, 6)", "5"},
      {"CASE WHEN Age = 1 THEN 'one' WHEN Age = 5 THEN 'five' END", "'five'"},
      {"CASE WHEN Age = 1 THEN 'one' END", "NULL"},
      {"CASE Age WHEN 1 THEN 'one' ELSE 'other' END", "'other'"},
  };
  Check(std::begin(cases), std::end(cases), row);
  row.Fetches = 0;
  EXPECT_EQ(Evaluate("COALESCE(NULL, 5, Qty)", row), "5");
  EXPECT_EQ(row.Fetches, 0);  // the third argument is never evaluated
}

TEST(ExpFunctions, TextIndexAndAutoIncGoThroughTheContextsHooks) {
  TRow row;
  row.Text("Name", "alpha beta beta");
  EXPECT_EQ(Evaluate("TEXTSEARCH('beta' IN Name)", row), "FALSE");  // no source: false
  EXPECT_EQ(Evaluate("TEXTOCCURS('beta' IN Name)", row), "0");
  // Only the address matters: the search hook compares it with the source it receives.
  int tableMarker = 0;
  TExpEvalHooks hooks;
  hooks.TextSearch = [&](void* source, const TExpToken& column, const std::string& search) {
    EXPECT_EQ(source, &tableMarker);
    return column.StringValue().find(search) != std::string::npos;
  };
  hooks.TextOccurrences = [](void*, const TExpToken&, const std::string&) { return 2; };
  hooks.LastAutoIncValue = [](void*) -> int64_t { return 41; };
  struct TCaseOf {
    const char* Text;
    bool ColumnSource;  // the source sits on argument 1 rather than the function
    const char* Expected;
  };
  const TCaseOf cases[] = {{"TEXTSEARCH('beta' IN Name)", true, "TRUE"},
                           {"TEXTOCCURS('beta' IN Name)", true, "2"},
                           {"LASTAUTOINC('members')", false, "41"},
                           {"IDENT_CURRENT('members')", false, "41"}};
  for (const TCaseOf& c : cases) {
    // The text alone brings no table, as the first two checks show, so the marker is attached by
    // hand to the finished tree.
    TExpTokenTreePtr t = evaltest::Folded(c.Text);
    (c.ColumnSource ? t->GetArgument(1) : t.get())->SourceTable = &tableMarker;
    // A source without the hook is an error, never a silent false or 0.
    TExpEvalContext context = evaltest::ContextFor(row);
    const exptest::TRaisedError error = exptest::CatchError([&] { EvaluateExpToken(*t, context); });
    EXPECT_TRUE(error.Raised) << c.Text;
    EXPECT_EQ(error.Code, LORNEX_SQLEXEC) << c.Text;
    // The context keeps a pointer, so hooks must outlive the evaluation. The same tree and context
    // are used again here, so the error before must leave both usable.
    context.Hooks = &hooks;
    EvaluateExpToken(*t, context);
    EXPECT_EQ(evaltest::ValueText(*t), c.Expected) << c.Text;
  }
}

TEST(ExpFunctions, InSubQueryRunsThroughTheContextsHook) {
  // This node is built by hand and does not pass through Verified, so its result type and size
  // have to be set here too.
  TExpTokenTreePtr in(new TExpToken);
  in->Kind = tkExtendedOperator;
  in->Code = opInSelect;
  in->Text = "IN";
  in->DataType = dtBoolean;
  in->SetDataSize(2);
  TExpTokenTreePtr value = exptest::Parse("5");
  TExpTokenTreePtr subQuery(new TExpToken);
  subQuery->Kind = tkColumnName;
  int statementMarker = 0;
  subQuery->Query = reinterpret_cast<TDataQuery*>(&statementMarker);
  in->Arguments = {value.release(), subQuery.release()};
  const exptest::TRaisedError error = exptest::CatchError([&] { EvaluateExpToken(*in, TExpEvalContext()); });
  EXPECT_TRUE(error.Raised);
  EXPECT_EQ(error.Code, LORNEX_SQLEXEC);
  TExpEvalHooks hooks;
  bool holds = true;
  // holds is captured by reference, so changing it later changes the answer without a new hook.
  hooks.RunInSubQuery = [&](TDataQuery* query, TExpToken& token) {
    EXPECT_EQ(static_cast<void*>(query), &statementMarker);
    EXPECT_EQ(&token, in.get());
    return holds;
  };
  TExpEvalContext context;
  context.Hooks = &hooks;
  EvaluateExpToken(*in, context);
  EXPECT_EQ(evaltest::ValueText(*in), "TRUE");
  // The hook still answers the plain IN question and the evaluator turns the answer round: false
  // from the hook becomes TRUE.
  in->Code = opNotInSelect;
  holds = false;
  EvaluateExpToken(*in, context);
  EXPECT_EQ(evaltest::ValueText(*in), "TRUE");
}

TEST(ExpFunctions, CustomFunctionGetsAParameterRecord) {
  exptest::TCustomFunctionScope scope;
  TDataEngine* engine = GetDataEngine();
  std::string name;
  std::string firstParam;
  engine->OnCustomFunction = [&](const TCustomFunctionCall& call, std::optional<TByteBuffer>& result) {
    name = call.Name;
    TFieldDescriptor descriptor;
    descriptor.LoadFrom(static_cast<const uint8_t*>(call.Descriptors));
    firstParam = descriptor.Name();
    // The byte at the field's offset says whether there is a value, zero meaning NULL, and the
    // value itself starts one byte later.
    const uint8_t* bytes = call.RecordBuffer + descriptor.Offset() + 1;
    // A two-byte value must pass through int16_t to keep its sign when widened.
    const int32_t value = descriptor.StoredSize() == 2 ? static_cast<int16_t>(ReadUInt16LE(bytes))
                                                       : static_cast<int32_t>(ReadUInt32LE(bytes));
    result = TByteBuffer(4, 0);
    WriteUInt32LE(result->data(), static_cast<uint32_t>(call.RecordBuffer[descriptor.Offset()] ? value * 2 : -1));
  };
  TRow row;
  row.Int("Age", 21);
  EXPECT_EQ(Evaluate("DOUBLEIT(Age)", row), "42");
  EXPECT_EQ(name, "DOUBLEIT");
  EXPECT_EQ(firstParam, "_Age_1");
  EXPECT_EQ(Evaluate("DOUBLEIT(Qty)", row), "-1");  // NULL argument: no value byte
  // An exception from the handler must not reach the caller; the function yields NULL instead.
  engine->OnCustomFunction = [](const TCustomFunctionCall&, std::optional<TByteBuffer>&) {
    throw std::runtime_error("failed");
  };
  EXPECT_EQ(Evaluate("DOUBLEIT(Age)", row), "NULL");
  // Also takes the handler off the engine, so none stays behind when the case ends.
  engine->OnCustomFunction = nullptr;
  EXPECT_EQ(Evaluate("DOUBLEIT(Age)", row), "NULL");
}

TEST(ExpFunctions, AggregatesPassTheRecordsValue) {
  TRow row;
  row.Int("Age", 9);
  EXPECT_EQ(Evaluate("SUM(Age)", row), "9");
  // Name is unset, and the result is that record's NULL, not a count of 0.
  EXPECT_EQ(Evaluate("COUNT(Name)", row), "NULL");
}

}  // namespace
