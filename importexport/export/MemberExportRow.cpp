/*
 * Turns a member record into a row of export cells under matching headings. MemberExportColumns
 * lists the columns for the chosen fields: the fixed ones, then custom fields, then statistics.
 * MemberExportCells walks that list for each member and takes values from the current record or
 * from the extras gathered beforehand. Both must be given the same OneGroup setting, or group
 * headings would stand over general values. MemberGroupsText and GroupsTextHolds produce and
 * search the text of a member's groups.
 */
#include "importexport/export/MemberExportRow.h"

#include "foundation/DateTimeText.h"
#include "foundation/QVTAddress.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "foundation/LanguageCodes.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// One statistics column: its headings, the member field it reads, and whether that field is shown
// as a date or as a count.
struct TStatisticsColumn {
  const char* Heading;
  const char* GroupHeading;  // a group's export; null: as Heading
  const char* Field;
  bool Date;
};
// The order is that of the exported columns, and MemberExportCells finds a row by its position
// here. Rows inserted before the last two shift the indexes below.
constexpr TStatisticsColumn kStatistics[] = {
    {"Activity Count", nullptr, "ActivityCount", false},
    {"Last Activity", nullptr, "LastActivity", true},
    {"Read Receipt Count", nullptr, "ReadReceiptCount", false},
    {"Last Read Receipt", nullptr, "LastReadReceipt", true},
    {"Response Count", nullptr, "ClickCount", false},
    {"Last Response", nullptr, "LastClick", true},
    {"Admin Sent Count", nullptr, "AdminSentCount", false},
    {"Last Admin Sent", nullptr, "AdminSentDate", true},
    {"User Sent Count", nullptr, "UserSentCount", false},
    {"Last User Sent", nullptr, "UserSentDate", true},
    {"Bounce Count", nullptr, "BounceCount", false},
    {"Last Bounce", nullptr, "LastBounce", true},
    {"Reminder Sent Count", "Group Reminder Sent Count", "ReminderSentCount", false},
    {"Last Reminder", "Last Group Reminder", "LastReminder", true},
};
// Positions in kStatistics, counted from 0, of the two reminder columns whose values come from the
// group in a one-group export. They must be kept in step with the table.
constexpr int kGroupReminderCount = 12, kGroupLastReminder = 13;

// The fixed columns before the custom fields, with their export fields.
struct TFixedColumn {
  const char* Heading;
  int Field;
};
// Sets the order of the exported columns, which differs from the order in ExportFieldEntries:
// Member ID comes first here and near the end there.
constexpr TFixedColumn kFixed[] = {
    {"Member ID", efMemberID}, {"E-mail", efEmail},     {"Group", efGroups},       {"Full Name", efFullName},
    {"Title", efTitle},        {"First Name", efFirstName}, {"Last Name", efLastName}, {"Company", efCompany},
    {"Address", efAddress},    {"City", efCity},        {"State", efState},        {"ZIP", efZIP},
    {"Country", efCountry},    {"Phone", efPhone},      {"Mobile Phone", efMobile}, {"Fax", efFax},
    {"Birthday", efBirthday},  {"Sex", efSex},          {"Language", efLanguage},  {"Join Date", efJoinDate},
    {"Notes", efNotes},        {"Vacation", efVacation}};

QString Text(TLORNEXTable& T, const char* Field) { return T.FieldByName(QLatin1String(Field))->AsString(); }

// Puts a multi-line text on one line. The pair is replaced first, so that "a\r\nb" becomes "a|b"
// and not "a||b".
QString Bars(QString S) {
  S.replace(QLatin1String("\r\n"), QLatin1String("|"));
  S.replace(u'\r', u'|');
  S.replace(u'\n', u'|');
  return S;
}

// A date of 0 or below becomes a date cell with value 0 and empty text, so a missing date is not
// printed as a real day.
TExportCell ShortDateCell(TDateTime D) {
  return TExportCell::OfDateTime(D > 0 ? D : 0, D > 0 ? DateToShortText(D) : QString(), true);
}

TExportCell CountCell(int N) { return TExportCell::OfNumber(N, QString::number(N)); }

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The last two entries each stand for a whole family of columns.
const QStringList& ExportFieldEntries() {
  static const QStringList entries{
      "Email",   "Group Membership", "Full Name", "Title",    "First Name",    "Last Name",  "Company",
      "Address", "City",             "State/Province", "ZIP/Postcode", "Country", "Phone", "Mobile Phone",
      "Fax",     "Birthday",         "Sex",       "Language", "Join Date",     "Notes",      "Member ID",
      "Vacation", "All Custom Fields", "All Statistics Fields"};
  return entries;
}

QList<TMemberExportColumn> MemberExportColumns(const QSet<int>& Fields, const QStringList& CustomFieldNames,
                                               bool OneGroup) {
  // An empty set selects every field, as it does in ContactCardLines.
  const auto chosen = [&Fields](int F) { return Fields.isEmpty() || Fields.contains(F); };
  QList<TMemberExportColumn> columns;
  for (const TFixedColumn& c : kFixed)
    if (chosen(c.Field))
      columns.append({c.Field == efJoinDate && OneGroup ? QStringLiteral("Group Join Date") : QLatin1String(c.Heading),
                      c.Field});
  // Each custom column carries the same field number; only its place among the custom columns
  // tells which value belongs to it.
  if (chosen(efCustomFields))
    for (const QString& name : CustomFieldNames) columns.append({name, efCustomFields});
  if (chosen(efStatistics))
    for (const TStatisticsColumn& s : kStatistics)
      columns.append({QLatin1String(OneGroup && s.GroupHeading ? s.GroupHeading : s.Heading), efStatistics});
  return columns;
}

// Adds one cell per column, in order. A column whose field has no case below would add none and
// shift the cells after it, so a new export field needs a case here as well as a heading. M must
// stand on the member that Extras was gathered for.
TExportRow MemberExportCells(TLORNEXTable& M, const TMemberExtras& Extras, const QList<TMemberExportColumn>& Columns,
                             const TMemberRowForm& Form) {
  TExportRow row;
  row.reserve(Columns.size());
  // Count the custom and statistics columns met so far: the third custom column takes CustomValues
  // entry 2. Columns must therefore hold these families in full and in the order
  // MemberExportColumns gives them.
  int custom = 0, statistic = 0;
  // Used for address and notes, where line breaks are expected; the other texts go out unchanged.
  const auto lines = [&Form](const QString& S) { return TExportCell::OfText(Form.LineBreaksAsBars ? Bars(S) : S); };
  for (const TMemberExportColumn& c : Columns) {
    switch (c.Field) {
      case efMemberID: {
        const int index = M.FieldByName(QStringLiteral("Index"))->AsInteger();
        // Member 42 becomes the number 42 or the text "UID42".
        row << (Form.NumericMemberID ? CountCell(index) : TExportCell::OfText(QStringLiteral("UID") + QString::number(index)));
        break;
      }
      case efEmail: row << TExportCell::OfText(Text(M, "Email")); break;
      case efGroups: row << TExportCell::OfText(Extras.Groups); break;
      case efFullName: row << TExportCell::OfText(Text(M, "FullName")); break;
      case efTitle: row << TExportCell::OfText(Text(M, "Title")); break;
      case efFirstName: row << TExportCell::OfText(Text(M, "FirstName")); break;
      case efLastName: row << TExportCell::OfText(Text(M, "LastName")); break;
      case efCompany: row << TExportCell::OfText(Text(M, "Company")); break;
      case efAddress: row << lines(Text(M, "Address")); break;
      case efCity: row << TExportCell::OfText(Text(M, "City")); break;
      case efState: row << TExportCell::OfText(Text(M, "State")); break;
      case efZIP: row << TExportCell::OfText(Text(M, "ZIP")); break;
      case efCountry: row << TExportCell::OfText(Text(M, "Country")); break;
      case efPhone: row << TExportCell::OfText(Text(M, "Phone")); break;
      case efMobile: row << TExportCell::OfText(Text(M, "Mobile").trimmed()); break;
      case efFax: row << TExportCell::OfText(Text(M, "Fax")); break;
      case efBirthday: row << ShortDateCell(DateTimeField(M, "Birthday")); break;
      case efSex: row << TExportCell::OfText(GenderToText(Text(M, "Sex"))); break;
      case efLanguage: row << TExportCell::OfText(LanguageCodeToName(Text(M, "Language"))); break;
      case efJoinDate: {
        // The group's date comes from Extras, because the member record holds only the general
        // one.
        const TDateTime d = Form.OneGroup ? Extras.GroupJoinDate : DateTimeField(M, "RecordDate");
        row << TExportCell::OfDateTime(d > 0 ? d : 0, d > 0 ? DateTimeToText(d) : QString(), false);
        break;
      }
      case efNotes: row << lines(Text(M, "Comments")); break;
      case efVacation:
        // The date counts only while the flag is set; without it the cell is empty, even if
        // VacationSince still holds an old date.
        row << (M.FieldByName(QStringLiteral("Vacation"))->AsBoolean() ? ShortDateCell(DateTimeField(M, "VacationSince"))
                                                                       : ShortDateCell(0));
        break;
      // Where Extras has fewer values than there are columns, value() yields an empty text and the
      // row keeps its width.
      case efCustomFields: row << TExportCell::OfText(Extras.CustomValues.value(custom++)); break;
      case efStatistics: {
        // Advanced for every statistics column, including the two replaced by group values, so
        // that later columns still find their own row. Columns may not hold more statistics
        // columns than kStatistics has rows.
        const int i = statistic++;
        const TStatisticsColumn& s = kStatistics[i];
        if (Form.OneGroup && i == kGroupReminderCount)
          row << CountCell(Extras.GroupReminderCount);
        else if (Form.OneGroup && i == kGroupLastReminder)
          row << ShortDateCell(Extras.GroupLastReminder);
        else
          row << (s.Date ? ShortDateCell(DateTimeField(M, s.Field))
                         : CountCell(M.FieldByName(QLatin1String(s.Field))->AsInteger()));
        break;
      }
    }
  }
  return row;
}

// Saves the full membership lookup for a member of exactly one group whose last joined group is
// known, since that must be the one. Members must stand on the record of MemberID. If the count
// differs from 1 or the group's name comes back empty, the full lookup decides.
QString MemberGroupsText(TdmML& DM, TLORNEXTable& Members, int MemberID) {
  const int last = Members.FieldByName(QStringLiteral("LastGroupJoined"))->AsInteger();
  if (Members.FieldByName(QStringLiteral("GroupMembership"))->AsInteger() == 1 && last > 0) {
    const QString name = GetGroupName(*DM.tblGroups, last, true);
    if (!name.isEmpty()) return name;
  }
  return GetMemberGroupNames(DM, MemberID);
}

// Compares whole names, ignoring case and outer blanks: "News, Club" holds "club" but not "Clu". A
// Group containing a comma matches nothing, because the list is split at commas.
bool GroupsTextHolds(const QString& Groups, const QString& Group) {
  for (const QString& item : Groups.split(u','))
    if (item.trimmed().compare(Group.trimmed(), Qt::CaseInsensitive) == 0) return true;
  return false;
}
