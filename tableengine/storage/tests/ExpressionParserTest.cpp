/*
 * Pins down how filter and SQL expression text becomes a token tree, and which error is raised
 * when it can't. Most tests are tables: each text goes through exptest::Parse, which loads the
 * first token and calls ParseOr, and the result is compared as the prefix text that Shape builds.
 * The parse flags decide which constructs are accepted, so the same text can parse under one set
 * and raise under another. Later tests drive a parser object directly to check positions,
 * sub-query callbacks, custom functions and the engine that receives the errors. After a
 * successful parse the parser rests on the first token it did not use.
 */
#include "tableengine/storage/ExpressionParser.h"

#include <gtest/gtest.h>

#include <vector>

#include "tableengine/storage/ExpSqlServices.h"
#include "tableengine/storage/tests/ExpressionTestSupport.h"

using exptest::CatchError;
using exptest::Parse;
using exptest::Shape;

namespace {

TEST(ExpressionParser, PrecedenceAndAssociativity) {
  struct Case {
    const char* text;
    const char* shape;
  };
  // The nesting of the shape shows the grouping: "a - b - c" must give (- (- a b) c), since
  // grouping from the right would compute a - (b - c). "||" yields the same operator code as "+",
  // and NOT takes in a whole comparison but stops before AND. "1-2" must be read as a subtraction,
  // not as 1 followed by the literal -2.
  const Case cases[] = {
      {"Name = 'Smith' AND Age > 30 OR Active", "(OR (AND (= Name 'Smith') (> Age 30)) Active)"},
      {"a OR b AND c", "(OR a (AND b c))"},
      {"a OR b OR c", "(OR (OR a b) c)"},
      {"NOT a AND b", "(AND (NOT a) b)"},
      {"NOT a = b", "(NOT (= a b))"},
      {"1 + 2 * 3", "(+ 1 (* 2 3))"},
      {"a - b - c", "(- (- a b) c)"},
      {"a / b * c", "(* (/ a b) c)"},
      {"a MOD b + c", "(+ (MOD a b) c)"},
      {"(a + b) * c", "(* (+ a b) c)"},
      {"a || b", "(+ a b)"},
      {"a + b = c * d", "(= (+ a b) (* c d))"},
      {"-a * b", "(* (NEG a) b)"},
      {"1-2", "(- 1 2)"},
  };
  for (const Case& c : cases) {
    TExpTokenTreePtr tree = Parse(c.text);
    EXPECT_EQ(Shape(tree.get()), c.shape) << c.text;
  }
}

TEST(ExpressionParser, ComparisonOperators) {
  struct Case {
    const char* text;
    uint8_t code;
    const char* tokenText;
  };
  // Three spellings share opNotEqual. Text keeps what was written, including the blank in "< >",
  // so code that needs the operator must look at Code and not at Text.
  const Case cases[] = {
      {"a = b", opEqual, "="},          {"a <> b", opNotEqual, "<>"},
      {"a < > b", opNotEqual, "< >"},   {"a >< b", opNotEqual, "><"},
      {"a < b", opLess, "<"},           {"a <= b", opLessOrEqual, "<="},
      {"a > b", opGreater, ">"},        {"a >= b", opGreaterOrEqual, ">="},
  };
  for (const Case& c : cases) {
    TExpTokenTreePtr tree = Parse(c.text);
    EXPECT_EQ(tree->Kind, tkBinaryOperator) << c.text;
    EXPECT_EQ(tree->Code, c.code) << c.text;
    EXPECT_EQ(tree->Text, c.tokenText) << c.text;
    EXPECT_EQ(tree->DataType, dtBoolean) << c.text;
    EXPECT_EQ(Shape(tree->Right), "b") << c.text;
  }
}

TEST(ExpressionParser, StopsAtWhatItCannotUse) {
  TExpressionParser parser(nullptr);
  // Comparisons do not chain. The parser returns the first one and leaves the second "=" as the
  // current token without raising, so a caller that wants the whole text used has to check for
  // ltEnd itself.
  TExpTokenTreePtr tree = Parse("a = b = c", pfPredicates, &parser);
  EXPECT_EQ(Shape(tree.get()), "(= a b)");
  EXPECT_TRUE(parser.TokenKindIs('='));

  // NOT is not repeated either: the second NOT is taken as a column name, and "a" is left over.
  tree = Parse("NOT NOT a", pfPredicates, &parser);
  EXPECT_EQ(Shape(tree.get()), "(NOT NOT)");
  EXPECT_TRUE(parser.TokenIsKeyword("a"));
}

TEST(ExpressionParser, PredicateForms) {
  struct Case {
    const char* text;
    const char* shape;
    const char* tokenText;
  };
  // In these shapes "x" and a number stand for an extended operator and its code, with the tested
  // value as first argument. The negated forms have codes of their own (28 and 35 for LIKE, 33 and
  // 34 for BETWEEN) instead of a NOT token on top. IS NULL has no code: it becomes = or <> with a
  // NULL constant on the right, and only Text still tells it from a written comparison.
  const Case cases[] = {
      {"x LIKE 'a%'", "x28(x 'a%')", "LIKE"},
      {"x LIKE 'a!%' ESCAPE '!'", "x28(x 'a!%' '!')", "LIKE"},
      {"x NOT LIKE 'a%'", "x35(x 'a%')", "NOT LIKE"},
      {"x BETWEEN 1 AND 5", "x33(x 1 5)", "BETWEEN"},
      {"x NOT  BETWEEN 1 AND 5", "x34(x 1 5)", "NOT  BETWEEN"},
      {"x IN (1, 2, 3)", "x29(x 1 2 3)", "IN"},
      {"x NOT IN ('a')", "x36(x 'a')", "NOT IN"},
      {"x IS NULL", "(= x NULL)", "IS NULL"},
      {"x IS NOT NULL", "(<> x NULL)", "IS NOT NULL"},
  };
  for (const Case& c : cases) {
    TExpTokenTreePtr tree = Parse(c.text);
    EXPECT_EQ(Shape(tree.get()), c.shape) << c.text;
    EXPECT_EQ(tree->Text, c.tokenText) << c.text;
    EXPECT_EQ(tree->DataType, dtBoolean) << c.text;
  }
  // BETWEEN binds tighter than the AND that follows it.
  EXPECT_EQ(Shape(Parse("x BETWEEN 1 AND 5 AND y").get()), "(AND x33(x 1 5) y)");
  // The NULL operand is made by the parser and not read as a literal, so it carries no source
  // text.
  EXPECT_TRUE(Parse("x IS NULL")->Right->Text.empty());
}

TEST(ExpressionParser, Literals) {
  // Two quotes with nothing between them give a null constant that still has type dtString, while
  // the word NULL, tested last, gives dtUnknown.
  TExpTokenTreePtr t = Parse("''");
  EXPECT_EQ(t->Kind, tkConstantValue);
  EXPECT_EQ(t->DataType, dtString);
  EXPECT_TRUE(t->IsNull);

  // The doubled quote counts once in the value: four characters and a terminator make a DataSize
  // of 5. Text keeps the literal as written, quotes included.
  t = Parse("'It''s'");
  EXPECT_EQ(t->StringValue(), "It's");
  EXPECT_EQ(t->DataSize, 5);
  EXPECT_EQ(t->Text, "'It''s'");

  // "#" and a number give the character with that code, as a string of one character plus
  // terminator.
  t = Parse("#65");
  EXPECT_EQ(t->StringValue(), "A");
  EXPECT_EQ(t->DataSize, 2);

  t = Parse("2147483647");
  EXPECT_EQ(t->DataType, dtInteger);
  EXPECT_EQ(t->DataSize, 4);
  EXPECT_EQ(static_cast<int32_t>(ReadUInt32LE(t->Value)), 2147483647);

  // One above the largest 32-bit value moves the literal to eight bytes. The twenty digits of the
  // next case do not fit 64 bits either, so it falls back to a float, which holds the value only
  // approximately in general.
  t = Parse("2147483648");
  EXPECT_EQ(t->DataType, dtLargeInt);
  EXPECT_EQ(t->DataSize, 8);
  EXPECT_EQ(static_cast<int64_t>(ReadUInt64LE(t->Value)), 2147483648LL);

  t = Parse("99999999999999999999");
  EXPECT_EQ(t->DataType, dtFloat);
  EXPECT_DOUBLE_EQ(ReadDoubleLE(t->Value), 1e20);

  for (const char* text : {"1.5E3", "1500.0", "15e+2", ".15E4"}) {
    t = Parse(text);
    EXPECT_EQ(t->DataType, dtFloat) << text;
    EXPECT_DOUBLE_EQ(ReadDoubleLE(t->Value), 1500.0) << text;
  }

  // Booleans are stored as a 16-bit 1 or 0, so they have to be read back with ReadUInt16LE.
  t = Parse("TRUE");
  EXPECT_EQ(t->DataType, dtBoolean);
  EXPECT_EQ(ReadUInt16LE(t->Value), 1);
  t = Parse("false");
  EXPECT_EQ(ReadUInt16LE(t->Value), 0);
  t = Parse("NULL");
  EXPECT_TRUE(t->IsNull);
  EXPECT_EQ(t->DataType, dtUnknown);
}

TEST(ExpressionParser, Names) {
  // Brackets and double quotes both delimit names. Blanks inside the name are kept, even two in a
  // row, while the next case shows that those at its ends are cut off.
  TExpTokenTreePtr t = Parse("[First Name] = \"Last  Name\"");
  EXPECT_EQ(t->Left->ColumnName, "First Name");
  EXPECT_EQ(t->Left->Text, "[First Name]");
  EXPECT_EQ(t->Right->ColumnName, "Last  Name");

  t = Parse("[ padded ]");
  EXPECT_EQ(t->ColumnName, "padded");

  // A table given as a file path is reduced to its bare name: the folder and the extension go, so
  // the qualifier is "members". Text still has the full path.
  t = Parse("[c:\\data\\members.DAT].Name", pfQualifiedNames);
  EXPECT_EQ(t->Qualifier, "members");
  EXPECT_EQ(t->ColumnName, "Name");
  EXPECT_EQ(t->Text, "[c:\\data\\members.DAT].Name");

  t = Parse("T.*", pfQualifiedNames | pfStar);
  EXPECT_EQ(t->ColumnName, "*");

  // The star reaches the tree as an ordinary column name token, so code that walks the arguments
  // must expect a column called "*".
  t = Parse("COUNT(*)", pfAggregates);
  EXPECT_EQ(t->Code, fnCount);
  EXPECT_EQ(t->Arguments.at(0)->ColumnName, "*");
}

TEST(ExpressionParser, Functions) {
  struct Case {
    const char* text;
    const char* shape;
  };
  // "f" and a number stand for a function and its code. Keyword and comma separators lead to the
  // same tree, so later stages need not know which was used. LTRIM and ALLTRIM are rewritten as
  // TRIM with an explicit ' ' as first argument. A CASE holds two lists, conditions in f107 and
  // results in f108, matched by index; the results have one entry more for ELSE, filled with NULL
  // when ELSE is left out.
  const Case cases[] = {
      {"UPPER(a)", "f31(a)"},
      {"LCASE(a)", "f32(a)"},
      {"SUBSTRING(a FROM 2 FOR 3)", "f38(a 2 3)"},
      {"SUBSTRING(a, 2)", "f38(a 2)"},
      {"REPLACE('x' WITH 'y' IN a)", "f39('x' 'y' a)"},
      {"POSITION('x', a)", "f40('x' a)"},
      {"TRIM(LEADING '0' FROM a)", "f42('0' a)"},
      {"TRIM(BOTH ' ', a)", "f44(' ' a)"},
      {"LTRIM(a)", "f42(' ' a)"},
      {"ALLTRIM(a)", "f44(' ' a)"},
      {"EXTRACT(MONTH FROM d)", "f52(d)"},
      {"EXTRACT(msecond, d)", "f60(d)"},
      {"LEFT(a FOR 2)", "f46(a 2)"},
      {"CONCAT(a WITH b)", "f49(a b)"},
      {"ROUND(a TO 2)", "f71(a 2)"},
      {"ROUND(a)", "f71(a)"},
      {"MOD(a, 3)", "f72(a 3)"},
      {"POWER(a TO 2)", "f86(a 2)"},
      {"PI", "f85()"},
      {"PI()", "f85()"},
      {"RAND(RANGE 10)", "f88(10)"},
      {"RAND", "f88()"},
      {"IF(a = 1 THEN 'x' ELSE 'y')", "f67((= a 1) 'x' 'y')"},
      {"IFNULL(a, 0, 1)", "f69(a 0 1)"},
      {"NULLIF(a, 0)", "f105(a 0)"},
      {"COALESCE(a, b, 0)", "f68(a b 0)"},
      {"TEXTSEARCH('x' IN Notes)", "f94('x' Notes)"},
      {"LASTAUTOINC('members')", "f96('members')"},
      {"CURRENT_DATE", "f99()"},
      {"CURRENT_TIMESTAMP()", "f101()"},
      {"CASE WHEN a THEN 1 ELSE 2 END", "f106(f107(a) f108(1 2))"},
      {"CASE x WHEN 1 THEN 'a' END", "f106(f107((= x 1)) f108('a' NULL))"},
  };
  for (const Case& c : cases) {
    TExpTokenTreePtr tree = Parse(c.text);
    EXPECT_EQ(Shape(tree.get()), c.shape) << c.text;
  }
  // The result type of these functions does not depend on the argument, so the parser can set it
  // while "a" is still an unresolved name.
  TExpTokenTreePtr t = Parse("LENGTH(a)");
  EXPECT_EQ(t->DataType, dtInteger);
  EXPECT_EQ(t->DataSize, 4);
  t = Parse("CEIL(a)");
  EXPECT_EQ(t->DataType, dtLargeInt);
  t = Parse("CURRENT_GUID");
  EXPECT_EQ(t->DataType, dtString);
  EXPECT_EQ(t->DataSize, 39);
  // The selector of a simple CASE is copied into every WHEN comparison.
  t = Parse("CASE x + 1 WHEN 1 THEN 'a' WHEN 2 THEN 'b' END");
  EXPECT_EQ(Shape(t.get()), "f106(f107((= (+ x 1) 1) (= (+ x 1) 2)) f108('a' 'b' NULL))");
  // Equal shapes are not enough here: the two comparisons must hold separate selector nodes. With
  // a shared one, the tree would reach the same node by two paths, and freeing or rewriting it
  // through one would damage the other.
  EXPECT_NE(t->Arguments[0]->Arguments[0]->Left, t->Arguments[0]->Arguments[1]->Left);
}

TEST(ExpressionParser, CastTypes) {
  struct Case {
    const char* text;
    uint8_t type;
    uint8_t subType;
    const char* shape;
  };
  // The target type is stored in the CAST token's own DataType and SubType, while length,
  // precision and scale follow the value as constant arguments: DECIMAL(10, 2) gives "a 10 2". A
  // type written without them adds no arguments, so readers must check the count first. INT
  // IDENTITY and AUTOINC end up identical.
  const Case cases[] = {
      {"CAST(a AS VARCHAR(20))", dtString, 0, "f50(a 20)"},
      {"CAST(a AS CHAR(5))", dtString, stFixedChar, "f50(a 5)"},
      {"CAST(a AS WIDECHAR(5))", dtString, stWideChar, "f50(a 5)"},
      {"CAST(a AS GUID)", dtString, stGuid, "f50(a)"},
      {"CAST(a AS INTEGER)", dtInteger, 0, "f50(a)"},
      {"CAST(a AS INT IDENTITY)", dtInteger, stAutoInc, "f50(a)"},
      {"CAST(a AS AUTOINC)", dtInteger, stAutoInc, "f50(a)"},
      {"CAST(a AS DECIMAL(10, 2))", dtBCD, 0, "f50(a 10 2)"},
      {"CAST(a AS NUMERIC)", dtBCD, 0, "f50(a)"},
      {"CAST(a AS MONEY)", dtFloat, stCurrency, "f50(a)"},
      {"CAST(a AS VARBINARY(8))", dtVarBytes, 0, "f50(a 8)"},
      {"CAST(a AS DATE)", dtDate, 0, "f50(a)"},
      {"CAST(a AS timestamp)", dtTimestamp, 0, "f50(a)"},
      {"CAST(a AS BIT)", dtBoolean, 0, "f50(a)"},
      {"CAST(a AS MEMO)", dtBlob, stMemo, "f50(a)"},
      {"CAST(a AS GRAPHIC)", dtBlob, stGraphic, "f50(a)"},
      {"CAST(a, LARGEINT)", dtLargeInt, 0, "f50(a)"},
  };
  for (const Case& c : cases) {
    TExpTokenTreePtr tree = Parse(c.text);
    EXPECT_EQ(tree->DataType, c.type) << c.text;
    EXPECT_EQ(tree->SubType, c.subType) << c.text;
    EXPECT_EQ(Shape(tree.get()), c.shape) << c.text;
  }
  TExpressionParser parser(nullptr);
  parser.SetText("FOO");
  parser.NextToken();
  TExpToken token;
  // An unknown type name is answered with false and stays the current token, which lets the caller
  // word its own error around it.
  EXPECT_FALSE(parser.ParseDataType(&token, 0, true));
  EXPECT_TRUE(parser.TokenIsKeyword("FOO"));
}

TEST(ExpressionParser, ErrorMessages) {
  struct Case {
    const char* text;
    TParseFlags flags;
    const char* message;
    int line;
    int column;
  };
  // Messages are compared exactly, so the double blank after "found" matters. An "Expected" error
  // points at the start of the offending token; a "Missing" error points just past the end of the
  // text, so "(a = 1", six characters long, reports column 7. A string may not run over a line
  // break: the one in "Name = 'abc\nx'" is reported as 'abc at its opening quote. LIKE is refused
  // with flags 0, and a sub-query is refused despite pfSubQueries because Parse's own parser has
  // no SQL services.
  const Case cases[] = {
      {"+ -1", pfPredicates, "Expected expression but instead found - in filter expression", 1, 3},
      {"x LIKE 'a%'", 0, "Invalid expression LIKE found  in filter expression", 1, 3},
      {"T.Name = 1", pfPredicates, "Invalid expression T. found  in filter expression", 1, 1},
      {"#256", pfPredicates,
       "Expected character constant but instead found #256 in filter expression", 1, 1},
      {"#", pfPredicates, "Expected character constant but instead found # in filter expression", 1,
       1},
      {"1.2.3", pfPredicates,
       "Expected numeric expression but instead found 1.2.3 in filter expression", 1, 1},
      {"1E", pfPredicates, "Expected numeric expression but instead found 1E in filter expression",
       1, 1},
      {"Name = 'abc\nx'", pfPredicates,
       "Expected ' but instead found 'abc in filter expression", 1, 8},
      {"Name = 'abc", pfPredicates, "Expected ' but instead found 'abc in filter expression", 1, 8},
      {"[abc", pfPredicates, "Expected ] but instead found [abc in filter expression", 1, 1},
      {"a /* never closed", pfPredicates, "Missing / in filter expression", 1, 18},
      {"a = ", pfPredicates, "Missing expression in filter expression", 1, 5},
      {"(a = 1", pfPredicates, "Missing ) in filter expression", 1, 7},
      {"a IN (1, 2", pfPredicates, "Missing ) in filter expression", 1, 11},
      {"a BETWEEN 1", pfPredicates, "Missing AND in filter expression", 1, 12},
      {"(a = 1 b", pfPredicates, "Expected ) but instead found b in filter expression", 1, 8},
      {"x IS 1", pfPredicates, "Expected NULL or NOT but instead found 1 in filter expression", 1,
       6},
      {"x IS NOT 1", pfPredicates, "Expected NULL but instead found 1 in filter expression", 1, 10},
      {"x NOT 1", pfPredicates, "Expected expression but instead found 1 in filter expression", 1,
       7},
      {"x BETWEEN 1 OR 2", pfPredicates, "Expected AND but instead found OR in filter expression",
       1, 13},
      {"LEFT(a 2)", pfPredicates, "Expected FOR or , but instead found 2 in filter expression", 1,
       8},
      {"CAST(a AS FOO)", pfPredicates,
       "Expected SQL data type but instead found FOO in filter expression", 1, 11},
      {"TRIM(ALL ' ' FROM a)", pfPredicates,
       "Expected LEADING, TRAILING, or BOTH but instead found ALL in filter expression", 1, 6},
      {"EXTRACT(CENTURY FROM d)", pfPredicates,
       "Expected YEAR, MONTH, WEEK, DAY, DAYOFWEEK, DAYOFYEAR, HOUR, MINUTE, SECOND, or MSECOND "
       "but instead found CENTURY in filter expression",
       1, 9},
      {"NULLIF(a 1)", pfPredicates, "Expected , but instead found 1 in filter expression", 1, 10},
      {"CASE WHEN a THEN 1", pfPredicates, "Missing END in filter expression", 1, 19},
      {"CASE a THEN 1 END", pfPredicates, "Expected WHEN but instead found THEN in filter expression",
       1, 8},
      {"SUM(a)", pfPredicates, "Invalid expression SUM found  in filter expression", 1, 1},
      {"UPPER a", pfPredicates, "Expected ( but instead found a in filter expression", 1, 7},
      {"a = ?", pfPredicates, "Invalid expression ? found  in filter expression", 1, 5},
      {"*", pfPredicates, "Invalid expression * found  in filter expression", 1, 1},
      {"a |x", pfPredicates, "Expected | but instead found x in filter expression", 1, 4},
      {"a AND\n  b = #300", pfPredicates,
       "Expected character constant but instead found #300 in filter expression", 2, 7},
      {"x IN (SELECT a FROM t)", pfPredicates | pfSubQueries,
       "Invalid expression SELECT found  in filter expression", 1, 7},
  };
  for (const Case& c : cases) {
    exptest::TRaisedError error = CatchError([&] { Parse(c.text, c.flags); });
    // Stops at the first text that parses without an error, as there would be no message or
    // position to compare.
    ASSERT_TRUE(error.Raised) << c.text;
    EXPECT_EQ(error.Message, c.message) << c.text;
    EXPECT_EQ(error.Line, c.line) << c.text;
    EXPECT_EQ(error.Column, c.column) << c.text;
  }
}

TEST(ExpressionParser, PositionsAndComments) {
  TExpressionParser parser(nullptr);
  parser.SetText("a -- first line\r\n  /* two\nlines */ = 'x'", 3, 10);
  parser.NextToken();
  TExpTokenTreePtr tree = parser.ParseOr(pfPredicates);
  EXPECT_EQ(Shape(tree.get()), "(= a 'x')");
  EXPECT_EQ(tree->Left->Line, 3);
  EXPECT_EQ(tree->Left->Column, 10);
  EXPECT_EQ(tree->Line, 5);
  EXPECT_EQ(tree->Column, 10);
  EXPECT_EQ(tree->Right->Column, 12);
  EXPECT_TRUE(parser.TokenKindIs(ltEnd));
}

TEST(ExpressionParser, TokenTexts) {
  TExpressionParser parser(nullptr);
  parser.SetText("'a''b' [x\"\"y] \"p''q\" abc");
  EXPECT_EQ(parser.NextToken(), ltString);
  EXPECT_EQ(parser.GetTokenText(), "a'b");
  EXPECT_EQ(parser.GetTokenRawText(), "'a''b'");
  // Doubled quotes collapse to one even where the other kind, or a bracket, delimits the token:
  // [x""y] gives x"y, and "p''q" gives p'q. GetTokenRawText is the call that returns the token
  // unchanged.
  EXPECT_EQ(parser.NextToken(), ltBracketedName);
  EXPECT_EQ(parser.GetTokenText(), "x\"y");
  EXPECT_EQ(parser.NextToken(), ltQuotedName);
  EXPECT_EQ(parser.GetTokenText(), "p'q");
  EXPECT_EQ(parser.NextToken(), ltIdentifier);
  EXPECT_TRUE(parser.TokenIsName());
  EXPECT_EQ(parser.NextToken(), ltEnd);
  EXPECT_EQ(parser.GetText(), "'a''b' [x\"\"y] \"p''q\" abc");
}

// The SQL layer's side of sub-queries and parameters, as a statement would
// provide it: sub-queries are owned here, their SELECT read up to ")".
class TRecordingServices : public TExpSqlServices {
public:
  // Borrowed pointers: the tokens belong to the parsed tree and are valid only as long as it
  // lives.
  std::vector<TExpToken*> Parameters;
  // Each int exists only for its address, which serves as the identity of a sub-query. Holding
  // them through unique_ptr keeps those addresses stable when the vector grows.
  std::vector<std::unique_ptr<int>> SubQueries;
  // Copy of parser.Statement taken during the callback, since the parser puts the outer statement
  // back before a test could look.
  TDataQuery* StatementWhileParsing = nullptr;
  bool FailParse = false;

  void AddParameter(TExpToken* token) override { Parameters.push_back(token); }
  // The returned pointer is an int's address under another type, so it may be compared but never
  // dereferenced.
  TDataQuery* CreateSubQuery(TDataQuery*) override {
    SubQueries.push_back(std::make_unique<int>(0));
    return reinterpret_cast<TDataQuery*>(SubQueries.back().get());
  }
  std::string ParseSubQuery(TDataQuery*, TDataQuery*, TExpressionParser& parser) override {
    StatementWhileParsing = parser.Statement;
    // Marks the current token, SELECT, as the start of what GetStatementText returns at the end.
    parser.MarkStatementStart();
    // Stops on ")" without consuming it, because the caller still has to see it to close the IN
    // list. The check for ltEnd keeps an unclosed sub-query from looping forever.
    while (!parser.TokenKindIs(')') && !parser.TokenKindIs(ltEnd)) {
      // Raises on the first token, while the parser's Statement is still the sub-query.
      if (FailParse) parser.RaiseExpected("FROM");
      parser.NextToken();
    }
    return parser.GetStatementText();
  }
  void* AddSourceTable(TDataQuery*, const std::string&) override { return nullptr; }
};

TEST(ExpressionParser, SubQueriesAndParameters) {
  TRecordingServices services;
  TExpressionParser parser(nullptr, &services);
  int parentStatement = 0;
  TDataQuery* parent = reinterpret_cast<TDataQuery*>(&parentStatement);
  parser.Statement = parent;
  TExpTokenTreePtr tree =
      Parse("a = ? AND x NOT IN (SELECT id FROM t) AND b > ?", 60, &parser);
  ASSERT_EQ(services.Parameters.size(), 2u);
  // The tree is AND(AND(a = ?, x NOT IN ...), b > ?), so this path leads to the first "?". The
  // services must have received that very node and not a copy, or a value bound later would miss
  // the tree.
  EXPECT_EQ(services.Parameters[0], tree->Left->Left->Right);
  EXPECT_TRUE(services.Parameters[1]->IsNull);
  const TExpToken* in = tree->Left->Right;
  EXPECT_EQ(in->Code, opNotInSelect);
  ASSERT_EQ(in->Arguments.size(), 2u);
  EXPECT_EQ(in->Arguments[1]->Kind, tkColumnName);
  // The sub-query travels as a column name token: Text has the SELECT without its parentheses, and
  // Query has the pointer that CreateSubQuery returned.
  EXPECT_EQ(in->Arguments[1]->Text, "SELECT id FROM t");
  ASSERT_EQ(services.SubQueries.size(), 1u);
  EXPECT_EQ(in->Arguments[1]->Query, reinterpret_cast<TDataQuery*>(services.SubQueries[0].get()));
  // During the callback the parser's Statement is the sub-query; afterwards it is the parent
  // again, and the IN token itself belongs to the parent.
  EXPECT_EQ(services.StatementWhileParsing, in->Arguments[1]->Query);
  EXPECT_EQ(parser.Statement, parent);
  EXPECT_EQ(in->Query, parent);

  services.FailParse = true;
  EXPECT_TRUE(CatchError([&] { Parse("x IN (SELECT id)", 60, &parser); }).Raised);
  // The parent is put back on the error path too. Otherwise the next expression parsed with this
  // parser would be attached to the failed sub-query.
  EXPECT_EQ(parser.Statement, parent);
}

}  // namespace

namespace {

TEST(ExpressionParser, CustomFunctions) {
  // Registers the function with the process's engine, which the parsers here use because none is
  // set on them. It has to outlive the parsing.
  exptest::TCustomFunctionScope scope;
  TExpTokenTreePtr tree = Parse("DoubleIt(Age + 1) = 4");
  EXPECT_EQ(Shape(tree.get()), "(= f98((+ Age 1)) 4)");
  EXPECT_EQ(tree->Left->Text, "DoubleIt");
  // Type and size come from the registered definition, so they are known before Age has been
  // resolved.
  EXPECT_EQ(tree->Left->DataType, dtInteger);
  EXPECT_EQ(tree->Left->DataSize, 4);
  // The registered name wins over a column of that name, and needs "(".
  exptest::TRaisedError error = CatchError([] { Parse("DOUBLEIT = 1"); });
  EXPECT_EQ(error.Message, "Expected ( but instead found = in filter expression");
  error = CatchError([] { Parse("DOUBLEIT(1, 2)"); });
  // The definition lists one argument, so after it the parser accepts nothing but ")".
  EXPECT_EQ(error.Message, "Expected ) but instead found , in filter expression");
  // A call of an unregistered name is reported as such.
  error = CatchError([] { Parse("TripleIt(Age) = 3"); });
  EXPECT_EQ(error.Message, "Unknown function TripleIt in filter expression");
  // The position is that of the function's name, not of the parenthesis that made it a call.
  EXPECT_EQ(error.Column, 1);
}

// A parser given an engine knows that engine's custom functions and raises
// its errors through it, whatever engine the process has installed.
TEST(ExpressionParser, CustomFunctionsAndErrorsBelongToTheParsersEngine) {
  TDataEngine own;
  own.Activate("own.lck");
  // Declared after own so that it is destroyed first, while the engine whose functions it frees
  // still exists.
  exptest::TCustomFunctionScope scope(&own);
  TExpressionParser parser(nullptr);
  parser.Engine = &own;
  EXPECT_EQ(Shape(Parse("DoubleIt(2) = 4", pfPredicates, &parser).get()), "(= f98(2) 4)");
  // No engine is set on this parser, so the name is unknown as a function and is read as a plain
  // column.
  EXPECT_EQ(Shape(Parse("DoubleIt = 4").get()), "(= DoubleIt 4)") << "the process's engine has no such function";
  // The process's engine holds an error of its own first, whatever ran before.
  CatchError([] { Parse("Age >"); });
  // Remembered so that the last check can tell whether the coming error overwrote it; comparing
  // against an empty record would prove less.
  const std::string processError = GetDataEngine()->ErrorRecord().MessageText;
  ASSERT_NE(processError.find("Missing expression"), std::string::npos) << processError;
  // The error is both thrown to the caller and recorded in the parser's own engine.
  const exptest::TRaisedError error = CatchError([&] { Parse("DoubleIt(1, 2)", pfPredicates, &parser); });
  EXPECT_EQ(error.Code, 10051);
  EXPECT_EQ(own.ErrorRecord().Code, 10051);
  EXPECT_NE(own.ErrorRecord().MessageText.find("Expected ) but instead found ,"), std::string::npos);
  EXPECT_EQ(GetDataEngine()->ErrorRecord().MessageText, processError) << "the error went to the parser's engine";
}

}  // namespace

namespace {

TEST(ExpressionParser, ErrorsCarryTheCallersCodeAndNames) {
  TExpressionParser parser(nullptr);
  // These fields have to be set before parsing, as the text is put together when the error is
  // raised. The code and table name appear in it, while the database name does not. "Age >" has
  // five characters, so the missing operand is reported at column 6.
  parser.ErrorCode = 10051;
  parser.TableName = "members";
  parser.DatabaseName = "lists";
  parser.Description = "filter expression";
  parser.SetText("Age >");
  parser.NextToken();
  exptest::TRaisedError error = CatchError([&] { parser.ParseOr(pfPredicates); });
  EXPECT_EQ(error.Code, 10051);
  EXPECT_EQ(error.Text,
            "LORNEX Engine Error # 10051 Filter error for the table 'members' - Missing expression "
            "in filter expression at line 1, column 6");
}

}  // namespace

namespace {

TEST(ExpressionParser, RefusesNestingDeeperThanAThousandLevels) {
  // Parentheses leave no tokens of their own, so the result of 999 pairs is simply the constant 1.
  std::string deep = std::string(999, '(') + "1" + std::string(999, ')');
  EXPECT_EQ(Parse(deep)->DataType, dtInteger);
  std::string tooDeep = std::string(5000, '(') + "1" + std::string(5000, ')');
  exptest::TRaisedError error = CatchError([&] { Parse(tooDeep); });
  EXPECT_EQ(error.Message, "Invalid expression ( found  in filter expression");
  // Refused at the 1001st "(" as it opens, long before all 5000 are read. The limit bounds how
  // deep the parser calls itself, which would otherwise grow with the input until the stack ran
  // out.
  EXPECT_EQ(error.Column, 1001);
}

}  // namespace
