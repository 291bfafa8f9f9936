/*
 * Supplies the member report's text and photo from the member database. The constructor of the
 * lines class reads the member's record once and sorts its fields into header, address and
 * membership lists, which GetReportLines later hands out; the history alone is queried when it is
 * asked for. The image class loads the photo in its constructor too. Both read tblMain's current
 * record, so the member must be located before a field is read.
 */
#include "mainwindow/reports/MemberReportProgramSource.h"

#include <QImageReader>
#include <QRegularExpression>

#include "mainwindow/MemberPhotos.h"
#include "mainwindow/reports/GroupReportProgramSource.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// A photo larger than this is not read: it would only be scaled down.
constexpr int kMaxReportPhotoDimension = 8000;

// A value that is empty or only spaces adds no line, so no label stands without text.
void AddMemberReportLine(QStringList& Lines, const QString& Label, const QString& Value) {
  if (!Value.trimmed().isEmpty()) Lines << ReportLine(Label, Value.trimmed());
}

// A date value not above 0 gives an empty text, which AddMemberReportLine then drops.
QString MemberReportDateText(TLORNEXTable& Table, const char* Field) {
  const TDateTime date = DateTimeField(Table, Field);
  return date > 0 ? DateToShortText(date) : QString();
}

}  // namespace

TMemberRecordReportLines::TMemberRecordReportLines(TdmML& DM, int MemberID) : fDM(DM), fMemberID(MemberID) {
  // If neither locate call finds the member, the title and lists stay empty and Found() stays
  // false.
  if (!LocateMemberID(DM, MemberID, false) && !LocateMemberID(DM, MemberID, true)) return;
  fFound = true;
  TLORNEXTable& m = *DM.tblMain;
  const auto text = [&m](const char* Field) { return m.FieldByName(QLatin1String(Field))->AsString(); };
  fTitle = text("FullName").trimmed();
  if (fTitle.isEmpty()) fTitle = text("Email");
  AddMemberReportLine(fHeader, QStringLiteral("Title"), text("Title"));
  AddMemberReportLine(fHeader, QStringLiteral("First Name"), text("FirstName"));
  AddMemberReportLine(fHeader, QStringLiteral("Last Name"), text("LastName"));
  AddMemberReportLine(fHeader, QStringLiteral("ID"), QString::number(MemberID));
  AddMemberReportLine(fHeader, QStringLiteral("Birthday"), MemberReportDateText(m, "Birthday"));
  AddMemberReportLine(fHeader, QStringLiteral("Gender"), text("Sex"));
  AddMemberReportLine(fHeader, QStringLiteral("Language"), text("Language"));
  AddMemberReportLine(fHeader, QStringLiteral("E-mail"), text("Email"));
  AddMemberReportLine(fHeader, QStringLiteral("Phone"), text("Phone"));
  AddMemberReportLine(fHeader, QStringLiteral("Mobile"), text("Mobile"));
  AddMemberReportLine(fHeader, QStringLiteral("Fax"), text("Fax"));
  AddMemberReportLine(fAddress, QStringLiteral("Company"), text("Company"));
  // The pattern tries \r\n first, so a Windows line end counts as one break and not two.
  const QStringList address = text("Address").split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  // Only the first line carries the label: "12 High St\nFlat 3" gives "12 High St" under Address
  // and "Flat 3" under an empty label.
  for (int i = 0; i < address.size(); ++i) AddMemberReportLine(fAddress, i == 0 ? QStringLiteral("Address") : QString(), address[i]);
  AddMemberReportLine(fAddress, QStringLiteral("City"), text("City"));
  AddMemberReportLine(fAddress, QStringLiteral("State/Province"), text("State"));
  AddMemberReportLine(fAddress, QStringLiteral("ZIP/Postcode"), text("ZIP"));
  AddMemberReportLine(fAddress, QStringLiteral("Country"), text("Country"));
  const QString groups = GetMemberGroupNames(DM, MemberID);
  AddMemberReportLine(fAddress, QStringLiteral("Groups"), groups);
  // GetMemberGroupNames may move tblMain; the record is read again.
  LocateMemberID(DM, MemberID, true);
  AddMemberReportLine(fMembership, QStringLiteral("Join Date"), MemberReportDateText(m, "RecordDate"));
  AddMemberReportLine(fMembership, QStringLiteral("Last Activity"), MemberReportDateText(m, "LastActivity"));
  AddMemberReportLine(fMembership, QStringLiteral("Admin Sent Count"), text("AdminSentCount"));
  AddMemberReportLine(fMembership, QStringLiteral("Undeliverable Message Count"), text("BounceCount"));
  AddMemberReportLine(fMembership, QStringLiteral("Response Count"), text("ClickCount"));
  AddMemberReportLine(fMembership, QStringLiteral("Notes"), text("Comments"));
}

QStringList TMemberRecordReportLines::GetReportLines(TMemberReportLines Kind, int Max) {
  switch (Kind) {
    case TMemberReportLines::Header: return fHeader;
    case TMemberReportLines::Address: return fAddress;
    case TMemberReportLines::Membership: return fMembership;
    case TMemberReportLines::Custom: return {};
    case TMemberReportLines::History:
      // Max is handed on to the history query, and an unknown member gives an empty list without a
      // query.
      return fFound ? ReportHistoryLines(fDM, QStringLiteral("\"UserID\" = %1").arg(fMemberID), false, Max)
                    : QStringList();
  }
  return {};
}

TMemberRecordReportImages::TMemberRecordReportImages(TdmML& DM, int MemberID) {
  if (!LocateMemberID(DM, MemberID, true)) return;
  const QString paths = DM.tblMain->FieldByName(QStringLiteral("History"))->AsString();
  // The field is read as one path per line; value(0) gives an empty string when there is none, and
  // the photo then stays null.
  const QString first = paths.split(u'\n', Qt::SkipEmptyParts).value(0).trimmed();
  const QString file = first.isEmpty() ? QString() : ResolveMemberPhoto(GetPhotoFolder(DM), first);
  if (file.isEmpty()) return;
  QImageReader reader(file);
  const QSize size = reader.size();
  // The size is asked for before the picture is decoded, so a 9000 x 100 image is skipped unread.
  // A size the reader cannot tell is invalid and does not stop the read.
  if (size.isValid() && (size.width() > kMaxReportPhotoDimension || size.height() > kMaxReportPhotoDimension)) return;
  fPhoto = reader.read();
}
