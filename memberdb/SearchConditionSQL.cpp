/*
 * Builds the UPDATE statements that mark the members found by a search, writing a number into
 * SearchHit instead of selecting rows. BuildSearchUpdateSQL resolves the field, category or custom
 * field, BuildWhere makes one condition per field and value, and TextCondition or PlainCondition
 * words each according to the field's kind. Unknown fields and evaluators and unreadable dates or
 * numbers raise EError, so no statement results from them.
 */
#include "memberdb/SearchConditionSQL.h"

#include <QDate>

#include <cmath>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The generic top-level domains an equality search matches exactly; any
// other (a country code) matches as a part of the domain.
const QStringList kGenericDomains = {"AERO", "BIZ", "COM", "COOP", "EDU", "GOV", "INFO", "INT",
                                     "MIL",  "MUSEUM", "NAME", "NET", "ORG", "PRO", "US"};

// Negative tests must hold for every field and value at once: "not Paris, not Rome" needs <>
// 'PARIS' AND <> 'ROME', since with OR any city would differ from at least one of the two.
bool IsAndMode(int Evaluator) { return Evaluator == 1 || Evaluator == 3 || Evaluator == 9; }

// A date value as the engine's literal; ISO dates (what the search bar
// gives) and the user's own date forms are read.
QString DateLiteral(const QString& Value) {
  const QString Text = Value.trimmed();
  // -1 marks a text not yet understood, and each reader gets its turn only while Date is negative.
  // The first one takes exactly ten characters, so "2024-05-01 10:30" goes on to the next.
  TDateTime Date = -1;
  const QDate Iso = QDate::fromString(Text.left(10), Qt::ISODate);
  if (Text.size() == 10 && Iso.isValid()) Date = EncodeDateTime(Iso);
  if (Date < 0) Date = IsoTextToDateTimeDef(Text, -1);
  if (Date < 0) Date = StrToDateTimeDefault(Text, -1);
  if (Date < 0 || Text.isEmpty()) throw EError("Invalid date: " + Value);
  return Date == std::floor(Date) ? DateToSQLStr(true, Date) : DateTimeToSQLStr(true, Date);
}

// A number or yes/no value as the engine's literal.
QString ValueLiteral(const QString& Value) {
  const QString Text = Value.trimmed();
  const QString Upper = Text.toUpper();
  if (Upper == QLatin1String("TRUE") || Upper == QLatin1String("YES")) return QStringLiteral("TRUE");
  if (Upper == QLatin1String("FALSE") || Upper == QLatin1String("NO")) return QStringLiteral("FALSE");
  bool Ok = false;
  // Whole numbers are tried first so that long ones keep digits a double would lose. What enters
  // the statement is the parsed number printed anew, "007" as 7, not the text typed.
  const qlonglong Whole = Text.toLongLong(&Ok);
  if (Ok) return QString::number(Whole);
  const double Real = Text.toDouble(&Ok);
  if (Ok && std::isfinite(Real)) return QString::number(Real, 'g', 17);
  throw EError("Invalid number: " + Value);
}

QString TextCondition(QString Field, int Evaluator, QString Value, QString Value2) {
  if (!Value.isEmpty() && Field == QLatin1String("\"Mobile\"")) {
    Field = SqlName(QStringLiteral("MobileRaw"));
    QString Digits;
    for (const QChar C : Value)
      if (C.isDigit()) Digits += C;
    // Punctuation and spaces are gone by now, "+1 (555) 010-9999" having become 15550109999; of
    // longer numbers the last 15 digits count.
    Value = Digits.right(15);
  }
  // Searching for an empty text is read as a question about the field itself: "contains" becomes
  // "is empty" (9) and "does not contain" becomes "is not empty" (8).
  if (Value.isEmpty()) {
    if (Evaluator == 2) Evaluator = 9;
    else if (Evaluator == 3) Evaluator = 8;
  }
  const QString F = Field;
  const QString UF = "UPPER(" + Field + ")";
  const QString V = SqlText(Value.toUpper());
  const QString V2 = SqlText(Value2.toUpper());
  switch (Evaluator) {
    case 0: return QStringLiteral("(%1=%2)").arg(UF, V);
    case 1: return QStringLiteral("(%1<>%2)").arg(UF, V);
    case 2: return QStringLiteral("(OCCURS(%1 IN %2) > 0)").arg(V, UF);
    case 3: return QStringLiteral("(OCCURS(%1 IN %2) = 0)").arg(V, UF);
    case 4: return QStringLiteral("(%1<%2)").arg(UF, V);
    case 5: return QStringLiteral("(%1<=%2)").arg(UF, V);
    case 6: return QStringLiteral("(%1>%2)").arg(UF, V);
    case 7: return QStringLiteral("(%1>=%2)").arg(UF, V);
    case 8: return QStringLiteral("(%1<>'')").arg(F);
    case 9: return QStringLiteral("(%1='')").arg(F);
    case 10: return QStringLiteral("((%1>=%2) AND (%1<=%3))").arg(UF, V, V2);
    case 11: return QStringLiteral("((%1<%2) OR (%1>%3))").arg(UF, V, V2);
    default: throw EError(QStringLiteral("Unknown evaluator"));
  }
}

QString PlainCondition(const QString& F, int Evaluator, const QString& Value, const QString& Value2, bool IsDate) {
  const auto Literal = [IsDate](const QString& Text) { return IsDate ? DateLiteral(Text) : ValueLiteral(Text); };
  // A date's second value of more than four characters turns equality into a range that includes
  // its start and excludes its end: 2024-05-01 with 2024-05-02 finds 18:30 on the first day but
  // not midnight of the second.
  const bool DayRange = IsDate && Value2.trimmed().size() > 4;
  QString Condition;
  switch (Evaluator) {
    case 0:
      Condition = DayRange ? QStringLiteral("(%1>=%2) AND (%1<%3)").arg(F, Literal(Value), Literal(Value2))
                           : QStringLiteral("%1=%2").arg(F, Literal(Value));
      break;
    case 1:
      Condition = DayRange ? QStringLiteral("(%1<%2) OR (%1>=%3)").arg(F, Literal(Value), Literal(Value2))
                           : QStringLiteral("%1<>%2").arg(F, Literal(Value));
      break;
    case 4: Condition = QStringLiteral("%1<%2").arg(F, Literal(Value)); break;
    case 5: Condition = QStringLiteral("%1<=%2").arg(F, Literal(Value)); break;
    case 6: Condition = QStringLiteral("%1>%2").arg(F, Literal(Value)); break;
    case 7: Condition = QStringLiteral("%1>=%2").arg(F, Literal(Value)); break;
    case 10: Condition = QStringLiteral("(%1>=%2) AND (%1<=%3)").arg(F, Literal(Value), Literal(Value2)); break;
    case 11: Condition = QStringLiteral("(%1<%2) OR (%1>%3)").arg(F, Literal(Value), Literal(Value2)); break;
    default: throw EError(QStringLiteral("Unknown evaluator"));
  }
  // These conditions are open towards the past, so dates of 1899-12-31 and earlier are shut out.
  // The inner brackets make that limit hold for both halves of evaluator 11's OR.
  if (IsDate && (Evaluator == 4 || Evaluator == 5 || Evaluator == 11))
    Condition = QStringLiteral("(%1) AND (%2>'1899-12-31')").arg(Condition, F);
  return "(" + Condition + ")";
}

// The member-table fields a name stands for, each checked against the table.
QStringList SearchFields(TdmML& DM, const QString& FieldOrCategory) {
  if (FieldOrCategory.compare(QLatin1String("Common Fields"), Qt::CaseInsensitive) == 0)
    return {"Email", "FullName", "LastName", "Company", "City", "State"};
  if (FieldOrCategory.compare(QLatin1String("Address Fields"), Qt::CaseInsensitive) == 0)
    return {"Address", "City", "State", "ZIP", "Country"};
  const QString Name = FieldOrCategory.trimmed();
  // The name ends up in the SQL text, so it must contain no quote, exist in tblMain and be a known
  // member field. The table's own spelling is returned, not the caller's.
  TField* Field = Name.isEmpty() || Name.contains(u'"') || !DM.tblMain ? nullptr : DM.tblMain->FindField(Name);
  if (!Field || !IsMemberFieldName(Name)) throw EError("Unknown field: " + FieldOrCategory);
  return {Field->FieldName()};
}

// "WHERE " and the conditions of every field and value, joined by the mode,
// behind the restriction when there is one.
QString BuildWhere(const QStringList& FieldsSQL, int Kind, int Evaluator, const QStringList& Values,
                   const QString& Value2, const QString& MarkerSQL, int RestrictMarker) {
  const bool AndMode = IsAndMode(Evaluator);
  const bool AsText = !IsKindComparedAsIs(Kind);
  // Without values one empty text stands in, so that tests needing none, such as "is empty", still
  // yield a condition.
  const QStringList Items = Values.isEmpty() ? QStringList{QString()} : Values;
  QStringList Conditions;
  for (const QString& Field : FieldsSQL) {
    int Operator = Evaluator;
    for (const QString& Value : Items) {
      if (Kind == 6 && !Value.trimmed().isEmpty() && !kGenericDomains.contains(Value.trimmed().toUpper())) {
        if (Operator == 0) Operator = 2;
        else if (Operator == 1) Operator = 3;
      }
      Conditions << (AsText ? TextCondition(Field, Operator, Value, Value2)
                            : PlainCondition(Field, Operator, Value, Value2, Kind == 3));
    }
  }
  QString Where = Conditions.join(AndMode ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
  // Where goes in last, since a further arg call would replace a "%1" occurring in the searched
  // text. The brackets keep the restriction in force for every part of an OR.
  if (RestrictMarker >= 0) Where = QStringLiteral("(%1=%2) AND (%3)").arg(MarkerSQL).arg(RestrictMarker).arg(Where);
  return "\r\nWHERE " + Where;
}

}  // namespace

bool IsKindComparedAsIs(int Kind) {
  return Kind == fvkNumber || Kind == fvkDate || Kind == fvkYesNo || Kind == fvkSentMessage || Kind == fvkAnnualDate;
}

QString BuildFieldCondition(const QString& FieldSQL, int Evaluator, const QString& Value, const QString& Value2,
                            bool AsText, bool IsDate) {
  return AsText ? TextCondition(FieldSQL, Evaluator, Value, Value2)
                : PlainCondition(FieldSQL, Evaluator, Value, Value2, IsDate);
}

// Members not matched keep their marker, and a RestrictMarker of 0 or more limits the update to
// those carrying it now. Two passes can so narrow a search: the first sets 1, the second,
// restricted to 1, sets 2 on the members that meet both.
QString BuildSearchUpdateSQL(TdmML& DM, const QString& FieldOrCategory, int Kind, int Evaluator,
                             const QStringList& Values, const QString& Value2, int NewMarker, int RestrictMarker,
                             const QString& CustomFieldName) {
  const QString Main = DM.SqlTableName(*DM.tblMain);
  const QString Marker = SqlName(QStringLiteral("SearchHit"));
  if (IsCustomFieldsFieldName(FieldOrCategory)) {
    QString Where = BuildWhere({QStringLiteral("L2.\"ValueStr\"")}, Kind, Evaluator, Values, Value2,
                               "M2." + Marker, RestrictMarker);
    const int FieldID = CustomFieldName.isEmpty() ? -1 : GetCustomFieldID(DM, CustomFieldName, false, true, false);
    if (!CustomFieldName.isEmpty() && FieldID <= 0) throw EError("Unknown field: " + CustomFieldName);
    // mid cuts off the "WHERE" that BuildWhere put in front, so that its conditions can be
    // bracketed and tied to one FieldID. Without a CustomFieldName the values of all custom fields
    // are searched.
    if (FieldID > 0)
      Where = QStringLiteral(" WHERE (L2.%1=%2) AND (%3)")
                  .arg(SqlName(QStringLiteral("FieldID")))
                  .arg(FieldID)
                  .arg(Where.mid(QStringLiteral("\r\nWHERE ").size()));
    return QStringLiteral("UPDATE %1 M2 SET M2.%2=%3 \r\nFROM %1 M2 LEFT OUTER JOIN %4 L2 \r\nON (M2.%5 = L2.%6) %7")
        .arg(Main, Marker)
        .arg(NewMarker)
        .arg(DM.SqlTableName(*DM.tblAssignedCustomFields), SqlName(QStringLiteral("Index")),
             SqlName(QStringLiteral("UserID")), Where);
  }
  QStringList FieldsSQL;
  for (const QString& Field : SearchFields(DM, FieldOrCategory)) FieldsSQL << SqlName(Field);
  return QStringLiteral("UPDATE %1 SET %2=%3 %4")
      .arg(Main, Marker)
      .arg(NewMarker)
      .arg(BuildWhere(FieldsSQL, Kind, Evaluator, Values, Value2, Marker, RestrictMarker));
}
