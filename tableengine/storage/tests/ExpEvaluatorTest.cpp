/*
 * Checks how filter text is folded into an evaluation tree and what that tree yields for a single
 * row. Most cases send text through Folded, Verified or Evaluate, then look at node fields such as
 * Kind and LikePrefixLength, or at the result printed as text. A TRow supplies the column values
 * and counts fetches, so a case can tell whether a column was read at all. The later cases work on
 * the tree itself: its text form, equality, searches and reordering in place.
 */
#include "tableengine/storage/ExpEvaluator.h"

#include <gtest/gtest.h>

#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/tests/ExpEvalTestSupport.h"

using evaltest::ContextFor;
using evaltest::Evaluate;
using evaltest::Folded;
using evaltest::TRow;
using evaltest::Verified;

namespace {

// An empty name leaves the column unset, so it reads as NULL. The two flags keep the order Folded
// takes them in, so a case-insensitive call has to pass noPartial as well.
std::string Matches(const std::string& filter, const std::string& name, bool noPartial = false,
                    bool caseInsensitive = false) {
  TRow row;
  if (!name.empty()) row.Text("Name", name);
  return Evaluate(filter, row, noPartial, caseInsensitive);
}

TEST(ExpEvaluator, PartialCompareOfTrailingStars) {
  TExpTokenTreePtr t = Folded("Name = 'Smi*'");
  EXPECT_EQ(t->Kind, tkCompareOperator);
  // The length counts "Smi" without the star. "Smith" is therefore compared on its first three
  // characters, and "Sm" is too short to match.
  EXPECT_EQ(t->LikePrefixLength, 3u);
  EXPECT_EQ(Matches("Name = 'Smi*'", "Smith"), "TRUE");
  EXPECT_EQ(Matches("Name = 'Smi*'", "Smi"), "TRUE");
  EXPECT_EQ(Matches("Name = 'Smi*'", "Sm"), "FALSE");
  EXPECT_EQ(Matches("Name <> 'Smi*'", "Smith"), "FALSE");
  // Without partial compares the star is a character of its own.
  EXPECT_EQ(Folded("Name = 'Smi*'", true)->LikePrefixLength, 0u);
  EXPECT_EQ(Matches("Name = 'Smi*'", "Smith", true), "FALSE");
  EXPECT_EQ(Matches("Name = 'Smi*'", "Smi*", true), "TRUE");
  // A star inside the text is no wildcard.
  EXPECT_EQ(Folded("Name = 'S*th'")->Kind, tkBinaryOperator);
  EXPECT_EQ(Matches("Name = 'S*th'", "Smith"), "FALSE");
}

TEST(ExpEvaluator, StarAloneMatchesEveryRecord) {
  EXPECT_EQ(Matches("Name = '*'", "Smith"), "TRUE");
  // A NULL name matches the lone star too, and <> is the exact opposite for both rows.
  EXPECT_EQ(Matches("Name = '*'", ""), "TRUE");
  EXPECT_EQ(Matches("Name <> '*'", "Smith"), "FALSE");
  EXPECT_EQ(Matches("Name <> '*'", ""), "FALSE");
}

TEST(ExpEvaluator, CaseInsensitiveOption) {
  TExpTokenTreePtr t = Folded("Name = 'smith'", false, true);
  EXPECT_EQ(t->Kind, tkCompareOperator);
  EXPECT_TRUE(t->CaseInsensitive);
  // Case-insensitive equality shares its node kind with the prefix compare, so Kind alone does not
  // tell them apart. Length 0 means the whole text must match, which is why SMITHS fails below.
  EXPECT_EQ(t->LikePrefixLength, 0u);
  EXPECT_EQ(Matches("Name = 'smith'", "SMITH", false, true), "TRUE");
  EXPECT_EQ(Matches("Name = 'smith'", "SMITHS", false, true), "FALSE");
  EXPECT_EQ(Matches("Name = 'smith'", "SMITH"), "FALSE");
  // The same case function on both sides sets the flag without the option. With UPPER against
  // LOWER it must stay off: an upper-cased name can't equal 'x', and ignoring case would make it
  // match.
  EXPECT_TRUE(Folded("UPPER(Name) = UPPER('x')")->CaseInsensitive);
  EXPECT_FALSE(Folded("UPPER(Name) = LOWER('x')")->CaseInsensitive);
}

TEST(ExpEvaluator, LikeWithTrailingPercentFoldsToAPrefix) {
  struct TCase {
    const char* Text;
    uint8_t Kind;
    // Characters before the trailing percents, with an escaped percent counted as one character.
    // An underscore or a leading percent keeps the general LIKE node, and '%' alone becomes a
    // plain binary operator.
    uint32_t Prefix;
  } cases[] = {
      {"Name LIKE 'ab%'", tkCompareOperator, 2},
      {"Name LIKE 'ab%%'", tkCompareOperator, 2},
      {"Name LIKE 'a_%'", tkExtendedOperator, 0},
      {"Name LIKE '%b'", tkExtendedOperator, 0},
      {"Name LIKE 'a\\%%' ESCAPE '\\'", tkCompareOperator, 2},
      {"Name LIKE '%'", tkBinaryOperator, 0},
  };
  for (const TCase& c : cases) {
    TExpTokenTreePtr t = Folded(c.Text);
    EXPECT_EQ(t->Kind, c.Kind) << c.Text;
    EXPECT_EQ(t->LikePrefixLength, c.Prefix) << c.Text;
  }
  // The folded constant has lost the escape character but kept the percent it protected, so its
  // two characters agree with the prefix length 2 in the table.
  EXPECT_EQ(Folded("Name LIKE 'a\\%%' ESCAPE '\\'")->Right->StringValue(), "a%");
  EXPECT_EQ(Matches("Name LIKE 'a\\%%' ESCAPE '\\'", "a%bc"), "TRUE");
  EXPECT_EQ(Matches("Name LIKE 'a\\%%' ESCAPE '\\'", "abc"), "FALSE");
  EXPECT_EQ(Matches("Name NOT LIKE 'ab%'", "abc"), "FALSE");
  EXPECT_EQ(Matches("Name LIKE 'ab%'", "abc"), "TRUE");
}

TEST(ExpEvaluator, ConstantSubtreesBecomeConstants) {
  TExpTokenTreePtr t = Folded("-5 < Qty");
  ASSERT_EQ(t->Left->Kind, tkConstantValue);
  // The reader returns an unsigned number, so the cast is needed to get the sign back: -5 is
  // stored as 65531.
  EXPECT_EQ(static_cast<int16_t>(ReadUInt16LE(t->Left->Value)), -5);
  t = Folded("NOT (1 = 2)");
  EXPECT_EQ(t->Kind, tkConstantValue);
  EXPECT_EQ(evaltest::ValueText(*t), "TRUE");
  t = Folded("Qty = 70000");
  ASSERT_EQ(t->Right->Kind, tkConstantValue);
  // 70000 does not fit the column's 16 bits. The constant is held at the limit, 32767, and
  // ValueAltered records that it no longer equals the number written in the text.
  EXPECT_EQ(t->Right->DataType, dtSmallInt);
  EXPECT_EQ(ReadUInt16LE(t->Right->Value), 32767);
  EXPECT_TRUE(t->Right->ValueAltered);
  t = Folded("Age + (2 * 3) > 1");
  EXPECT_EQ(t->Left->Right->Kind, tkConstantValue);
  EXPECT_EQ(evaltest::ValueText(*t->Left->Right), "6");
  // Folding copies: the source tree is left as it was.
  TExpTokenTreePtr source = Verified("Age + (2 * 3) > 1");
  TExpTokenTreePtr copy(FoldConstantExpressions(source.get(), ContextFor(TRow()), false, false));
  EXPECT_EQ(source->Left->Right->Kind, tkBinaryOperator);
  // CASE keeps its lists when no WHEN refers to a column.
  EXPECT_EQ(Evaluate("CASE WHEN 1 = 1 THEN 'a' ELSE 'b' END"), "'a'");
}

TEST(ExpEvaluator, OrDoesNotEvaluateItsRightWhenTheLeftHolds) {
  TRow row;
  row.Int("Age", 5);
  EXPECT_EQ(Evaluate("Age = 5 OR Qty = 1 OR Name = 'x'", row), "TRUE");
  EXPECT_EQ(row.Fetches, 1);
  // The counter adds up over evaluations on the same row, so it must be reset before the next
  // exact count.
  row.Fetches = 0;
  EXPECT_EQ(Evaluate("Age = 6 AND Qty = 1", row), "FALSE");
  EXPECT_EQ(row.Fetches, 1);
}

TEST(ExpEvaluator, ColumnWithoutCallbackRaises) {
  TExpTokenTreePtr t = Verified("Age = 1");
  // A default context has no means to fetch a column, so reading Age must raise. Only a fragment
  // of the message is searched for; the text around it is free to change.
  exptest::TRaisedError error = exptest::CatchError([&] { EvaluateExpToken(*t, TExpEvalContext()); });
  EXPECT_TRUE(error.Raised);
  EXPECT_EQ(error.Code, 11949);
  EXPECT_NE(error.Message.find("Internal error: Column \"Age\" specified illegally"), std::string::npos);
}

TEST(ExpEvaluator, HasOnlyTrailingWildcards) {
  struct TCase {
    const char* Pattern;
    char Escape;
    bool Expected;
  } cases[] = {
      {"", 0, false},      {"*", 0, true},       {"**", 0, true},     {"ab*", 0, true},
      {"a*b", 0, false},   {"a*b*", 0, false},   {"ab", 0, false},    {"a\\*", '\\', false},
      {"a\\**", '\\', true}, {"*a*", 0, false},
  };
  // An escape of 0 means there is none. With a backslash, the first star of a\** is literal and
  // the second a wildcard, so the result is true, while a\* has no wildcard left.
  for (const TCase& c : cases)
    EXPECT_EQ(HasOnlyTrailingWildcards(c.Pattern, '*', c.Escape), c.Expected) << c.Pattern;
}

TEST(ExpTokenTree, TextForms) {
  struct TCase {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"EXTRACT(YEAR FROM Born) = 2001", "EXTRACT(YEAR,Born) = 2001"},
      {"Age IN (1, 2)", "Age IN (1 , 2)"},
      {"Age BETWEEN 1 AND 5", "Age BETWEEN 1 AND 5"},
      {"NOT Active", "NOT Active"},
      {"TRIM(LEADING '-' FROM Name) = 'a'", "TRIM(LEADING '-',Name) = 'a'"},
      {"Name LIKE 'a%'", "Name LIKE 'a%'"},
      {"SUBSTRING(Name FROM 2 FOR 3) = 'a'", "SUBSTRING(Name,2,3) = 'a'"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ExpTokenToText(Verified(c.Text).get()), c.Expected) << c.Text;
  EXPECT_EQ(ExpTokenToText(Verified("CAST(Age AS VARCHAR(10))").get()), "CAST(Age,VARCHAR(10))");
  EXPECT_EQ(ExpTokenToText(nullptr), "");
}

TEST(ExpTokenTree, SameTreesAndWalks) {
  TExpTokenTreePtr a = Verified("Age > 1 AND UPPER(Name) LIKE 'A%'");
  TExpTokenTreePtr b = Verified("Age > 1 AND UPPER(Name) LIKE 'A%'");
  TExpTokenTreePtr copy(CopyExpTokenTree(a.get()));
  EXPECT_TRUE(SameExpTokenTree(a.get(), b.get()));
  EXPECT_TRUE(SameExpTokenTree(a.get(), copy.get()));
  EXPECT_FALSE(SameExpTokenTree(a.get(), Verified("Age > 2 AND UPPER(Name) LIKE 'A%'").get()));
  EXPECT_FALSE(SameExpTokenTree(a.get(), nullptr));
  EXPECT_TRUE(SameExpTokenTree(nullptr, nullptr));

  EXPECT_TRUE(ExpTokenRefersToColumn(a.get()));
  EXPECT_FALSE(ExpTokenRefersToColumn(Verified("1 + 2").get()));
  EXPECT_TRUE(ExpTokenContainsConstant(a.get()));
  EXPECT_FALSE(ExpTokenContainsNot(a.get()));
  EXPECT_TRUE(ExpTokenContainsNot(Verified("Age = 1 OR NOT Active").get()));
  EXPECT_TRUE(ExpTokenContainsAggregate(Verified("SUM(Age) + 1").get()));
  // A column inside an aggregate does not count here. Adding the bare Qty on the next line turns
  // the answer to true.
  EXPECT_FALSE(ExpTokenRefersToColumnOutsideAggregate(Verified("SUM(Age) + 1").get()));
  EXPECT_TRUE(ExpTokenRefersToColumnOutsideAggregate(Verified("SUM(Age) + Qty").get()));
  EXPECT_EQ(FindFirstColumnToken(a.get())->ColumnName, "Age");
  EXPECT_EQ(FindFirstColumnToken(Verified("1 + 2").get()), nullptr);
  EXPECT_EQ(AggregateCode("count"), 23);
  EXPECT_EQ(AggregateCode("TOTAL"), 0);
}

TEST(ExpTokenTree, Reordering) {
  TExpTokenTreePtr t = Verified("5 > Age");
  ReverseComparison(*t);
  EXPECT_EQ(ExpTokenToText(t.get()), "Age > 5");  // Text stays; the code is <
  EXPECT_EQ(t->Code, opLess);
  TRow row;
  row.Int("Age", 3);
  // With Age 3 the mirrored test is 3 < 5. Evaluation has to go by Code, since the ">" still held
  // in the text would give FALSE.
  EvaluateExpToken(*t, ContextFor(row));
  EXPECT_EQ(evaltest::ValueText(*t), "TRUE");

  TExpTokenTreePtr sum = Verified("(Age + 1) * (Qty - 2)");
  TExpToken* left = sum->Left;
  TExpToken* right = sum->Right;
  // Swaps Age with the constant 2 across the two branches. The printed form has no parentheses,
  // but the tree still means (2 + 1) * (Qty - Age).
  ExchangeExpTokens(left->Left, right->Right);
  EXPECT_EQ(ExpTokenToText(sum.get()), "2 + 1 * Qty - Age");

  TExpToken* tree = nullptr;
  AndExpTokens(tree, Verified("Age = 1").release());
  AndExpTokens(tree, Verified("Qty = 2").release());
  // Ownership is taken only after both calls, because the second one replaces the root: the first
  // condition alone becomes the tree, then an AND node goes above it.
  TExpTokenTreePtr owned(tree);
  EXPECT_EQ(ExpTokenToText(tree), "Age = 1 AND Qty = 2");
  EXPECT_EQ(tree->Code, opAnd);
}

}  // namespace
