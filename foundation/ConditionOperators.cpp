/*
 * Parses conditions such as "Age>=18" and evaluates them against field values.
 * ParseConditionExpression splits the text into field, operator and value, and EvaluateCondition
 * turns the operator into a code and compares the two values as dates, integers or text. The
 * operator code is also the index into kOperators, which supplies spellings and captions.
 * Operators are accepted in plain and in HTML-escaped form throughout, so a parsed operator can be
 * passed on as it was written.
 */
#include "foundation/ConditionOperators.h"

#include <cmath>
#include <limits>

#include "foundation/AsciiCase.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/TrimRoutines.h"
#include "foundation/UserMessages.h"
#include "foundation/TodayText.h"

namespace {

struct TOperatorInfo {
  const char* Text;
  const char* Escaped;      // '' when there is no escaped form
  const char* Caption;      // '' when there is none
  const char* DateCaption;  // '' when the plain caption serves
};

// The position of an entry is its operator code, so the order has to agree with the co constants.
// Inserting an entry shifts the codes behind it, the bits in TConditionOperators and the indexes
// in kTextOrder.
constexpr TOperatorInfo kOperators[] = {
    {"=", "", "Is", ""},
    {"<>", "&lt;&gt;", "Is not", ""},
    {"*=", "", "Contains", ""},
    {"*<>", "*&lt;&gt;", "Doesn't contain", ""},
    {"<", "&lt;", "Less than", "Before"},
    {"<=", "&lt;=", "", ""},
    {">", "&gt;", "Greater than", "After"},
    {">=", "&gt;=", "", ""},
    {"<>~", "&lt;&gt;~", "Has a value", ""},
    {"=~", "", "Has no value", ""},
    {">*<", "&gt;*&lt;", "Between", ""},
    {"*</>*", "*&lt;/&gt;*", "Not between", ""},
};
constexpr quint8 kOperatorCount = 12;

// Lists the two range operators before the "has a value" pair; otherwise it follows the codes.
constexpr quint8 kTextOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 8, 9};

// The operators an expression is split at, in the order they are tried.
constexpr const char* kExpressionOperators[] = {
    "*<>", "*&lt;&gt;", "<>~", "&lt;&gt;~", "*=", "<>", "&lt;&gt;", ">=", "&gt;=",
    "<=", "&lt;=", "=~", ">", "&gt;", "=", "<", "&lt;",
};
// Holds both spellings, because the parser compares the operator as it was written.
constexpr const char* kValueRequired[] = {"<", "<=", ">", ">=", "&lt;", "&lt;=", "&gt;", "&gt;="};

enum class TValueKind { Text, Date, Integer };

struct TValue {
  QString Text;
  TValueKind Kind = TValueKind::Text;
  TDateTime Date = 0;
  qint64 Integer = 0;
};

// Trims the text and finds its kind, trying today texts, then dates, then integers. Text is filled
// in for every kind, since the contains and has-value tests, and equality of values that are not
// dates, work on it. An empty text stays of kind Text.
TValue Prepare(const QString& S, bool CaseSensitive) {
  TValue v;
  v.Text = TrimStr(S);
  if (!CaseSensitive) v.Text = AsciiUpper(v.Text);
  if (v.Text.isEmpty()) return v;
  if (IsTodayText(v.Text)) {
    v.Kind = TValueKind::Date;
    v.Date = TodayTextToDate(v.Text);
    return v;
  }
  // NaN serves as the failure mark because 0 or any other ordinary number could be a real date.
  const TDateTime date = StrToDateTimeDefault(v.Text, std::numeric_limits<double>::quiet_NaN());
  if (!std::isnan(date)) {
    v.Kind = TValueKind::Date;
    v.Date = date;
    return v;
  }
  bool ok = false;
  const qint64 n = v.Text.toLongLong(&ok);
  if (ok) {
    v.Kind = TValueKind::Integer;
    v.Integer = n;
  }
  return v;
}

// -1, 0 or 1 as A is below, equal to or above B, by the kind of the field
// value A; a B of another kind counts as zero for dates and numbers.
int Compare(const TValue& A, const TValue& B) {
  switch (A.Kind) {
    case TValueKind::Date: {
      const TDateTime b = B.Kind == TValueKind::Date ? B.Date : 0;
      return A.Date < b ? -1 : (A.Date > b ? 1 : 0);
    }
    case TValueKind::Integer: {
      const qint64 b = B.Kind == TValueKind::Integer ? B.Integer : 0;
      return A.Integer < b ? -1 : (A.Integer > b ? 1 : 0);
    }
    case TValueKind::Text: break;
  }
  // Compares UTF-8 bytes, so the order is by character code and not by language rules. An empty
  // field is of this kind and sorts below any non-empty text.
  const int c = A.Text.toUtf8().compare(B.Text.toUtf8());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool Between(const TValue& Field, const QString& Bounds, bool CaseSensitive) {
  // Only the first comma separates the bounds. Without one the same text is both bounds, so the
  // test becomes equality. Both ends count as inside: for integers, 20 lies within "10,20".
  const qsizetype comma = Bounds.indexOf(u',');
  const TValue low = Prepare(comma < 0 ? Bounds : Bounds.left(comma), CaseSensitive);
  const TValue high = Prepare(comma < 0 ? Bounds : Bounds.mid(comma + 1), CaseSensitive);
  return Compare(Field, low) >= 0 && Compare(Field, high) <= 0;
}

// Returns false in every case, so the parser can report and leave in one statement. Error may be
// null, and the message box appears only with ShowErrors.
bool Fail(const QString& Expression, const QString& Reason, bool ShowErrors, QString* Error) {
  if (Error) *Error = Reason;
  if (ShowErrors)
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An specified condition (%1) is invalid: ").arg(Expression) +
                        QStringLiteral("\r\n\r\n") + Reason);
  return false;
}

}  // namespace

quint8 StrToConditionOperator(const QString& Text) {
  // Lower-casing lets "&LT;" match "&lt;". Unknown text, the empty one included, falls through to
  // coEqual.
  const QString lower = AsciiLower(Text);
  for (quint8 code = 0; code < kOperatorCount; ++code) {
    const TOperatorInfo& op = kOperators[code];
    if (lower == QLatin1String(op.Text) || (*op.Escaped && lower == QLatin1String(op.Escaped))) return code;
  }
  return coEqual;
}

// Gives the exact opposite, so negating twice returns the first code. Less pairs with
// greater-or-equal, not with greater, because equal values must fall on one side.
quint8 NegateConditionOperator(quint8 Code) {
  switch (Code) {
    case coEqual: return coNotEqual;
    case coNotEqual: return coEqual;
    case coContains: return coNotContains;
    case coNotContains: return coContains;
    case coLess: return coGreaterOrEqual;
    case coGreaterOrEqual: return coLess;
    case coLessOrEqual: return coGreater;
    case coGreater: return coLessOrEqual;
    case coHasValue: return coHasNoValue;
    case coHasNoValue: return coHasValue;
    case coBetween: return coNotBetween;
    case coNotBetween: return coBetween;
    default: throw EError(QStringLiteral("Unknown Evaluator"));
  }
}

QString ConditionOperatorsToText(TConditionOperators Operators, const QString& Separator) {
  QStringList texts;
  // Bit number and operator code are the same: bits 0 and 2 give "=" and "*=".
  for (const quint8 code : kTextOrder)
    if (Operators & (1u << code)) texts << QLatin1String(kOperators[code].Text);
  return texts.join(Separator);
}

QString ConditionOperatorCaption(quint8 Code, bool IsDate) {
  // "<=" and ">=" have no caption, so they give "ERROR" just as an unknown code does.
  if (Code >= kOperatorCount || !*kOperators[Code].Caption) return QStringLiteral("ERROR");
  const TOperatorInfo& op = kOperators[Code];
  return QLatin1String(IsDate && *op.DateCaption ? op.DateCaption : op.Caption);
}

bool ParseConditionExpression(const QString& Expression, QString& Field, QString& Operator, QString& Value,
                              bool ShowErrors, QString* Error) {
  Field.clear();
  Operator.clear();
  Value.clear();
  // The list order decides, not the position in the text, so longer operators come before those
  // they contain. "Age>=18" matches ">=" at 3 and gives "Age" and "18"; trying ">" first would
  // leave "=18" as the value.
  for (const char* text : kExpressionOperators) {
    const QLatin1String op(text);
    const qsizetype at = Expression.indexOf(op);
    if (at < 0) continue;
    Field = TrimStr(Expression.left(at));
    Operator = op;
    Value = TrimStr(Expression.mid(at + op.size()));
    // NOTHING is the written form of an empty value, so "City=nothing" tests for an empty field,
    // while "Age<nothing" is refused below.
    if (SameText(Value, QStringLiteral("NOTHING"))) Value.clear();
    bool needsValue = false;
    for (const char* required : kValueRequired) needsValue = needsValue || op == QLatin1String(required);
    // Field, Operator and Value are already filled at this point and stay so when the check fails.
    if (needsValue && Value.isEmpty())
      return Fail(Expression, QStringLiteral("Conditions using ") + op + QStringLiteral(" require a value to be specified"),
                  ShowErrors, Error);
    if (Field.isEmpty())
      return Fail(Expression, QStringLiteral("A field is not specified before ") + op, ShowErrors, Error);
    if (Error) Error->clear();
    return true;
  }
  // Reached only when no operator was found; a lone ELSE gets its own message instead of the
  // general one.
  if (SameText(TrimStr(Expression), QStringLiteral("ELSE")))
    return Fail(Expression,
                QStringLiteral("Else condition (%1) was encountered before an condition opener")
                    .arg(QStringLiteral("%CONDITION:ELSE%")),
                ShowErrors, Error);
  return Fail(Expression, QStringLiteral("Only the following evaluators are supported: = <> *= *<> < <= > >="),
              ShowErrors, Error);
}

bool EvaluateCondition(const QString& FieldValue, const QString& Operator, const QString& ConditionValue,
                       bool CaseSensitive) {
  const quint8 code = StrToConditionOperator(Operator);
  const TValue field = Prepare(FieldValue, CaseSensitive);
  // Handled before the condition value is prepared, because that value holds two bounds which
  // Between has to split first.
  if (code == coBetween || code == coNotBetween) {
    const bool inside = Between(field, ConditionValue, CaseSensitive);
    return code == coBetween ? inside : !inside;
  }
  const TValue value = Prepare(ConditionValue, CaseSensitive);
  const bool isDate = field.Kind == TValueKind::Date;
  switch (code) {
    // Dates are compared by value, so two spellings of one date are equal. Other kinds are
    // compared as text, so "05" and "5" differ here even when both read as integers, while the
    // ordering operators below use the number.
    case coEqual: return isDate ? Compare(field, value) == 0 : field.Text == value.Text;
    case coNotEqual: return isDate ? Compare(field, value) != 0 : field.Text != value.Text;
    // An empty condition value is contained in any text, so this is then true and the negated form
    // false.
    case coContains: return field.Text.contains(value.Text);
    case coNotContains: return !field.Text.contains(value.Text);
    case coLess: return Compare(field, value) < 0;
    case coLessOrEqual: return Compare(field, value) <= 0;
    case coGreater: return Compare(field, value) > 0;
    case coGreaterOrEqual: return Compare(field, value) >= 0;
    case coHasValue: return !field.Text.isEmpty();
    case coHasNoValue: return field.Text.isEmpty();
    default: return false;
  }
}
