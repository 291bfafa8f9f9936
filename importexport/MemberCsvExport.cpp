#include "importexport/MemberCsvExport.h"

#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/QVTAddress.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "messages/LanguageCodes.h"
#include "platform/AtomicFile.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The statistics columns and their member fields, in export order.
struct TStatisticsColumn {
  const char* Heading;
  const char* Field;
  bool Date;
};
constexpr TStatisticsColumn kStatistics[] = {
    {"Activity Count", "ActivityCount", false},       {"Last Activity", "LastActivity", true},
    {"Read Receipt Count", "ReadReceiptCount", false}, {"Last Read Receipt", "LastReadReceipt", true},
    {"Response Count", "ClickCount", false},           {"Last Response", "LastClick", true},
    {"Admin Sent Count", "AdminSentCount", false},     {"Last Admin Sent", "AdminSentDate", true},
    {"User Sent Count", "UserSentCount", false},       {"Last User Sent", "UserSentDate", true},
    {"Bounce Count", "BounceCount", false},            {"Last Bounce", "LastBounce", true},
    {"Reminder Sent Count", "ReminderSentCount", false}, {"Last Reminder", "LastReminder", true},
};

QString Text(TLORNEXTable& T, const char* Field) { return T.FieldByName(QLatin1String(Field))->AsString(); }

// A line-broken text on one line.
QString Bars(QString S) {
  S.replace(QLatin1String("\r\n"), QLatin1String("|"));
  S.replace(u'\r', u'|');
  S.replace(u'\n', u'|');
  return S;
}

// A date's short form; empty when it is not positive.
QString ShortDate(TDateTime D) { return D > 0 ? DateToShortText(D) : QString(); }

// The member's groups: the group joined last when it is in one group, else
// all of them.
QString GroupsText(TdmML& DM, TLORNEXTable& Members, int MemberID) {
  const int last = Members.FieldByName(QStringLiteral("LastGroupJoined"))->AsInteger();
  if (Members.FieldByName(QStringLiteral("GroupMembership"))->AsInteger() == 1 && last > 0) {
    const QString name = GetGroupName(*DM.tblGroups, last, true);
    if (!name.isEmpty()) return name;
  }
  return GetMemberGroupNames(DM, MemberID);
}

bool InGroup(const QString& Groups, const QString& Group) {
  for (const QString& item : Groups.split(u','))
    if (item.trimmed().compare(Group.trimmed(), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QStringList MemberCells(TdmML& DM, TLORNEXTable& M, int MemberID, const QString& Groups,
                        const QStringList& CustomFieldNames) {
  QStringList cells{QStringLiteral("UID") + QString::number(MemberID),
                    Text(M, "Email"),
                    Groups,
                    Text(M, "FullName"),
                    Text(M, "Title"),
                    Text(M, "FirstName"),
                    Text(M, "LastName"),
                    Text(M, "Company"),
                    Bars(Text(M, "Address")),
                    Text(M, "City"),
                    Text(M, "State"),
                    Text(M, "ZIP"),
                    Text(M, "Country"),
                    Text(M, "Phone"),
                    Text(M, "Mobile").trimmed(),
                    Text(M, "Fax"),
                    ShortDate(DateTimeField(M, "Birthday")),
                    GenderToText(Text(M, "Sex")),
                    LanguageCodeToName(Text(M, "Language")),
                    DateTimeField(M, "RecordDate") > 0 ? DateTimeToText(DateTimeField(M, "RecordDate")) : QString(),
                    Bars(Text(M, "Comments")),
                    M.FieldByName(QStringLiteral("Vacation"))->AsBoolean() ? ShortDate(DateTimeField(M, "VacationSince"))
                                                                          : QString()};
  for (const QString& name : CustomFieldNames) cells << GetMemberCustomFieldText(DM, MemberID, name);
  for (const TStatisticsColumn& s : kStatistics)
    cells << (s.Date ? ShortDate(DateTimeField(M, s.Field))
                     : QString::number(M.FieldByName(QLatin1String(s.Field))->AsInteger()));
  return cells;
}

QByteArray Row(const QStringList& Cells) {
  QStringList quoted;
  quoted.reserve(Cells.size());
  for (const QString& c : Cells) quoted << MemberCsvCell(c);
  return quoted.join(u',').toUtf8() + "\r\n";
}

}  // namespace

QStringList MemberCsvHeadings(const QStringList& CustomFieldNames) {
  QStringList headings{"Member ID", "E-mail",  "Group",   "Full Name", "Title",        "First Name",
                       "Last Name", "Company", "Address", "City",      "State",        "ZIP",
                       "Country",   "Phone",   "Mobile Phone", "Fax",  "Birthday",     "Sex",
                       "Language",  "Join Date", "Notes", "Vacation"};
  headings << CustomFieldNames;
  for (const TStatisticsColumn& s : kStatistics) headings << QLatin1String(s.Heading);
  return headings;
}

QString MemberCsvCell(const QString& Text) {
  QString t = Text;
  t.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

bool ExportMembersToCsv(TdmML& DM, const QString& FileName, const TMemberCsvExportOptions& Options, QString& Error) {
  Error.clear();
  // A cursor of its own: the grid's member table keeps its filter and row.
  TLORNEXTable members;
  members.SetDatabaseName(QStringLiteral("MLDB"));
  members.SetSessionName(QStringLiteral("Default"));
  members.SetTableName(QStringLiteral("qvt_main.dat"));
  try {
    members.Open();
    if (members.RecordCount() == 0) {
      Error = QStringLiteral("No recipients to export");
      return false;
    }
    const QStringList customFields = LoadCustomFieldNames(DM);
    QByteArray out = Row(MemberCsvHeadings(customFields));
    const bool oneGroup = !Options.GroupName.trimmed().isEmpty();
    for (members.First(); !members.Eof(); members.Next()) {
      const QString email = Text(members, "Email");
      if (Options.IsReservedAddress && Options.IsReservedAddress(email)) continue;
      const int id = members.FieldByName(QStringLiteral("Index"))->AsInteger();
      const QString groups = GroupsText(DM, members, id);
      if (oneGroup && !InGroup(groups, Options.GroupName)) continue;
      out += Row(MemberCells(DM, members, id, groups, customFields));
    }
    members.Close();
    if (!WriteFileAtomically(FileName, out, true)) throw EError(QStringLiteral("The file could not be written: ") + FileName);
    return true;
  } catch (const std::exception& E) {
    Error = QStringLiteral("Error encountered exporting your mailing list: ") + ExceptionMessage(E);
    return false;
  }
}
