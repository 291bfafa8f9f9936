#include "importexport/print/PrintMemberChoice.h"

namespace {
constexpr int kMaxMaskBit = 31;
}

TPrintMemberState PrintMemberChoice(int SelectedRows, bool MemberViewShown, bool DefaultExportDisplayed) {
  TPrintMemberState s;
  s.SelectedEnabled = SelectedRows >= 2;
  s.DisplayedEnabled = MemberViewShown;
  if (s.SelectedEnabled) s.Choice = TPrintMembers::Selected;
  else if (DefaultExportDisplayed && s.DisplayedEnabled) s.Choice = TPrintMembers::Displayed;
  else s.Choice = TPrintMembers::All;
  return s;
}

bool IsPrintMemberView(int ViewNumber) { return ViewNumber >= 4 && ViewNumber <= 6; }

const QStringList& PrintFieldNames() {
  static const QStringList names = {
      "Email",      "Group Membership", "Full Name", "Title",         "First Name",          "Last Name",
      "Company",    "Address",          "City",      "State/Province", "ZIP/Postcode",       "Country",
      "Phone",      "Mobile Phone",     "Fax",       "Birthday",      "Sex",                 "Language",
      "Join Date",  "Notes",            "Member ID", "Vacation",      "All Custom Fields",   "All Statistics Fields"};
  return names;
}

QList<bool> PrintFieldChecks(const QString& Stored) {
  QList<bool> checks;
  for (qsizetype i = 0; i < PrintFieldNames().size(); ++i) checks << (i < Stored.size() && Stored[i] == u'1');
  return checks;
}

QString StorePrintFieldChecks(const QList<bool>& Checks) {
  QString stored;
  for (bool c : Checks) stored += c ? u'1' : u'0';
  return stored;
}

QSet<int> PrintFieldMask(const QList<bool>& Checks) {
  QSet<int> mask;
  for (int i = 0; i < Checks.size() && i <= kMaxMaskBit; ++i)
    if (Checks[i]) mask.insert(i);
  return mask;
}
