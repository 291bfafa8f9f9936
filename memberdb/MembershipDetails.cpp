#include "memberdb/MembershipDetails.h"

#include <QLocale>

#include "foundation/DateRoutines.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QString DateTimeText(const QVariant& V) {
  if (V.isNull()) return QString();
  return QLocale().toString(V.toDateTime(), QLocale::ShortFormat);
}

QString CountAndDate(TLORNEXTable& M, const char* Count, const char* Date) {
  const int N = M.FieldByName(Count)->AsInteger();
  QString Text = QString::number(N);
  const QVariant D = M.FieldByName(Date)->AsVariant();
  if (N > 0 && !D.isNull() && QDateTimeToDateTime(D.toDateTime()) > 0) Text += ", last " + DateTimeText(D);
  return Text;
}

// One group's section; counts a membership found.
QString GroupSection(TdmML& DM, const QString& Name, int GroupID, bool ReportMissing, int& Found) {
  TLORNEXTable& Groups = *DM.tblGroups;
  TLORNEXTable& M = *DM.tblMain;
  if (GroupID < 1 || !Groups.Locate("Index", GroupID, 0) || Groups.FieldByName("GroupDeleted")->AsBoolean())
    return QStringLiteral("Invalid group specified: %1.\r\n\r\n").arg(Name);
  const QString Description = Groups.FieldByName("Description")->AsString();
  const bool GroupSending = Groups.FieldByName("UsersCanSendTo")->AsBoolean();
  const int MemberID = M.FieldByName("Index")->AsInteger();
  if (!LocateMemberGroupLink(DM, MemberID, GroupID))
    return ReportMissing ? QStringLiteral("Address not found in group, %1.\r\n\r\n").arg(Name) : QString();
  ++Found;
  QString Rights;
  const TMemberDbServices& S = MemberDbServices();
  if (S.AllowMemberSending() && (S.ForwardingRights() == 1 || S.ForwardingRights() == 2))
    Rights = M.FieldByName("SendRights")->AsBoolean() && GroupSending ? QStringLiteral("Sending Rights: Enabled\r\n")
                                                                      : QStringLiteral("Sending Rights: Disabled\r\n");
  TLORNEXTable& Links = *DM.tblLinks;
  const QVariant Inserted = Links.FieldByName("InsertionDate")->AsVariant();
  const bool Known = !Inserted.isNull() && QDateTimeToDateTime(Inserted.toDateTime()) != 0;
  int Code = -1;
  return QStringLiteral("Address found in group, %1:\r\n%2%3Insertion Date: %4\r\nDetails: %5\r\n\r\n")
      .arg(Name, Description.isEmpty() ? QString() : "Description: " + Description + "\r\n", Rights,
           Known ? DateTimeText(Inserted) : QStringLiteral("Unknown"),
           DescribeInsertionInfo(Links.FieldByName("InsertionInfo")->AsString(), Code));
}

}  // namespace

QString GetMembershipDetails(TdmML& DM, const QString& GroupName, bool Full) {
  TLORNEXTable& M = *DM.tblMain;
  const TSmtpAddress Address = CurrentMemberAddress(DM);
  const QString Display = Address.Name.isEmpty() ? Address.Email : Address.Name + " <" + Address.Email + ">";
  int Found = 0;
  QString Text;
  if (!GroupName.isEmpty()) {
    const int ID = GetGroupID(*DM.tblGroups, GroupName, false, false, false);
    Text = GroupSection(DM, GroupName, ID, true, Found);
  } else {
    QList<std::pair<int, QString>> Live;
    FilterGroupsTableToActive(DM, false);
    TLORNEXTable& Groups = *DM.tblGroups;
    for (Groups.First(); !Groups.Eof(); Groups.Next())
      Live << std::pair{Groups.FieldByName("Index")->AsInteger(), Groups.FieldByName("Group")->AsString()};
    for (const auto& [ID, Name] : Live) Text += GroupSection(DM, Name, ID, false, Found);
    Groups.SetFiltered(false);
    const QString Heading = Found == 1 ? QStringLiteral("One record was found for the address, %1:").arg(Display)
                                       : QStringLiteral("%1 records were found for the address, %2:").arg(Found).arg(Display);
    Text = Heading + "\r\n\r\n" + Text;
  }
  if (Full && GroupName.isEmpty()) {
    const QString Sending = MemberDbServices().AllowMemberSending()
                                ? "Messages sent by member: " + CountAndDate(M, "UserSentCount", "UserSentDate") + "\r\n"
                                : QString();
    Text += QStringLiteral("\r\nMembership details for %1:\r\n\r\nJoin Date: %2\r\nMember ID: %3\r\nMessages sent to "
                           "member: %4\r\n%5Messages returned as undeliverable: %6")
                .arg(Address.Email.isEmpty() ? Address.Name : Display, DateTimeText(M.FieldByName("RecordDate")->AsVariant()),
                     "UID" + M.FieldByName("Index")->AsString(), CountAndDate(M, "AdminSentCount", "AdminSentDate"),
                     Sending, M.FieldByName("BounceCount")->AsString());
  }
  if (Full && M.FieldByName("Vacation")->AsBoolean()) {
    const QVariant Since = M.FieldByName("VacationSince")->AsVariant();
    Text += Since.isNull() ? QStringLiteral("\r\nVacation Mode: Active (Sending is disabled)")
                           : QStringLiteral("\r\nVacation Mode: Active since %1 (Sending is disabled)")
                                 .arg(DateToShortText(EncodeDateTime(Since.toDate())));
  }
  return Text;
}
