/*
 * Evaluates comparisons, arithmetic, concatenation, LIKE, IN and BETWEEN against one row and
 * compares the printed result. Most cases are tables handed to Check with a row, while the integer
 * comparisons loop over boundary values and work out the expected answer in C++. Comparisons here
 * give TRUE or FALSE even for NULL operands, whereas arithmetic on NULL gives NULL. The row's
 * fetch counter shows where evaluation stops early.
 */
#include "tableengine/storage/ExpOperators.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tableengine/storage/ExpMathError.h"
#include "tableengine/storage/tests/ExpEvalTestSupport.h"

using evaltest::Check;
using evaltest::Evaluate;
using evaltest::TCase;
using evaltest::TRow;

namespace {

// A row where Name, Age and Qty are NULL unless a case sets them.
TRow NullRow() { return TRow(); }

TEST(ExpOperators, NullRulesOfComparisons) {
  TRow row = NullRow();
  // Only Qty and City get values; Age, Big, Name and Active stay NULL for the whole table.
  row.Int("Qty", 5).Text("City", "Bonn");
  // Two NULLs count as equal, so Age >= Big and Age BETWEEN Big AND Big hold. A NULL number
  // against a real one fails every comparison but <>. A NULL boolean acts as false, which makes
  // NOT Active TRUE.
  const TCase cases[] = {
      {"Age = NULL", "TRUE"},        {"Age <> NULL", "FALSE"},     {"Age = 5", "FALSE"},
      {"Age <> 5", "TRUE"},          {"Age < 5", "FALSE"},         {"Age > 5", "FALSE"},
      {"Age >= 5", "FALSE"},         {"Age <= 5", "FALSE"},        {"Age >= Big", "TRUE"},
      {"Age <= Big", "TRUE"},        {"Age < Big", "FALSE"},       {"Qty = NULL", "FALSE"},
      {"Qty <> NULL", "TRUE"},       {"Age IS NULL", "TRUE"},      {"Qty IS NOT NULL", "TRUE"},
      // A NULL string is empty text for the orderings, NULL for = and <>.
      {"Name < 'A'", "TRUE"},        {"Name = 'A'", "FALSE"},      {"Name >= City", "FALSE"},
      {"Name <= City", "TRUE"},      {"Name = City", "FALSE"},     {"Name <> City", "TRUE"},
      {"NULL IN (1, NULL)", "TRUE"}, {"Age IN (1, 2)", "FALSE"},   {"Age NOT IN (1, 2)", "TRUE"},
      {"5 BETWEEN 1 AND NULL", "FALSE"}, {"Age BETWEEN 1 AND 5", "FALSE"},
      {"Age BETWEEN Big AND Big", "TRUE"}, {"Age NOT BETWEEN 1 AND 5", "TRUE"},
      {"NOT (Age = 1)", "TRUE"},     {"NOT Active", "TRUE"},       {"Active OR Qty = 5", "TRUE"},
      {"Active AND Qty = 5", "FALSE"},
  };
  Check(std::begin(cases), std::end(cases), row);
}

TEST(ExpOperators, ComparisonsByTypePair) {
  TRow row;
  // The blank at the end of Name is significant in the comparisons below. Amount is 2.5 with four
  // implied decimals, and Start is one hour in milliseconds, equal to '01:00'. Code must read as
  // 65535 and not as -1, or Code > Age would fail. Active is set to 7 and still has to equal TRUE.
  row.Text("Name", "Smith ").Int("Age", 40).Int("Qty", -3).Float("Price", 2.5).Bcd("Amount", 25000)
      .Date("Born", "2008-02-01").Timestamp("At", "2008-02-01 00:00").Int("Code", 65535)
      .Int("Big", 40).Int("Start", 3600000).Int("Active", 7);
  const TCase cases[] = {
      {"Name = 'Smith '", "TRUE"},   {"Name = 'Smith'", "FALSE"},  {"Name > 'Smith'", "TRUE"},
      {"Name < 'smith'", "TRUE"},    {"Age = Big", "TRUE"},        {"Qty < Age", "TRUE"},
      {"Code > Age", "TRUE"},        {"Code = 65535", "TRUE"},     {"Price = 2.5", "TRUE"},
      {"Price < Age", "TRUE"},       {"Amount = 2.5", "TRUE"},     {"Amount = Price", "TRUE"},
      {"Amount > 2", "TRUE"},        {"Born = At", "TRUE"},        {"Born < At", "FALSE"},
      {"Born = '2008-02-01'", "TRUE"}, {"Start = '01:00'", "TRUE"}, {"Active = TRUE", "TRUE"},
      {"Big >= 40", "TRUE"},         {"Big > 40", "FALSE"},
  };
  Check(std::begin(cases), std::end(cases), row);
}

TEST(ExpOperators, IntegerComparisonsAcrossTheRange) {
  // The ends of the range catch a compare done by 32-bit subtraction: -2147483648 minus 1 wraps to
  // 2147483647 and would look greater. The expected answers are worked out in 64 bits.
  const std::int64_t values[] = {-2147483647 - 1, -2147483647, -1, 0, 1, 2147483647};
  const std::int64_t constants[] = {-2147483647, -1, 0, 1, 2147483647};
  const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
  for (std::int64_t age : values) {
    TRow row;
    row.Int("Age", age);
    for (std::int64_t constant : constants)
      for (const char* op : ops) {
        const std::string o = op;
        // The last branch of the chain stands for >=, so an operator added to ops needs a branch
        // of its own before it.
        const bool expected = o == "=" ? age == constant : o == "<>" ? age != constant : o == "<" ? age < constant
                            : o == ">" ? age > constant : o == "<=" ? age <= constant : age >= constant;
        const std::string text = "Age " + o + " " + std::to_string(constant);
        EXPECT_EQ(Evaluate(text, row), expected ? "TRUE" : "FALSE") << age << " " << text;
        // Both sides columns of the same value.
        EXPECT_EQ(Evaluate("Age " + o + " Age", row), o == "=" || o == "<=" || o == ">=" ? "TRUE" : "FALSE");
      }
  }
}

TEST(ExpOperators, IntegerInLists) {
  TRow row;
  row.Int("Age", -7).Int("Qty", -7);
  // A NULL in the list neither matches a number nor hides a later match, as (1, NULL, -7) shows,
  // but a NULL column does match it. Mixed types compare by value: -7.0 matches -7, and -6.5 is
  // not rounded to it.
  const TCase cases[] = {
      {"Age IN (-7)", "TRUE"},           {"Age IN (7)", "FALSE"},          {"Age IN (1, 2, -7)", "TRUE"},
      {"Age IN (-7, 1, 2)", "TRUE"},     {"Age IN (1, 2, 3)", "FALSE"},    {"Age NOT IN (1, -7)", "FALSE"},
      {"Age NOT IN (1, 7)", "TRUE"},     {"Age IN (1, Qty)", "TRUE"},      {"Age IN (NULL, 1)", "FALSE"},
      {"Age IN (1, NULL, -7)", "TRUE"},  {"Age IN (-7.0)", "TRUE"},        {"Age IN (-6.5, 2147483647)", "FALSE"},
      {"Age IN (Big)", "FALSE"},         {"Big IN (1, -7)", "FALSE"},      {"Big IN (NULL)", "TRUE"},
  };
  Check(std::begin(cases), std::end(cases), row);
  // Values alike in their low bytes only.
  row.Int("Age", 65541);
  // 65541, 131077 and -65531 all leave 5 in their low 16 bits, so a compare of two bytes would
  // take them for equal.
  const TCase wide[] = {
      {"Age IN (5, 131077)", "FALSE"}, {"Age IN (5, 65541)", "TRUE"}, {"Age NOT IN (-65531, 5)", "TRUE"},
  };
  Check(std::begin(wide), std::end(wide), row);
}

TEST(ExpOperators, Arithmetic) {
  TRow row;
  // Amount is 1.5 with four implied decimals, and Start is a time in milliseconds.
  row.Int("Qty", 30000).Int("Age", 2000000000).Date("Born", "2008-03-01")
      .Timestamp("At", "2008-03-01 06:00").Bcd("Amount", 15000).Int("Big", 7).Int("Start", 1000);
  // Dividing integers keeps the fraction, MOD takes the sign of its left side, and a zero divisor
  // gives NULL. Qty + Qty goes past 16 bits and is widened to 60000, but Age + Age wraps in 32
  // bits: 4000000000 minus 4294967296 is -294967296. Adding to a date counts days, while At - Born
  // is milliseconds, six hours being 21600000.
  const TCase cases[] = {
      {"7 / 2", "3.5"},              {"7 MOD 2", "1"},              {"-7 MOD 2", "-1"},
      {"MOD(7, 2)", "1"},            {"7 / 0", "NULL"},             {"7 MOD 0", "NULL"},
      {"7.0 / 0.0", "NULL"},         {"Big / Qty", "0.000233333333333333"},
      {"Qty + Qty", "60000"},        {"Age + Age", "-294967296"},   {"Big * Big", "49"},
      {"Big MOD 4", "3"},            {"Age - NULL", "NULL"},        {"NULL + 1", "NULL"},
      {"Born + 1", "2008-03-02"},    {"1 + Born", "2008-03-02"},    {"Born - 1", "2008-02-29"},
      {"Born - CAST('2008-02-01' AS DATE)", "29"},  {"At - Born", "21600000"},
      {"Start + 500", "1500"},       {"Start - Start", "0"},
      {"Amount * CAST(2.25 AS DECIMAL(10,2))", "$3.37"}, {"Amount + 1", "$2.5"},
      {"Amount - Amount", "$0"},     {"Amount * 2", "$3"},          {"Amount / 3", "$0.5"},
      {"Amount / 0", "NULL"},        {"3 / Amount", "$2"},          {"Amount + 0.25", "1.75"},
      {"-Amount", "$-1.5"},          {"-Qty", "-30000"},            {"-Big", "-7"},
      {"+Big", "7"},                 {"-(1.5)", "-1.5"},
  };
  Check(std::begin(cases), std::end(cases), row);
}

TEST(ExpOperators, Concatenation) {
  TRow row;
  row.Text("City", "Bonn");
  // Next to text, + joins instead of adding, so NULL + Name is '' although NULL + 1 is NULL.
  const TCase cases[] = {
      {"'a' || Name", "'a'"},        {"Name || Name", "''"},        {"Name + City", "'Bonn'"},
      {"City || '-' || City", "'Bonn-Bonn'"},
      // The literal NULL reads as empty text too.
      {"'a' || NULL", "'a'"},        {"NULL || NULL", "''"},        {"NULL || City", "'Bonn'"},
      {"'a' + NULL", "'a'"},         {"NULL + Name", "''"},         {"NULL || 'a' || NULL", "'a'"},
  };
  Check(std::begin(cases), std::end(cases), row);
}

TEST(ExpOperators, FloatOverflowRaises) {
  // The product, 1e600, is beyond the range of a double. Unlike the 32-bit integer sum, it must
  // raise and not wrap.
  EXPECT_THROW(Evaluate("1e300 * 1e300"), EExpMathError);
}

TEST(ExpOperators, Like) {
  TRow row;
  row.Text("Name", "abc").Text("City", "a%");
  // A percent also matches no characters, so 'abc%%' holds for "abc", while an underscore needs
  // exactly one. ESCAPE makes the percent literal: City, which holds a%, matches and Name does
  // not.
  const TCase cases[] = {
      {"Name LIKE 'a%'", "TRUE"},    {"Name LIKE '%c'", "TRUE"},    {"Name LIKE 'a_c'", "TRUE"},
      {"Name LIKE 'A%'", "FALSE"},   {"Name LIKE '%b%'", "TRUE"},   {"Name LIKE 'ab'", "FALSE"},
      {"Name LIKE 'abc%%'", "TRUE"}, {"Name LIKE '%'", "TRUE"},     {"Name LIKE '_'", "FALSE"},
      {"Name LIKE 'a%b%c'", "TRUE"}, {"Name LIKE 'a%%c'", "TRUE"},  {"Name LIKE '%bc%d'", "FALSE"},
      {"City LIKE 'a\\%' ESCAPE '\\'", "TRUE"}, {"Name LIKE 'a\\%' ESCAPE '\\'", "FALSE"},
      {"Name NOT LIKE 'x%'", "TRUE"},
  };
  Check(std::begin(cases), std::end(cases), row);
  // NULL is LIKE no pattern and NOT LIKE every one.
  EXPECT_EQ(Evaluate("Notes LIKE '%b'", row), "FALSE");
  EXPECT_EQ(Evaluate("Notes NOT LIKE '%b'", row), "TRUE");
  // A pattern such as 'a%' is folded to a prefix compare, while '%b' stays a LIKE node. NULL must
  // give the same answers on both routes.
  EXPECT_EQ(Evaluate("Notes LIKE 'a%'", row), "FALSE");
  EXPECT_EQ(Evaluate("Notes NOT LIKE 'a%'", row), "TRUE");
}

// Texts are UTF-8: "_" takes a whole character, also without a locale.
TEST(ExpOperators, LikeStepsWholeCharacters) {
  TRow row;
  // The accented letter is two bytes, C3 A9. Stepping by bytes would let 'caf__' match and 'caf_'
  // fail.
  row.Text("Name", "caf\xC3\xA9").Text("City", "\xC3\xA9");
  const TCase cases[] = {
      {"Name LIKE 'caf_'", "TRUE"}, {"Name LIKE 'caf__'", "FALSE"}, {"City LIKE '_'", "TRUE"},
      {"City LIKE '__'", "FALSE"},
  };
  Check(std::begin(cases), std::end(cases), row);
}

TEST(ExpOperators, InStopsAtTheFirstMatch) {
  TRow row;
  row.Int("Age", 3);
  EXPECT_EQ(Evaluate("Age IN (1, 2, 3, Qty)", row), "TRUE");
  EXPECT_EQ(row.Fetches, 1);  // Qty never fetched
  EXPECT_EQ(Evaluate("Age NOT IN (1, 2)", row), "TRUE");
  // Both bounds are included, so 3 lies between 3 and 3.
  EXPECT_EQ(Evaluate("Age BETWEEN 3 AND 3", row), "TRUE");
  EXPECT_EQ(Evaluate("NULL BETWEEN NULL AND NULL", row), "TRUE");
  // The unset Name counts as empty text, which sorts before 'A' and so falls below the lower
  // bound.
  EXPECT_EQ(Evaluate("Name BETWEEN 'A' AND 'Z'", row), "FALSE");
}

}  // namespace
