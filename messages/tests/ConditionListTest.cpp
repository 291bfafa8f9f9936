#include <gtest/gtest.h>

#include "messages/ConditionList.h"
#include "messages/ConditionalText.h"

namespace {

struct ResolveCase {
  const char* text;
  QStringList trueConditions;
  QStringList falseConditions;
  bool removeUnknown;
  const char* expected;
};

TEST(ConditionalText, Resolves) {
  const ResolveCase cases[] = {
      {"a%CONDITION:A=1%X%CONDITION:END%b", {"A=1"}, {}, true, "aXb"},
      {"a%CONDITION:A=1%X%CONDITION:END%b", {}, {"A=1"}, true, "ab"},
      {"a%CONDITION:A=1%X%CONDITION:ELSE%Y%CONDITION:END%b", {}, {"A=1"}, true, "aYb"},
      {"a%CONDITION:A=1%X%CONDITION:ELSE%Y%CONDITION:END%b", {}, {}, true, "ab"},
      // Unknown blocks stay untouched without RemoveUnknown.
      {"a%CONDITION:A=1%X%CONDITION:END%b", {}, {}, false, "a%CONDITION:A=1%X%CONDITION:END%b"},
      // Listed as true and as false: false wins.
      {"%CONDITION:A=1%X%CONDITION:ELSE%Y%CONDITION:END%", {"A=1"}, {"A=1"}, true, "Y"},
      // Else-if chains.
      {"%CONDITION:A=1%X%CONDITION:ELSEIF:B=2%Y%CONDITION:ELSE%Z%CONDITION:END%", {"B=2"}, {"A=1"}, true, "Y"},
      {"%CONDITION:A=1%X%CONDITION:ELSEIF:B=2%Y%CONDITION:ELSE%Z%CONDITION:END%", {"A=1"}, {"B=2"}, true, "X"},
      {"%CONDITION:A=1%X%CONDITION:ELSEIF:B=2%Y%CONDITION:ELSE%Z%CONDITION:END%", {}, {"A=1", "B=2"}, true, "Z"},
      {"%CONDITION:A=1%X%CONDITION:ELSEIF:B=2%Y%CONDITION:END%.", {}, {"A=1", "B=2"}, true, "."},
      {"%CONDITION:A=1%X%CONDITION:ELSEIF:B=2%Y%CONDITION:ELSEIF:C=3%W%CONDITION:END%", {"C=3"}, {"A=1", "B=2"}, true,
       "W"},
      // Nesting in the true part, the else part and one after the other.
      {"%CONDITION:A=1%<%CONDITION:B=2%b%CONDITION:END%|%CONDITION:C=3%c%CONDITION:END%>%CONDITION:END%",
       {"A=1", "C=3"}, {"B=2"}, true, "<|c>"},
      {"%CONDITION:A=1%x%CONDITION:ELSE%<%CONDITION:B=2%b%CONDITION:END%%CONDITION:C=3%c%CONDITION:ELSE%!c"
       "%CONDITION:END%>%CONDITION:END%",
       {"B=2"}, {"A=1", "C=3"}, true, "<b!c>"},
      // Three levels, innermost first; one condition shared by two blocks.
      {"%CONDITION:A=1%1%CONDITION:B=2%2%CONDITION:C=3%3%CONDITION:END%2%CONDITION:END%1%CONDITION:END%", {"A=1", "B=2", "C=3"},
       {}, true, "12321"},
      {"%CONDITION:A=1%1%CONDITION:B=2%2%CONDITION:C=3%3%CONDITION:END%2%CONDITION:END%1%CONDITION:END%", {"A=1", "C=3"},
       {"B=2"}, true, "11"},
      {"%CONDITION:A=1%x%CONDITION:END%-%CONDITION:A=1%y%CONDITION:END%", {"A=1"}, {}, true, "x-y"},
      // Markers in lower case are plain text.
      {"%condition:A=1%x%condition:end%", {"A=1"}, {}, true, "%condition:A=1%x%condition:end%"},
      // Headers are matched as written, HTML escapes included.
      {"%CONDITION:Age&gt;=18%adult%CONDITION:END%", {"Age&gt;=18"}, {}, true, "adult"},
      {"no blocks", {}, {}, true, "no blocks"},
  };
  for (const auto& c : cases) {
    QString out;
    EXPECT_TRUE(ApplyConditionalText(c.text, c.trueConditions, c.falseConditions, c.removeUnknown, out)) << c.text;
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

struct ErrorCase {
  const char* text;
  const char* errors;
};

TEST(ConditionalText, SyntaxErrors) {
  const ErrorCase cases[] = {
      {"x%CONDITION:END%", "pos 2: \"%CONDITION:END%\" outside of any condition\r\n"},
      {"%CONDITION:ELSE%x", "pos 1: \"%CONDITION:ELSE%\" outside of any condition\r\n"},
      {"%CONDITION:A=1%never closed", "pos 16: no \"%CONDITION:END%\" after \"%CONDITION:\"\r\n"},
      {"ab%CONDITION:A=1", "pos 3: no \"%\" after \"%CONDITION:\"\r\n"},
      {"%CONDITION:A=1%x%CONDITION:END%%CONDITION:END%", "pos 32: \"%CONDITION:END%\" outside of any condition\r\n"},
      // Two ELSE markers: the second opens a block that takes the only END.
      {"%CONDITION:A%x%CONDITION:ELSE%y%CONDITION:ELSE%z%CONDITION:END%",
       "pos 64: no \"%CONDITION:END%\" after \"%CONDITION:\"\r\n"},
      // An outer block left open; the inner one is complete.
      {"%CONDITION:A=1%%CONDITION:B=2%b%CONDITION:END%", "pos 47: no \"%CONDITION:END%\" after \"%CONDITION:\"\r\n"},
  };
  for (const auto& c : cases) {
    QString out;
    EXPECT_FALSE(ApplyConditionalText(c.text, {"A=1"}, {}, true, out)) << c.text;
    EXPECT_EQ(out, c.errors) << c.text;
    QString text = c.text;
    EXPECT_FALSE(ApplyConditionalTextInPlace(text, {"A=1"}, {}, true));
    EXPECT_EQ(text, c.text);
  }
}

TEST(ConditionalText, BlockRecords) {
  TConditionList list;
  list.SetText("..%CONDITION:A=1%X%CONDITION:ELSEIF:B=2%Y%CONDITION:ELSE%Z%CONDITION:END%");
  ASSERT_TRUE(list.Errors().isEmpty());
  ASSERT_EQ(list.Count(), 2);
  const TCondition& inner = list.GetCondition(0);
  const TCondition& outer = list.GetCondition(1);
  EXPECT_EQ(inner.Condition, "B=2");
  EXPECT_EQ(inner.TrueText, "Y");
  EXPECT_EQ(inner.ElseText, "Z");
  EXPECT_EQ(inner.Parent, &outer);
  EXPECT_EQ(inner.Depth, 1);
  EXPECT_EQ(inner.Offset, 0);
  EXPECT_TRUE(inner.IsElseIf);
  EXPECT_EQ(outer.Condition, "A=1");
  EXPECT_EQ(outer.TrueText, "X");
  EXPECT_EQ(outer.ElseText, "B=2%Y%CONDITION:ELSE%Z");
  EXPECT_EQ(outer.Start, 3);
  EXPECT_EQ(outer.Length, 71);
  EXPECT_EQ(outer.Parent, nullptr);
  EXPECT_TRUE(list.Parsed());
  EXPECT_EQ(list.GetConditionResult("A=1"), 0);
  list.SetConditionResult("A=1", 1);
  EXPECT_EQ(list.GetConditionResult("A=1"), 1);
  EXPECT_EQ(list.GetConditionResult("a=1"), 0);

  list.SetText("%CONDITION:A%%CONDITION:B%b%CONDITION:END%tail%CONDITION:END%");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetCondition(0).Condition, "B");
  EXPECT_EQ(list.GetCondition(0).Offset, 1);
  EXPECT_TRUE(list.GetCondition(0).InTruePart);
}

// Deep nesting and long runs of unbalanced markers finish, with errors where
// due, without recursion or rescanning.
TEST(ConditionalText, HostileMarkersFinish) {
  const int n = 20000;
  const auto nested = [](int Count) {
    QString s;
    for (int i = 0; i < Count; ++i) s += "%CONDITION:A=1%(";
    for (int i = 0; i < Count; ++i) s += ")%CONDITION:END%";
    return s;
  };
  QString out;
  ASSERT_TRUE(ApplyConditionalText(nested(300), {"A=1"}, {}, true, out));
  EXPECT_EQ(out, QString(300, u'(') + QString(300, u')'));
  TConditionList list;
  list.SetText(nested(n), false);
  EXPECT_TRUE(list.Errors().isEmpty());
  EXPECT_EQ(list.Count(), n);
  EXPECT_EQ(list.GetCondition(0).Depth, n - 1);

  QString openers;
  for (int i = 0; i < n; ++i) openers += "%CONDITION:A=1%";
  list.SetText(openers);
  EXPECT_EQ(list.Errors().size(), n);
  EXPECT_EQ(list.Count(), 0);

  QString ends;
  for (int i = 0; i < n; ++i) ends += "%CONDITION:END%%CONDITION:ELSE%";
  list.SetText(ends);
  EXPECT_EQ(list.Errors().size(), 2 * n);

  list.SetText("%CONDITION:");
  EXPECT_EQ(list.Errors(), QStringList{"pos 1: no \"%\" after \"%CONDITION:\""});
  list.SetText("%CONDITION:ELSEIF:");
  EXPECT_EQ(list.Errors(), QStringList{"pos 1: no \"%\" after \"%CONDITION:\""});
  list.SetText("%CONDITION:A%%CONDITION:ELSEIF:");
  EXPECT_EQ(list.Errors().size(), 2);
}

TEST(ConditionalText, ConditionEntries) {
  EXPECT_TRUE(IsConditionField("CONDITION:A=1"));
  EXPECT_TRUE(IsConditionField("%CONDITION:A=1%"));
  EXPECT_FALSE(IsConditionField("%FirstName%"));
  EXPECT_FALSE(IsConditionField("condition:A=1"));
  EXPECT_EQ(RemoveConditionPrefix("%CONDITION:A=1%"), "A=1%");
  EXPECT_EQ(RemoveConditionPrefix("CONDITION:A=1"), "A=1");
  EXPECT_EQ(RemoveConditionPrefix("%Email%"), "%Email%");
  EXPECT_EQ(UnwrapConditionField("%CONDITION:A=1%text", false), "CONDITION:A=1");
  EXPECT_EQ(UnwrapConditionField("CONDITION:A=1", true), "%CONDITION:A=1%");
  EXPECT_EQ(UnwrapConditionField("%Email%", true), "%Email%");
  EXPECT_EQ(UnescapeHtmlComparison("a&gt;b&lt;c&GT;"), "a>b<c&GT;");
  EXPECT_EQ(ConditionKey("Country=France"), "Country~France");
  EXPECT_EQ(ConditionKey("Age&gt;=18"), "Age>~18");
}

}  // namespace
