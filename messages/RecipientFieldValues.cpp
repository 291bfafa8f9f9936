#include "messages/RecipientFieldValues.h"

#include <algorithm>

#include "foundation/AsciiCase.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/NameRoutines.h"
#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "messages/ConditionList.h"
#include "foundation/ConditionOperators.h"
#include "messages/ConditionalText.h"
#include "messages/FieldDefaults.h"
#include "foundation/LanguageCodes.h"
#include "messages/PersonalizationDates.h"
#include "messages/PersonalizationFields.h"
#include "messages/PersonalizationMerge.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/RecipientServices.h"

namespace {

const QString kCollectTag = QStringLiteral("GetPersonalizationFieldsForCurrentUser");

qsizetype IndexOfName(const QStringList& Values, const QString& Name) {
  for (qsizetype i = 0; i < Values.size(); ++i) {
    const QString& line = Values[i];
    const qsizetype eq = line.indexOf(u'=');
    if (eq == Name.size() && SameText(QStringView(line).left(eq).toString(), Name)) return i;
  }
  return -1;
}

// Name=Value, replacing the value of a name already present.
void SetValue(QStringList& Values, const QString& Name, const QString& Value) {
  const QString line = Name + u'=' + Value;
  const qsizetype at = IndexOfName(Values, Name);
  if (at >= 0)
    Values[at] = line;
  else
    Values << line;
}

bool ContainsField(const QStringList& Fields, const QString& Field) {
  return Fields.contains(Field, Qt::CaseInsensitive);
}

// The value of one field from the recipients file; False stops collecting.
bool FileRowValue(const QString& Entry, const QString& FieldName, bool ShowErrors, QString& Value) {
  const TRecipientFileRow* row = RecipientFileRow();
  if (!row) {
    AddToDebugLog(kCollectTag, QStringLiteral("No recipients file installed for the value of ") + Entry);
    if (ShowErrors)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("There is no recipients file to read the value of %1 from.").arg(Entry));
    return false;
  }
  if (row->FieldValue(FieldName, Value)) return true;
  Value.clear();
  if (!ShowErrors) return true;
  return ShowUserMessage(TMessageKind::Question,
                         QStringLiteral("The field %1 does not appear to be specified in your source file. Are you "
                                        "sure you want to continue?")
                             .arg(Entry),
                         TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

// The entry's field: a condition's own, else the placeholder's; the key
// (in capitals) and, for a condition, its operator, value and result key.
struct TFieldEntry {
  bool IsCondition = false;
  QString Key, Operator, Value, ConditionKey;
};
bool ParseFieldEntry(const QString& Entry, TFieldEntry& Out) {
  Out = TFieldEntry();
  QString name = Entry;
  Out.IsCondition = IsConditionField(Entry);
  if (Out.IsCondition) {
    const QString expression = RemoveConditionPrefix(Entry);
    if (!ParseConditionExpression(expression, name, Out.Operator, Out.Value, false)) return false;
    Out.ConditionKey = ConditionKey(expression).toUpper();
  }
  Out.Key = PlaceholderToFieldName(RemoveDateOffset(name)).toUpper();
  return !Out.Key.isEmpty();
}

// The fixed value of Key; false when Fixed does not name it.
bool FixedValue(const QStringList& Fixed, const QString& Key, QString& Value) {
  const qsizetype at = IndexOfName(Fixed, Key);
  if (at < 0) return false;
  Value = Fixed[at].mid(Key.size() + 1);
  return true;
}

}  // namespace

QStringList FieldsNotFixed(const QStringList& Fields, const QStringList& Fixed) {
  QStringList asked;
  for (const QString& entry : Fields) {
    TFieldEntry e;
    QString value;
    if (!ParseFieldEntry(entry, e) || !FixedValue(Fixed, e.Key, value)) asked << entry;
  }
  return asked;
}

void SetFixedFieldValues(QStringList& Values, const QStringList& Fields, const QStringList& Fixed) {
  for (const QString& entry : Fields) {
    TFieldEntry e;
    QString value;
    if (!ParseFieldEntry(entry, e) || !FixedValue(Fixed, e.Key, value)) continue;
    if (e.IsCondition)
      SetValue(Values, e.ConditionKey,
               EvaluateCondition(value, e.Operator, e.Value, false) ? QStringLiteral("True") : QStringLiteral("False"));
    else
      SetValue(Values, e.Key, value);
  }
}

bool GetPersonalizationFieldsUsedInMessage(QStringList& Fields, const QString& Text, bool ShowErrors,
                                           QStringList* Defaults, bool FieldsOnly) {
  Fields.clear();
  QStringList found;
  ExtractPersonalizationFields(Text, &found, FieldsOnly);
  // Stable, so that of fields differing only in case the first written is kept.
  std::stable_sort(found.begin(), found.end(),
                   [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  for (const QString& field : found)
    if (Fields.isEmpty() || Fields.last().compare(field, Qt::CaseInsensitive) != 0) Fields << field;
  bool result = true;
  if (!FieldsOnly) {
    TConditionList conditions;
    conditions.SetText(Text, false);
    for (int i = 0; i < conditions.Count(); ++i)
      Fields << QStringLiteral("CONDITION:") + conditions.GetCondition(i).Condition;
    if (!conditions.Errors().isEmpty()) {
      result = false;
      if (ShowErrors)
        ShowUserMessage(TMessageKind::Information,
                        QStringLiteral("The following errors exist in your conditional fields specification:\r\n\r\n") +
                            conditions.Errors().join(QStringLiteral("\r\n")));
    }
  }
  AddToDebugLog(QStringLiteral("GetPersonalizationFieldsUsedInMessage"),
                QStringLiteral("Fields: ") + Fields.join(QStringLiteral(", ")));
  if (Defaults) BuildFieldDefaultsList(*Defaults, Fields);
  return result;
}

bool GetPersonalizationFieldsForCurrentUser(int Mode, QStringList& Values, const QStringList& Fields,
                                            const QString& GroupName, bool ShowErrors, bool ClearFirst) {
  if (ClearFirst) Values.clear();
  TRecipientMemberServices& member = RecipientMemberServices();
  bool result = true;
  for (const QString& entry : Fields) {
    const bool isCondition = IsConditionField(entry);
    QString name = entry, conditionOperator, conditionValue, conditionKey;
    if (isCondition) {
      const QString expression = RemoveConditionPrefix(entry);
      if (!ParseConditionExpression(expression, name, conditionOperator, conditionValue, ShowErrors)) {
        if (ShowErrors) {
          result = false;
          break;
        }
        continue;
      }
      conditionKey = ConditionKey(expression).toUpper();
    }
    const QString fieldName = PlaceholderToFieldName(RemoveDateOffset(name));
    const QString key = fieldName.toUpper();
    AddToDebugLog(kCollectTag, QStringLiteral("Field: ") + entry);
    if (key.isEmpty() || IsComputedField(name)) continue;

    QString value;
    try {
      if (Mode == rvmExample) {
        value = QStringLiteral("EXAMPLE_") + key;
      } else if (key == QLatin1String("GROUP")) {
        if (Mode != rvmRecipientFile)
          value = SameText(GroupName, kMembersFieldsGroup) ? member.CurrentMemberGroupsText() : GroupName;
      } else if (Mode == rvmRecipientFile) {
        if (!FileRowValue(entry, fieldName, ShowErrors, value)) {
          result = false;
          break;
        }
      } else if (!member.CurrentMemberFieldValue(fieldName, isCondition, value, ShowErrors)) {
        result = false;
        break;
      }
      AddToDebugLog(kCollectTag, QStringLiteral("Value: ") + value);
    } catch (const std::exception& e) {
      value.clear();
      AddToDebugLog(kCollectTag, QStringLiteral("Error: ") + ExceptionMessage(e));
      if (ShowErrors)
        ShowUserMessage(TMessageKind::Error,
                        QStringLiteral("Data could not be retrieved for the field specified by the value, %1:\r\n\r\n")
                                .arg(entry) +
                            ExceptionMessage(e));
    }
    if (isCondition) {
      const bool holds = EvaluateCondition(value, conditionOperator, conditionValue, false);
      SetValue(Values, conditionKey, holds ? QStringLiteral("True") : QStringLiteral("False"));
    } else if (!value.isEmpty()) {
      SetValue(Values, key, LineBreaksToPipes(value));
    }
  }
  AddToDebugLog(kCollectTag, QStringLiteral("DestStrings: ") + Values.join(QStringLiteral(", ")));
  return result;
}

bool GetMemberFieldValues(QStringList& Values, const QStringList& Fields, const QString& GroupName,
                          bool ShowErrors, bool ClearFirst) {
  return GetPersonalizationFieldsForCurrentUser(rvmCurrentMember, Values, Fields, GroupName, ShowErrors, ClearFirst);
}

bool GetFileRecipientFieldValues(QStringList& Values, const QStringList& Fields, bool ShowErrors, bool ClearFirst) {
  return GetPersonalizationFieldsForCurrentUser(rvmRecipientFile, Values, Fields, QString(), ShowErrors, ClearFirst);
}

bool GetExampleFieldValues(QStringList& Values, const QStringList& Fields) {
  return GetPersonalizationFieldsForCurrentUser(rvmExample, Values, Fields, QString(), false, true);
}

void BuildMemberFieldValues(QStringList& Values, const QString& Email, const QString& FullName, bool AddMissing,
                            const QStringList* Fields) {
  Values.clear();
  Values << QStringLiteral("EMAIL=") + Email;
  if (!FullName.isEmpty()) {
    Values << QStringLiteral("FULLNAME=") + FullName;
    const QString first = ExtractFirstName(FullName, true), last = ExtractLastName(FullName);
    if (!first.isEmpty()) Values << QStringLiteral("FIRSTNAME=") + first;
    if (!last.isEmpty()) Values << QStringLiteral("LASTNAME=") + last;
  }
  if (!AddMissing || !Fields) return;
  for (const QString& field : *Fields) {
    if (IsConditionField(field) || IsComputedField(field)) continue;
    const QString key = PlaceholderToFieldName(RemoveDateOffset(field)).toUpper();
    if (!key.isEmpty() && IndexOfName(Values, key) < 0) Values << key + u'=' + key;
  }
}

void PersonalizeForAddress(const QString& Text, TMergeTarget Target, const TSmtpAddress& Recipient,
                           const TQVTAddress& Address, const QString& Language, bool Success,
                           const QString& ResultText, const QString& ResultInEnglish, const QString& GroupName,
                           TDateTime Date, const QStringList* ExtraValues, const TSmtpAddress& Sender,
                           const QString& Signature, const QString& DateFormat, const QString& DateCurrentYear,
                           bool IncludeMemberFields, QString& Result) {
  TRecipientMemberServices& member = RecipientMemberServices();
  TQVTAddress address = Address;
  member.CompleteAddressNames(address, Recipient);
  member.GuessMemberCountry(Recipient, address.Country);

  // Earlier values win: the merge takes the first line of a name.
  QStringList fields, values;
  const auto add = [&](const QString& Placeholder, const QString& Value) {
    if (!ContainsField(fields, Placeholder)) fields << Placeholder;
    if (!Value.isEmpty()) values << PlaceholderToFieldName(Placeholder).toUpper() + u'=' + LineBreaksToPipes(Value);
  };
  const auto addField = [&](const char* FieldName, const QString& Value) {
    add(FieldNameToPlaceholder(QLatin1String(FieldName)), Value);
  };
  add(QStringLiteral("%FullName%"), Recipient.Name);
  add(QStringLiteral("%Email%"), GetSmtpAddressEmail(Recipient));
  add(QStringLiteral("%FirstName%"), address.FirstName);
  add(QStringLiteral("%LastName%"), address.LastName);
  const bool hasRecord = !IsQVTAddressEmpty(address);
  if (hasRecord || !address.Country.isEmpty()) addField("Country", address.Country);
  if (hasRecord) {
    addField("Company", address.Company);
    addField("Address", address.Address);
    addField("City", address.City);
    addField("State", address.State);
    addField("ZIP", address.ZIP);
    addField("Phone", address.Phone);
    addField("Fax", address.Fax);
    addField("Mobile", address.Mobile);
    addField("Title", address.Title);
    if (address.Birthday >= 1) addField("Birthday", GetQVTAddressBirthdayText(address));
    if (!address.Gender.isEmpty()) addField("Sex", GetQVTAddressGenderText(address));
  }
  const QString languageName = LanguageCodeToName(Language);
  addField("Language", languageName.isEmpty() ? Language : languageName);
  add(QStringLiteral("%Result%"), ResultText);
  add(QStringLiteral("%ResultInEnglish%"), ResultInEnglish);
  const bool allGroups = SameText(GroupName, QStringLiteral("ALL")) || SameText(GroupName, QStringLiteral("ALL GROUPS"));
  add(QStringLiteral("%Group%"), allGroups ? QStringLiteral("All Groups") : GroupName);
  add(QStringLiteral("%Date%"), DateTimeToText(DateOrNow(Date, 0)));
  add(QStringLiteral("%SenderEmail%"), GetSmtpAddressEmail(Sender));
  add(QStringLiteral("%SenderName%"), Sender.Name);
  add(QStringLiteral("%Signature%"), Signature);
  const QString success = QStringLiteral("SUCCESS=TRUE");
  fields << QStringLiteral("CONDITION:") + success;
  values << ConditionKey(success).toUpper() + u'=' + (Success ? QStringLiteral("True") : QStringLiteral("False"));
  if (ExtraValues) {
    for (const QString& line : *ExtraValues) {
      const qsizetype eq = line.indexOf(u'=');
      if (eq > 0) add(FieldNameToPlaceholder(line.left(eq)), line.mid(eq + 1));
    }
  }

  if (IncludeMemberFields) {
    QStringList used, asked;
    GetPersonalizationFieldsUsedInMessage(used, Text, false, nullptr, false);
    for (const QString& field : used) {
      const bool listed = ContainsField(fields, field);
      if (!listed) fields << field;
      if (!listed || IsNameField(field)) asked << field;
    }
    if (!asked.isEmpty() && member.LocateMemberByEmail(Recipient)) {
      QStringList memberValues;
      GetMemberFieldValues(memberValues, asked, kMembersFieldsGroup, false, true);
      values << memberValues;
    }
  }
  ReplacePersonalizationFields(Text, Target, Recipient, fields, values, nullptr, Sender, Signature, DateFormat,
                               DateCurrentYear, Result);
}

bool IsNameField(const QString& Placeholder) {
  return ContainsText(QStringLiteral("FullName"), Placeholder) ||
         ContainsText(QStringLiteral("FirstName"), Placeholder) ||
         ContainsText(QStringLiteral("LastName"), Placeholder);
}
