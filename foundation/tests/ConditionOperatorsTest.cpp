#include <gtest/gtest.h>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "foundation/ConditionOperators.h"
#include "testsupport/FixedClock.h"

namespace {

TEST(ConditionOperators, TextsAndCodes) {
  const char* plain[] = {"=", "<>", "*=", "*<>", "<", "<=", ">", ">=", "<>~", "=~", ">*<", "*</>*"};
  for (quint8 code = 0; code < 12; ++code) EXPECT_EQ(StrToConditionOperator(plain[code]), code) << plain[code];
  EXPECT_EQ(StrToConditionOperator("&lt;&gt;"), coNotEqual);
  EXPECT_EQ(StrToConditionOperator("&GT;="), coGreaterOrEqual);
  EXPECT_EQ(StrToConditionOperator("*&lt;/&gt;*"), coNotBetween);
  EXPECT_EQ(StrToConditionOperator("&gt;*&lt;"), coBetween);
  EXPECT_EQ(StrToConditionOperator("??"), coEqual);

  const quint8 pairs[][2] = {{0, 1}, {2, 3}, {4, 7}, {5, 6}, {8, 9}, {10, 11}};
  for (const auto& p : pairs) {
    EXPECT_EQ(NegateConditionOperator(p[0]), p[1]);
    EXPECT_EQ(NegateConditionOperator(p[1]), p[0]);
  }
  EXPECT_THROW(NegateConditionOperator(12), EError);

  EXPECT_EQ(ConditionOperatorsToText(0xFFF, " "), "= <> *= *<> < <= > >= >*< *</>* <>~ =~");
  EXPECT_EQ(ConditionOperatorsToText((1 << coHasNoValue) | (1 << coEqual) | (1 << coBetween), ","), "=,>*<,=~");
  EXPECT_EQ(ConditionOperatorsToText(0, ","), "");

  EXPECT_EQ(ConditionOperatorCaption(coEqual, false), "Is");
  EXPECT_EQ(ConditionOperatorCaption(coNotContains, true), "Doesn't contain");
  EXPECT_EQ(ConditionOperatorCaption(coLess, false), "Less than");
  EXPECT_EQ(ConditionOperatorCaption(coLess, true), "Before");
  EXPECT_EQ(ConditionOperatorCaption(coGreater, true), "After");
  EXPECT_EQ(ConditionOperatorCaption(coLessOrEqual, false), "ERROR");
  EXPECT_EQ(ConditionOperatorCaption(coGreaterOrEqual, true), "ERROR");
  EXPECT_EQ(ConditionOperatorCaption(coNotBetween, false), "Not between");
  EXPECT_EQ(ConditionOperatorCaption(40, false), "ERROR");
}

struct ExpressionCase {
  const char* expression;
  bool ok;
  const char* field;
  const char* op;
  const char* value;
  const char* error;
};

TEST(ConditionOperators, Expressions) {
  const ExpressionCase cases[] = {
      {"Country=France", true, "Country", "=", "France", ""},
      {" Age &gt;= 18 ", true, "Age", "&gt;=", "18", ""},
      {"Age>=18", true, "Age", ">=", "18", ""},
      {"Phone=~", true, "Phone", "=~", "", ""},
      {"Phone<>~", true, "Phone", "<>~", "", ""},
      {"Phone&lt;&gt;~", true, "Phone", "&lt;&gt;~", "", ""},
      {"City*<>Paris", true, "City", "*<>", "Paris", ""},
      {"City*=par", true, "City", "*=", "par", ""},
      {"Notes=nothing", true, "Notes", "=", "", ""},
      {"A>5=3", true, "A", ">", "5=3", ""},
      {"Age>", false, "Age", ">", "", "Conditions using > require a value to be specified"},
      {"Age&lt;=", false, "Age", "&lt;=", "", "Conditions using &lt;= require a value to be specified"},
      {"=France", false, "", "=", "France", "A field is not specified before ="},
      {"else", false, "", "", "", "Else condition (%CONDITION:ELSE%) was encountered before an condition opener"},
      {"Country France", false, "", "", "", "Only the following evaluators are supported: = <> *= *<> < <= > >="},
      {"Age>*<1,5", true, "Age", ">", "*<1,5", ""},
  };
  for (const auto& c : cases) {
    QString field, op, value, error;
    EXPECT_EQ(ParseConditionExpression(c.expression, field, op, value, false, &error), c.ok) << c.expression;
    EXPECT_EQ(field, c.field) << c.expression;
    EXPECT_EQ(op, c.op) << c.expression;
    EXPECT_EQ(value, c.value) << c.expression;
    EXPECT_EQ(error, c.error) << c.expression;
  }
}

TEST(ConditionOperators, ExpressionErrorBox) {
  QStringList shown;
  SetUserMessageHook([&shown](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
    shown << Text;
    return TMessageAnswer::OK;
  });
  QString field, op, value;
  EXPECT_FALSE(ParseConditionExpression("Age>", field, op, value, true));
  EXPECT_TRUE(ParseConditionExpression("Age>1", field, op, value, true));
  SetUserMessageHook({});
  EXPECT_EQ(shown, QStringList{"An specified condition (Age>) is invalid: \r\n\r\n"
                               "Conditions using > require a value to be specified"});
}

struct EvaluateCase {
  QString field;
  const char* op;
  QString value;
  bool expected;
};

TEST(ConditionOperators, Evaluates) {
  const qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(10, 30)));
  const QString today = DateToShortText(EncodeDateTime(QDate(2026, 6, 15)));
  const QString earlier = DateToShortText(EncodeDateTime(QDate(2026, 6, 1)));
  const QString later = DateToShortText(EncodeDateTime(QDate(2026, 7, 1)));
  const EvaluateCase cases[] = {
      // Text, ignoring case and blanks.
      {" france ", "=", "France", true},
      {"France", "<>", "FRANCE", false},
      {"Paris", "*=", "ar", true},
      {"Paris", "*<>", "ar", false},
      {"abc", "<", "abd", true},
      {"abc", "&gt;", "abd", false},
      {"b", ">=", "b", true},
      {"b", "<=", "a", false},
      {"x", "<>~", "", true},
      {"", "<>~", "", false},
      {"", "=~", "", true},
      {"x", "=~", "", false},
      // Whole numbers order as numbers, but "=" compares their texts.
      {"12", "=", "012", false},
      {"12", ">=", "12", true},
      {"9", "<", "10", true},
      {"12", "*=", "2", true},
      {"12", ">", "abc", true},  // a text counts as 0
      // Dates.
      {today, ">=", today, true},
      {today, "=", today, true},
      {earlier, "<", today, true},
      {later, "&gt;", today, true},
      {earlier, "<", "TODAY", true},
      {today, "<", "TODAY", true},  // TODAY holds the time of day
      {later, "<", "TODAY+30d", true},
      {later, ">", "today+7D", true},
      {earlier, ">", "TODAY-1w", false},
      {earlier, "<>", later, true},
      // Between and not between, both bounds inclusive.
      {"5", ">*<", "1,5", true},
      {"6", ">*<", "1,5", false},
      {"6", "*</>*", "1,5", true},
      {"m", ">*<", "a,z", true},
      {"5", ">*<", "5", true},
      {today, ">*<", earlier + "," + later, true},
      {later, "*&lt;/&gt;*", earlier + "," + today, true},
  };
  for (const auto& c : cases) EXPECT_EQ(EvaluateCondition(c.field, c.op, c.value, false), c.expected)
      << c.field.toStdString() << " " << c.op << " " << c.value.toStdString();
  EXPECT_FALSE(EvaluateCondition("france", "=", "France", true));
  EXPECT_TRUE(EvaluateCondition("France", "=", "France", true));
}

}  // namespace
