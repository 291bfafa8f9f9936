/*
 * Turns the rows of a member search into two forms at once: fields and values for a key lookup,
 * and condition texts for an SQL statement. The constructor does the checking and fills three
 * lists that share one index per accepted row; the other methods only read them. The flags it sets
 * decide in FirstStep which form is used first. The TdmML is held by reference and must outlive
 * the query.
 */
#include "dialogs/MemberFindQuery.h"

#include "foundation/Exceptions.h"
#include "memberdb/CustomFields.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/SearchConditionSQL.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kEquals = 0;
constexpr int kContains = 2;

// A member ID row's number: "UID" and the number, or the number alone.
int MemberNumberOf(const QString& Value) {
  const int uid = MemberIDOfUID(Value);
  if (uid >= 0) return uid;
  bool ok = false;
  // Spaces around a bare number are dropped, so " 42 " gives 42, while "42x" fails the conversion
  // and ends as -1.
  const int number = Value.trimmed().toInt(&ok);
  return ok ? number : -1;
}

void RefuseControlCharacters(const QString& Value) {
  for (const QChar c : Value)
    if (c.category() == QChar::Other_Control)
      throw EError(QStringLiteral("The search text holds a control character."));
}

}  // namespace

TMemberFindQuery::TMemberFindQuery(TdmML& DM, const QList<TMemberFindPair>& Pairs, bool Exact, bool AnyField)
    : fDM(DM), fExactFirst(Exact) {
  TLORNEXTable& main = *DM.tblMain;
  const QString index = SqlName(QStringLiteral("Index"));
  for (const TMemberFindPair& pair : Pairs) {
    if (pair.Field.isEmpty() || pair.Value.isEmpty()) continue;
    RefuseControlCharacters(pair.Value);
    QString field = pair.Field;
    TCondition condition;
    QVariant value = pair.Value;
    if (field.compare(QLatin1String("Index"), Qt::CaseInsensitive) == 0) {
      field = QStringLiteral("Index");
      const int number = MemberNumberOf(pair.Value);
      value = number;
      // A member number has no partial form, so both texts are the same: "42" asks for Index=42 in
      // either mode.
      condition.Exact = condition.Partial = QStringLiteral("(%1=%2)").arg(index).arg(number);
    } else if (IsCustomFieldsFieldName(field) || CustomFieldExists(DM, field)) {
      // Any custom value of the member, or the values of one named field.
      fCustom = true;
      // The text ends in WHERE, so a condition must follow. The optional FieldID test brings its
      // own AND, and the value condition completes the inner select.
      QString inner = QStringLiteral("Select L2.%1 from %2 L2 WHERE ")
                          .arg(SqlName(QStringLiteral("UserID")), SqlName(DM.tblAssignedCustomFields->TableName()));
      if (!IsCustomFieldsFieldName(field))
        inner += QStringLiteral("(L2.%1=%2) AND ")
                     .arg(SqlName(QStringLiteral("FieldID")))
                     .arg(GetCustomFieldID(DM, field, false, true, false));
      const QString valueField = QStringLiteral("L2.") + SqlName(QStringLiteral("ValueStr"));
      // One arg() call with several strings fills all places in a single pass, so a "%1" typed as
      // search text stays as it is. Chained calls would replace it.
      condition.Exact = QStringLiteral("(%1 in (%2%3))")
                            .arg(index, inner, BuildFieldCondition(valueField, kEquals, pair.Value, {}, true, false));
      condition.Partial = QStringLiteral("(%1 in (%2%3))")
                              .arg(index, inner, BuildFieldCondition(valueField, kContains, pair.Value, {}, true, false));
    } else {
      TField* member = main.FindField(field);
      if (!member) throw EError(QStringLiteral("Unknown field: ") + field);
      field = member->FieldName();
      if (member->DataType() == ftMemo) fMemo = true;
      condition.Exact = BuildFieldCondition(SqlName(field), kEquals, pair.Value, {}, true, false);
      condition.Partial = BuildFieldCondition(SqlName(field), kContains, pair.Value, {}, true, false);
    }
    fFields << field;
    fValues << value;
    fConditions << condition;
  }
  // Counted after empty rows are dropped: three rows with one filled in leave a single field,
  // which is searched as an ordinary one.
  fAnyField = AnyField && fFields.size() >= 2;
}

TMemberFindStep TMemberFindQuery::FirstStep() const {
  // A key lookup over several fields needs all of them to match, so OR rows begin with Email
  // alone. A custom field among them goes straight to the statement.
  if (fAnyField && !fCustom) return TMemberFindStep::EmailPrefix;
  if (RequiresSql()) return TMemberFindStep::Sql;
  return fExactFirst ? TMemberFindStep::ExactKey : TMemberFindStep::PrefixKey;
}

QVariant TMemberFindQuery::KeyValues() const {
  if (fValues.size() == 1) return fValues.first();
  return QVariant(QVariantList(fValues.begin(), fValues.end()));
}

QString TMemberFindQuery::Conditions(bool Exact) const {
  QStringList parts;
  for (const TCondition& c : fConditions) parts << (Exact ? c.Exact : c.Partial);
  return parts.join(fAnyField ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
}

QString TMemberFindQuery::SelectSql(bool Exact) const {
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
      .arg(SqlName(QStringLiteral("Index")), SqlName(fDM.tblMain->TableName()), Conditions(Exact));
}

QString TMemberFindQuery::EmailValue() const {
  for (int i = 0; i < fFields.size(); ++i)
    if (fFields[i].compare(QLatin1String("Email"), Qt::CaseInsensitive) == 0) return fValues[i].toString();
  return QString();
}
