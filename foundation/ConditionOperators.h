#pragma once

#include <QString>

// The operators of conditions ("Country=France", "Age&gt;=18"): codes 0 to
// 11, their texts and HTML-escaped forms, captions, sets of operators as a
// 16-bit word with bit n for code n, the parsing of a condition expression
// and the comparison of a value with a condition.

enum TConditionOperator : quint8 {
  coEqual = 0,          // "="
  coNotEqual = 1,       // "<>"
  coContains = 2,       // "*="
  coNotContains = 3,    // "*<>"
  coLess = 4,           // "<"
  coLessOrEqual = 5,    // "<="
  coGreater = 6,        // ">"
  coGreaterOrEqual = 7, // ">="
  coHasValue = 8,       // "<>~"
  coHasNoValue = 9,     // "=~"
  coBetween = 10,       // ">*<"
  coNotBetween = 11,    // "*</>*"
};

using TConditionOperators = quint16;

// The code of an operator text or its escaped form (any case); 0 when unknown.
quint8 StrToConditionOperator(const QString& Text);
// The opposite operator; raises EError "Unknown Evaluator" for a code above 11.
quint8 NegateConditionOperator(quint8 Code);
// The texts of the operators in Operators joined with Separator, in the order
// "=", "<>", "*=", "*<>", "<", "<=", ">", ">=", ">*<", "*</>*", "<>~", "=~".
QString ConditionOperatorsToText(TConditionOperators Operators, const QString& Separator);
// The caption of an operator ("Is", "Before" for a date ...); "ERROR" for a
// code without one.
QString ConditionOperatorCaption(quint8 Code, bool IsDate);
// Splits a condition expression at the first operator found (tried in a fixed
// order, escaped forms too) into the trimmed field and value; a value
// "NOTHING" (any case) becomes empty. False for an expression without an
// operator, without a field, or without the value that "<", "<=", ">" and
// ">=" require; *Error (when given) receives the reason, and with ShowErrors
// it is shown to the user.
bool ParseConditionExpression(const QString& Expression, QString& Field, QString& Operator, QString& Value,
                              bool ShowErrors, QString* Error = nullptr);
// Whether FieldValue stands in the relation Operator (a text or escaped form)
// to ConditionValue. Values are trimmed and, unless CaseSensitive, compared
// in ASCII capitals; the field value's kind (date, "TODAY" with an optional
// offset, whole number or text) decides how; between and not between take
// the low and high bound separated by a comma, both inclusive.
bool EvaluateCondition(const QString& FieldValue, const QString& Operator, const QString& ConditionValue,
                       bool CaseSensitive);
