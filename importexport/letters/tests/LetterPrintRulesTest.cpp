/*
 * Checks how the choices of the print dialog become the range and the test count of a run, and
 * which message holds back an impossible choice. The tests start from Selection, change single
 * fields and ask the rule functions again. The choice is a plain value, so fields that don't apply
 * keep their contents and the rules must ignore them.
 */
#include <gtest/gtest.h>

#include "importexport/letters/LetterPrintRules.h"

namespace {

// The reset gives the numbers 1 to Count but also sets What to All, so the selection is set after
// it.
TLetterPrintChoice Selection(int Count) {
  TLetterPrintChoice c = ResetLetterPrintRange({}, Count);
  c.What = TLetterPrintWhat::Selection;
  c.From = TRecipientBound::Number;
  c.To = TRecipientBound::Number;
  return c;
}

// Numbers that cover the whole list count as no limit at all: 1 and 40 of 40 give an edge on both
// sides.
TEST(LetterPrintRange, WholeListNumbersGiveKindZeroAndAWholeRun) {
  const TLetterPrintChoice c = Selection(40);
  EXPECT_EQ(c.FromNumber, 1);
  EXPECT_EQ(c.ToNumber, 40);
  EXPECT_EQ(GetStartExtent(c).Kind, TPrintExtentKind::Edge);
  EXPECT_EQ(GetEndExtent(c).Kind, TPrintExtentKind::Edge);
  EXPECT_TRUE(IsWholeRun(c));
}

TEST(LetterPrintRange, NumbersInsideTheListAreZeroBasedPositions) {
  TLetterPrintChoice c = Selection(40);
  // The dialog counts from 1 and the run from 0, so 3 becomes 2 and 39 becomes 38.
  c.FromNumber = 3;
  c.ToNumber = 39;
  EXPECT_EQ(GetStartExtent(c).Kind, TPrintExtentKind::Number);
  EXPECT_EQ(GetStartExtent(c).Number, 2);
  EXPECT_EQ(GetEndExtent(c).Kind, TPrintExtentKind::Number);
  EXPECT_EQ(GetEndExtent(c).Number, 38);
  EXPECT_FALSE(IsWholeRun(c));
  // The number 3 is still in the choice, but the kind of bound decides which field is used.
  c.From = TRecipientBound::Name;
  c.FromName = "Ann Smith";
  EXPECT_EQ(GetStartExtent(c).Kind, TPrintExtentKind::Name);
  EXPECT_EQ(GetStartExtent(c).Name, "Ann Smith");
}

// The range 3 to 5 is left in place and must have no effect on a test print. Back at All, the test
// count is given as 0 although the field still holds 7.
TEST(LetterPrintRange, TestPrintIsKindZeroBothSides) {
  TLetterPrintChoice c = Selection(40);
  c.FromNumber = 3;
  c.ToNumber = 5;
  c.What = TLetterPrintWhat::Test;
  c.TestCount = 7;
  EXPECT_EQ(GetStartExtent(c).Kind, TPrintExtentKind::Edge);
  EXPECT_EQ(GetEndExtent(c).Kind, TPrintExtentKind::Edge);
  EXPECT_TRUE(IsTestPrint(c));
  EXPECT_EQ(GetTestCount(c), 7);
  EXPECT_FALSE(IsWholeRun(c));
  c.What = TLetterPrintWhat::All;
  EXPECT_EQ(GetTestCount(c), 0);
  EXPECT_TRUE(IsWholeRun(c));
}

// An empty message means the choice is accepted. Numbers 9 and 4 are refused as numbers but
// ignored when both bounds are names, and equal numbers print one recipient.
TEST(LetterPrintRange, OkMessages) {
  struct Case {
    TRecipientBound From, To;
    int FromNumber, ToNumber;
    const char* FromName;
    const char* ToName;
    const char* Message;
  };
  const Case cases[] = {
      {TRecipientBound::Name, TRecipientBound::Edge, 1, 40, "", "", "You have not specified a name to start printing at"},
      {TRecipientBound::Edge, TRecipientBound::Name, 1, 40, "", "",
       "You have not specified a name to finish printing at"},
      {TRecipientBound::Number, TRecipientBound::Number, 9, 4, "", "",
       "You have specified a finishing recipient that is before your starting recipient."},
      {TRecipientBound::Name, TRecipientBound::Name, 9, 4, "Ann", "Bob", ""},
      {TRecipientBound::Number, TRecipientBound::Number, 4, 4, "", "", ""},
  };
  for (const Case& k : cases) {
    TLetterPrintChoice c = Selection(40);
    c.From = k.From;
    c.To = k.To;
    c.FromNumber = k.FromNumber;
    c.ToNumber = k.ToNumber;
    c.FromName = k.FromName;
    c.ToName = k.ToName;
    EXPECT_EQ(LetterPrintCheck(c), QString::fromUtf8(k.Message));
  }
  TLetterPrintChoice all = Selection(40);
  all.From = TRecipientBound::Name;
  all.What = TLetterPrintWhat::All;  // the hidden range does not hold up "Print all"
  EXPECT_EQ(LetterPrintCheck(all), QString());
}

TEST(LetterPrintRange, ResetKeepsTheTestCountWithinTheCount) {
  TLetterPrintChoice c = Selection(40);
  // 30 is within the old count of 40 but above the new one, so the reset brings it down to 12.
  c.TestCount = 30;
  c = ResetLetterPrintRange(c, 12);
  EXPECT_EQ(c.TestCount, 12);
  EXPECT_EQ(c.RecipientCount, 12);
  EXPECT_EQ(c.What, TLetterPrintWhat::All);
  EXPECT_EQ(PrintOrderItems().size(), 13);
  EXPECT_EQ(PrintOrderItems()[4], "First Name");
}

}  // namespace
