#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "importexport/export/writers/ExportCell.h"

class TdmML;
class TLORNEXTable;

// The export fields of members (numbers 0 to 23, as the export dialog lists
// them) and the cells of one member in the fixed column order: Member ID,
// E-mail, Group ... Vacation, the custom fields, the statistics.

enum TExportField {
  efEmail = 0, efGroups = 1, efFullName = 2, efTitle = 3, efFirstName = 4, efLastName = 5, efCompany = 6,
  efAddress = 7, efCity = 8, efState = 9, efZIP = 10, efCountry = 11, efPhone = 12, efMobile = 13, efFax = 14,
  efBirthday = 15, efSex = 16, efLanguage = 17, efJoinDate = 18, efNotes = 19, efMemberID = 20, efVacation = 21,
  efCustomFields = 22, efStatistics = 23
};
constexpr int kExportFieldCount = 24;

// The dialog's entries, "Email" ... "All Statistics Fields".
const QStringList& ExportFieldEntries();

// How the cells of a row are formed.
struct TMemberRowForm {
  bool OneGroup = false;     // a group's export: its join date and reminders
  bool LineBreaksAsBars = false;  // text and HTML output: Address and Notes on one line
  bool NumericMemberID = false;   // the member ID as its number instead of "UID" and the number
};

// One export column: its heading and the export field it belongs to.
struct TMemberExportColumn {
  QString Heading;
  int Field;
};
// The columns of the chosen Fields (empty: all) in column order.
QList<TMemberExportColumn> MemberExportColumns(const QSet<int>& Fields, const QStringList& CustomFieldNames, bool OneGroup);

// A member's values apart from its table row: its groups text, custom
// values (by custom field, in order) and, for a group's export, the
// membership's join date and reminders.
struct TMemberExtras {
  QString Groups;
  QStringList CustomValues;
  TDateTime GroupJoinDate = 0;
  int GroupReminderCount = 0;
  TDateTime GroupLastReminder = 0;
};
// The cells of the member at Members' current record for Columns.
TExportRow MemberExportCells(TLORNEXTable& Members, const TMemberExtras& Extras,
                             const QList<TMemberExportColumn>& Columns, const TMemberRowForm& Form);
// The member's groups: the group joined last when it is in one group, else
// the list of its groups.
QString MemberGroupsText(TdmML& DM, TLORNEXTable& Members, int MemberID);
// Group is a whole item of the comma-separated Groups (ignoring case).
bool GroupsTextHolds(const QString& Groups, const QString& Group);
