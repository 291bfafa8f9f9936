/*
 * Turns a field name into display text for the member on which tblMain stands, without changing
 * the record. GetCurrentMemberFieldValue tries the name in a fixed order: the computed
 * PostalAddress, a column of tblMain, a custom field, and at last the question to the user.
 * Columns whose stored form is not fit to show (codes, group numbers, dates, line breaks) each
 * have a branch of their own; the rest go out as stored. The postal block is built separately from
 * the same record.
 */
#include "memberdb/CurrentMemberFieldValue.h"

#include <QRegularExpression>

#include "foundation/AsciiCase.h"
#include "foundation/DateTimeText.h"
#include "foundation/NameRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/TrimRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/dmML.h"
#include "foundation/LanguageCodes.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QString FieldText(TLORNEXTable& Table, const char* Name) { return Table.FieldByName(QLatin1String(Name))->AsString(); }

bool IsDateField(const TField& Field) {
  switch (Field.DataType()) {
    case ftDate: case ftDateTime: case ftTimeStamp: return true;
    default: return false;
  }
}

// The member's names with the empty ones completed from the others.
void CompletedNames(TLORNEXTable& Main, QString& FullName, QString& FirstName, QString& LastName) {
  // The names are completed in the caller's strings only; the record keeps its empty fields.
  FullName = FieldText(Main, "FullName");
  FirstName = FieldText(Main, "FirstName");
  LastName = FieldText(Main, "LastName");
  MemberRecords::CompleteMemberNames(FullName, FirstName, LastName);
}

}  // namespace

// Collects possible lines from top to bottom without checking them; the last loop alone trims them
// and drops the empty ones. A new kind of line therefore only has to be added at its place among
// the candidates.
QString GetCurrentMemberPostalAddress(TdmML& DM) {
  TLORNEXTable& Main = *DM.tblMain;
  const TPostalBlockSettings settings = MemberRecords::PostalBlockSettings();
  QString fullName, firstName, lastName;
  CompletedNames(Main, fullName, firstName, lastName);
  const QString name = TrimStr(fullName);
  const QString company = TrimStr(FieldText(Main, "Company"));
  QStringList candidates;
  // With 0 the name stands alone and the company replaces it only when the name is empty; 1 is the
  // reverse; other values give both, name first.
  switch (settings.Recipient) {
    case 0: candidates << (name.isEmpty() ? company : name); break;
    case 1: candidates << (company.isEmpty() ? name : company); break;
    default: candidates << name << company; break;
  }
  candidates << FieldText(Main, "Address").split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  // City, state and ZIP share one line, and empty parts leave no double blank: "Springfield", ""
  // and "12345" give "Springfield 12345".
  QStringList place;
  for (const char* field : {"City", "State", "ZIP"})
    if (const QString part = TrimStr(FieldText(Main, field)); !part.isEmpty()) place << part;
  candidates << place.join(u' ');
  const QString country = TrimStr(FieldText(Main, "Country"));
  // The country is left out when it equals SkipCountry, ignoring case; an empty SkipCountry leaves
  // out none.
  if (settings.SkipCountry.isEmpty() || !SameText(country, TrimStr(settings.SkipCountry)))
    candidates << country;
  QStringList lines;
  for (const QString& candidate : candidates) {
    const QString line = TrimStr(candidate);
    // Only a direct repetition is dropped: a member whose name and company are both "Acme" gets
    // one such line, while equal lines further apart both stay.
    if (!line.isEmpty() && (lines.isEmpty() || lines.last() != line)) lines << line;
  }
  return lines.join(QStringLiteral("\r\n"));
}

// True means that the name is known or the user chose to go on, not that there is a value; Value
// may be empty in either case.
bool GetCurrentMemberFieldValue(TdmML& DM, const QString& FieldName, bool ForCondition, QString& Value,
                                bool ShowErrors) {
  Value.clear();
  TLORNEXTable& Main = *DM.tblMain;
  const QString name = TrimStr(FieldName);
  // Checked before the table columns, as the block is computed and not read from a single column.
  if (SameText(name, QStringLiteral("PostalAddress"))) {
    Value = LineBreaksToBars(GetCurrentMemberPostalAddress(DM));
    return true;
  }
  TField* field = name.isEmpty() ? nullptr : Main.FindField(name);
  if (field) {
    const QString fieldName = field->FieldName();
    if (SameText(fieldName, QStringLiteral("Index"))) {
      Value = ForCondition ? QString::number(field->AsInteger()) : GetCurrentMemberUID(DM);
    } else if (SameText(fieldName, QStringLiteral("LastGroupJoined"))) {
      const int group = field->AsInteger();
      // Without a group number above 0 the value stays empty.
      if (group > 0) Value = GetGroupName(*DM.tblGroups, group, true);
    } else if (SameText(fieldName, QStringLiteral("GroupMembership"))) {
      Value = GetCurrentMemberGroupsText(DM);
    } else if (SameText(fieldName, QStringLiteral("Language"))) {
      Value = LanguageCodeToName(field->AsString());
    } else if (SameText(fieldName, QStringLiteral("Sex"))) {
      Value = GenderToText(field->AsString());
    } else if (SameText(fieldName, QStringLiteral("Address"))) {
      Value = LineBreaksToBars(field->AsString());
    } else if (IsDateField(*field)) {
      const QVariant v = field->AsVariant();
      // A null date becomes 0 and so falls under the day 1 limit, which leaves Value empty.
      const TDateTime date = v.isNull() ? 0 : QDateTimeToDateTime(v.toDateTime());
      if (date >= 1) Value = ForCondition ? DateToShortText(date) : DateTimeToText(date);
    } else if (SameText(fieldName, QStringLiteral("FullName")) || SameText(fieldName, QStringLiteral("FirstName")) ||
               SameText(fieldName, QStringLiteral("LastName"))) {
      QString fullName = FieldText(Main, "FullName"), firstName = FieldText(Main, "FirstName"), lastName = FieldText(Main, "LastName");
      // Here the names are completed only while the setting is on, whereas the postal block
      // completes them regardless.
      if (MemberRecordServices().GuessFirstLastName) MemberRecords::CompleteMemberNames(fullName, firstName, lastName);
      Value = SameText(fieldName, QStringLiteral("FullName"))    ? fullName
              : SameText(fieldName, QStringLiteral("FirstName")) ? firstName
                                                                 : lastName;
    } else {
      Value = field->AsString();
    }
    return true;
  }
  // "Shoe size" also finds a field named "Shoe_size". GetCustomFieldValueByName makes the same two
  // attempts, so it gets the name unchanged. Its result is ignored: a known field without a value
  // for this member is an empty text, not an error.
  if (CustomFieldExists(DM, name) || CustomFieldExists(DM, QString(name).replace(u' ', u'_'))) {
    GetCustomFieldValueByName(DM, name, Value, false);
    return true;
  }
  if (!ShowErrors) return false;
  return ShowUserMessage(TMessageKind::Question,
                         QStringLiteral("The field \"%1\" does not appear to be valid. Are you sure you want to "
                                        "continue?")
                             .arg(FieldName),
                         TMessageButtons::YesNo) == TMessageAnswer::Yes;
}
