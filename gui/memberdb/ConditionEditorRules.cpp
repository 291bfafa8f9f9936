/*
 * Maps the kind of a field to the operators, the value editor and the choices a condition offers.
 * ConditionFieldKind comes first, as the kind it returns drives the others. After a field change
 * ConditionEditorForKind gives the editor; after an operator change ConditionEditorForOperator
 * corrects it. The functions keep no state, so the caller passes in what is shown or selected.
 */
#include "gui/memberdb/ConditionEditorRules.h"

#include "foundation/AddressDataHooks.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/SendHistoryAccessors.h"
#include "foundation/ConditionOperators.h"
#include "foundation/LanguageCodes.h"

namespace {

// The kinds whose editor depends on the operator. Yes/no, gender and sent message use a list too,
// but offer only "=" and "<>", so they need no switch.
bool IsListKind(int Kind) { return Kind == fvkCountry || Kind == fvkTopLevelDomain || Kind == fvkLanguage || Kind == fvkGroup; }

}  // namespace

QStringList ConditionOperatorsForKind(int Kind, bool ForSearchBar) {
  switch (Kind) {
    case fvkNumber: case fvkDate: case fvkHistoryCode: case fvkAnnualDate:
      return ForSearchBar ? QStringList{"=", "<>", "<", ">", ">*<", "*</>*"} : QStringList{"=", "<>", "<", ">"};
    case fvkYesNo: case fvkGender: case fvkSentMessage:
      return {"=", "<>"};
    default:
      // Kinds numbered above fvkAnnualDate get equality only. Text, the four list kinds and any
      // unlisted lower number go on to the full set.
      if (Kind > fvkAnnualDate) return {"=", "<>"};
      return ForSearchBar ? QStringList{"=", "<>", "*=", "*<>", "<", ">", "<>~", "=~", ">*<", "*</>*"}
                          : QStringList{"=", "<>", "*=", "*<>", "<", ">", "<>~", "=~"};
  }
}

int ConditionFieldKind(TdmML* DM, const QString& FieldName) {
  if (FieldName.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0 || !DM) return fvkText;
  try {
    const int Kind = GetFieldValueKind(*DM, FieldName);
    return Kind == fvkUnknown ? fvkText : Kind;
  } catch (const std::exception&) {
    // A lookup that throws degrades to text, so the caller still gets a usable kind.
    return fvkText;
  }
}

TConditionEditor ConditionEditorForKind(int Kind, bool HasCheckedList, bool HasGroupTree) {
  switch (Kind) {
    case fvkNumber: return TConditionEditor::Number;
    case fvkDate: case fvkHistoryCode: case fvkAnnualDate: return TConditionEditor::Date;
    case fvkYesNo: case fvkGender: case fvkSentMessage: return TConditionEditor::List;
    case fvkCountry: case fvkTopLevelDomain: case fvkLanguage:
      return HasCheckedList ? TConditionEditor::CheckedList : TConditionEditor::List;
    case fvkGroup: return HasGroupTree ? TConditionEditor::GroupTree : TConditionEditor::List;
    default: return TConditionEditor::Text;
  }
}

TConditionEditor ConditionEditorForOperator(int Kind, int Operator, TConditionEditor Shown, bool HasCheckedList,
                                            bool HasGroupTree) {
  if (!IsListKind(Kind)) return Shown;
  // The editor is worked out again from the kind because Shown may be the text edit left by an
  // earlier operator: going from "*=" back to "=" has to bring the list back.
  if (Operator == coEqual || Operator == coNotEqual) return ConditionEditorForKind(Kind, HasCheckedList, HasGroupTree);
  return TConditionEditor::Text;
}

QString OperatorAfterListChange(const QStringList& OldList, const QString& OldSelected, const QStringList& NewList) {
  // From text to number the lists differ and "*=" is wanted, but the number list lacks it, so its
  // first entry "=" is selected. From text to country a selected "<>~" stays, as both kinds share
  // one list.
  const QString Wanted = OldList != NewList ? QStringLiteral("*=") : OldSelected;
  if (NewList.contains(Wanted)) return Wanted;
  return NewList.isEmpty() ? QString() : NewList.first();
}

QString ConditionOperatorItemCaption(const QString& Operator, int Kind) {
  const bool DateWording = Kind == fvkText || Kind == fvkDate || Kind == fvkCountry || Kind == fvkTopLevelDomain ||
                           Kind == fvkLanguage || Kind == fvkGroup || Kind == fvkHistoryCode || Kind == fvkAnnualDate;
  return ConditionOperatorCaption(StrToConditionOperator(Operator), DateWording);
}

bool IsDateEditorKind(int Kind) { return Kind == fvkDate || Kind == fvkHistoryCode || Kind == fvkAnnualDate; }

void FillConditionValueList(TdmML* DM, QStringList& Strings, int Kind) {
  Strings.clear();
  switch (Kind) {
    case fvkYesNo: Strings = {"True", "False"}; break;
    case fvkCountry: CountryNames(Strings); break;
    case fvkTopLevelDomain: KnownTLDList(Strings, false); break;
    case fvkLanguage: FillLanguageList(Strings, false); break;
    case fvkGender: Strings = {"Female", "Male", "Unspecified"}; break;
    // Groups and sent messages come from the database, so a null DM leaves the list empty; the
    // other choices need none.
    case fvkGroup: if (DM) Strings = GetGroupNameList(*DM, false); break;
    case fvkSentMessage: if (DM) FillRecentSentMessagesList(*DM, Strings); break;
    default: break;
  }
}

bool IsNotLikeOperator(const QString& Operator) {
  return Operator.compare(QLatin1String("=~"), Qt::CaseInsensitive) != 0 &&
         Operator.compare(QLatin1String("<>~"), Qt::CaseInsensitive) != 0;
}
