/*
 * Turns a member's data into the text lines of a member record. Build creates a short-lived object
 * that refers to the caller's data and options, runs the requested parts in a fixed order and
 * returns the collected lines. Named lines go through AddDetailLine, which handles quoting and
 * empty values, while headings, blank lines and the subscription report are appended directly. The
 * parts depend on each other: IncludeMain and IncludeAddress also change what the other blocks
 * list.
 */
#include "memberdb/MemberRecordLines.h"

#include <QRegularExpression>

#include "foundation/CsvField.h"
#include "memberdb/MemberPropertyNumbers.h"

namespace {

// The properties the other block never lists (the e-mail strip's and the
// new member's options).
bool IsOutsideOtherBlock(int N) {
  return N == mpEmail || N == mpFullName || N == mpGroupMembership || N == mpSendAcknowledgement ||
         N == mpSendWelcomeMessage || N == mpRemoteAdministrator;
}
bool IsIdentityProperty(int N) {
  // These are ranges over the enum, 2 to 4 and 11 to 17, so a property renumbered into or out of
  // them changes blocks.
  return (N >= mpTitle && N <= mpLastName) || (N >= mpPhone && N <= mpUserID);
}
bool IsAddressProperty(int N) { return N >= mpCompany && N <= mpCountry; }

}  // namespace

QStringList TMemberRecordLines::Build(const TMemberRecordData& Data, const TMemberRecordOptions& Options) {
  TMemberRecordLines b(Data, Options);
  if (Options.IncludeMain) b.AddMain();
  // With IncludeOther set, AddOther lists company to country itself, and a separate address block
  // would repeat them.
  if (Options.IncludeAddress && !Options.IncludeOther) b.AddAddress();
  if (Options.IncludeOther) b.AddOther();
  if (Options.IncludeCustomFields) {
    if (Options.WithHeadings && !Data.CustomFields.isEmpty()) b.AddEmptyLine();
    for (const TMemberRecordEntry& e : Data.CustomFields) b.AddDetailLine(e.Name, e.Value, false);
  }
  if (Options.IncludeHistory && !Data.History.isEmpty()) {
    if (Options.WithHeadings) {
      b.AddEmptyLine();
      b.fLines << QStringLiteral("History:");
    }
    for (const TMemberRecordEntry& e : Data.History) b.AddDetailLine(e.Name, e.Value, false);
  }
  if (Options.IncludeSubscriptionDetails) {
    if (Options.WithHeadings) {
      b.AddEmptyLine();
      b.fLines << QStringLiteral("Subscription Details:");
    }
    b.fLines << Data.SubscriptionReport;
  }
  return b.fLines;
}

void TMemberRecordLines::AddDetailLine(const QString& Name, const QString& Value, bool KeepEmpty) {
  if (Name.isEmpty()) return;
  // Quoted output ignores KeepEmpty, so a name with an empty value still gives a line.
  if (fOptions.CsvQuoting) {
    fLines << CsvCell(Name, u',') + fOptions.Separator + CsvCell(Value, u',');
    return;
  }
  if (KeepEmpty || !Value.isEmpty()) fLines << Name + fOptions.Separator + Value;
}

const TMemberRecordProperty& TMemberRecordLines::Property(int N) const {
  // Static, because a reference to it is returned and must outlive the call.
  static const TMemberRecordProperty kEmpty;
  return N >= 0 && size_t(N) < fData.Properties.size() ? fData.Properties[size_t(N)] : kEmpty;
}

void TMemberRecordLines::AddMain() {
  // Without the address block the main part is a full identity list; with it, just e-mail, full
  // name and groups.
  if (!fOptions.IncludeAddress) {
    const struct {
      const char* Name;
      int Number;
    } identity[] = {{"Title", mpTitle},       {"First Name", mpFirstName}, {"Last Name", mpLastName},
                    {"User ID", mpUserID},    {"Birthday", mpBirthday},    {"Gender", mpGender},
                    {"Language", mpLanguage}, {"Email", mpEmail},          {"Phone", mpPhone},
                    {"Mobile", mpMobile},     {"Fax", mpFax}};
    for (const auto& line : identity) {
      const QString value = line.Number == mpLanguage ? fData.LanguageName : Property(line.Number).Text;
      // Fax is the one identity line dropped when empty.
      AddDetailLine(QLatin1String(line.Name), value, line.Number != mpFax);
    }
    return;
  }
  AddDetailLine(QStringLiteral("Email"), Property(mpEmail).Text, false);
  AddDetailLine(QStringLiteral("Full Name"), Property(mpFullName).Text, false);
  AddDetailLine(QStringLiteral("Groups"), fData.Groups, false);
  if (fOptions.WithHeadings) AddEmptyLine();
}

void TMemberRecordLines::AddAddress() {
  AddDetailLine(QStringLiteral("Company"), Property(mpCompany).Text, false);
  // The two-character break comes first in the pattern; otherwise it would split twice and add an
  // empty line.
  const QStringList street = Property(mpAddress).Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  AddDetailLine(QStringLiteral("Address"), street.value(0), true);
  // The name is a blank because AddDetailLine drops lines with an empty name. With the default
  // separator, a second line "Flat 2" becomes " : Flat 2".
  for (qsizetype i = 1; i < street.size(); ++i) AddDetailLine(QStringLiteral(" "), street[i], false);
  AddDetailLine(QStringLiteral("City"), Property(mpCity).Text, true);
  AddDetailLine(QStringLiteral("State/Province"), Property(mpState).Text, true);
  AddDetailLine(QStringLiteral("ZIP/Postcode"), Property(mpZIP).Text, true);
  AddDetailLine(QStringLiteral("Country"), Property(mpCountry).Text, true);
}

void TMemberRecordLines::AddOther() {
  if (!fOptions.IncludeMain) AddDetailLine(QStringLiteral("Groups"), fData.Groups, false);
  for (int n = 0; n < kMemberPropertyCount; ++n) {
    if (IsOutsideOtherBlock(n) || (!fOptions.IncludeMain && IsIdentityProperty(n)) ||
        (!fOptions.IncludeAddress && IsAddressProperty(n)))
      continue;
    // A property missing from the data has an empty name and so gives no line, even with quoting.
    AddDetailLine(Property(n).Name, Property(n).Value, false);
  }
}
