#include "memberdb/FieldUpdate.h"

#include <optional>

#include "foundation/Exceptions.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/MemberFieldSet.h"
#include "memberdb/MemberGroupChanges.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/dmML.h"
#include "foundation/ConditionOperators.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kFieldUpdateSource = 118;

// The member-table field a target names, or none (calculated and counter
// fields are no targets).
TField* MemberTarget(TdmML& DM, const QString& FieldName) {
  if (FieldName.contains(u'"')) return nullptr;
  TField* Field = DM.tblMain->FindField(FieldName.trimmed());
  if (!Field || Field->IsCalculated() || Field->DataType() == ftAutoInc) return nullptr;
  return Field;
}

// The text a replace action leaves, or none when it changes nothing.
std::optional<QString> ReplacedText(const QString& Current, unsigned Flags, const QString& Value,
                                    const QString& TextToReplace) {
  const Qt::CaseSensitivity Case = Flags & fufMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  if (Flags & fufWholeField) {
    if (Current.compare(TextToReplace, Case) != 0) return std::nullopt;
    return Value;
  }
  QString Text = Current;
  Text.replace(TextToReplace, Value, Case);
  if (Text == Current) return std::nullopt;
  return Text;
}

}  // namespace

void UpdateFieldOfCurrentMember(TdmML& DM, int Mode, const QString& FieldName, const QString& Operator,
                                const QString& ConditionValue, const QString& ConditionField, unsigned Flags,
                                const QString& Value, const QString& TextToReplace,
                                bool AddGroupChangesToRemovedList) {
  if (Mode == fuReplace && TextToReplace.isEmpty()) throw EError(QStringLiteral("Text to replace unspecified"));
  TLORNEXTable& Members = *DM.tblMain;
  if (!Members.Active() || Members.IsEmpty()) throw EError(QStringLiteral("No member selected"));
  // An operator without a value ("has no value") is a condition too.
  if (!ConditionField.trimmed().isEmpty()) {
    QString Current;
    if (!GetMemberFieldValue(DM, ConditionField.trimmed(), true, Current, false))
      throw EError("Unknown Field: " + ConditionField);
    if (!EvaluateCondition(Current, Operator, ConditionValue, Flags & fufMatchCase)) return;
  }
  if (FieldName == QLatin1String("History")) {
    if (Mode == fuSet) SetCurrentMemberFieldValue(DM, FieldName, Value);
    return;
  }
  const QString Email = Members.FieldByName("Email")->AsString();
  if (FieldName.compare(QLatin1String("GROUP"), Qt::CaseInsensitive) == 0 && Mode != fuCopy) {
    if (!ChangeCurrentMemberGroups(DM, gcSetExactly, Value, MakeTildeTag(kFieldUpdateSource), false, false, 0, false,
                                   QString(), AddGroupChangesToRemovedList))
      throw EError("Error encountered setting group membership for " + Email);
    return;
  }
  TField* Field = MemberTarget(DM, FieldName);
  const bool Custom = !Field && CustomFieldExists(DM, FieldName) && !FieldName.contains(u'"');
  if (!Field && !Custom) throw EError("Invalid field: " + FieldName);

  QString NewValue = Value;
  if (Mode == fuCopy) {
    if (!GetMemberFieldValue(DM, Value.trimmed(), false, NewValue, false)) throw EError("Field not found: " + Value);
    Mode = fuSet;
  }
  if (Custom) {
    const int FieldID = GetCustomFieldID(DM, FieldName, false, true, false);
    if (Mode == fuSet) {
      SetCurrentMemberFieldValue(DM, FieldName, NewValue);
    } else {
      unsigned CustomFlags = 0;
      if (Flags & fufMatchCase) CustomFlags |= cffMatchCase;
      if (Flags & fufWholeField) CustomFlags |= cffWholeValue;
      SetCustomFieldValue(DM, FieldID, NewValue, GetCustomFieldType(DM, FieldName), cfmReplace, TextToReplace,
                          CustomFlags);
    }
    return;
  }
  const QString Current = Field->AsString();
  if (Mode == fuReplace) {
    const std::optional<QString> Replaced = ReplacedText(Current, Flags, NewValue, TextToReplace);
    if (!Replaced) return;
    NewValue = *Replaced;
  } else if (Flags & fufAppend && Field->FieldName() == QLatin1String("Comments") && !Current.isEmpty()) {
    NewValue = Current + "\r\n" + NewValue;
  }
  // "today-2" reads as "TODAY-2" on date fields.
  const TFieldType Type = Field->DataType();
  if ((Type == ftDate || Type == ftDateTime || Type == ftTimeStamp) &&
      NewValue.trimmed().startsWith(QLatin1String("TODAY"), Qt::CaseInsensitive))
    NewValue = NewValue.trimmed().toUpper();
  SetCurrentMemberFieldValue(DM, Field->FieldName(), NewValue);
}

void SetFieldOfCurrentMember(TdmML& DM, const QString& FieldName, const QString& Value, bool AppendNotes) {
  UpdateFieldOfCurrentMember(DM, fuSet, FieldName, QString(), QString(), QString(), AppendNotes ? fufAppend : 0,
                             Value, QString());
}
