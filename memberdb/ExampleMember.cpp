#include "memberdb/ExampleMember.h"

#include <QDir>
#include <QFile>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/CustomFields.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

void SetText(TLORNEXTable& T, const char* Field, const QString& Value) { T.FieldByName(Field)->SetAsString(Value); }

void AppendExample(TdmML& DM) {
  TLORNEXTable& M = *DM.tblMain;
  const QVariant Now = QDateTime::currentDateTime();
  const QVariant NoDate = DateTimeToQDateTime(0);
  const QString Email = QLatin1String(ExampleMemberEmail);
  AppendRecord(M, [&](TLORNEXTable& M) {
    SetText(M, "Email", Email);
    SetText(M, "Domain", Email.section(u'@', 1).left(20));
    SetText(M, "TLD", Email.section(u'.', -1).left(7));
    const QString Photo = MemberDbServices().ProgramFolder().isEmpty()
                              ? QString()
                              : QDir(MemberDbServices().ProgramFolder()).filePath(QStringLiteral("Face.ddt"));
    if (!Photo.isEmpty() && QFile::exists(Photo)) SetText(M, "History", Photo);
    for (const char* F : {"RecordDate", "LastActivity", "LastReminder", "ModifyDate"}) M.FieldByName(F)->SetAsVariant(Now);
    M.FieldByName("GroupMembership")->SetAsInteger(0);
    M.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    for (const char* F : {"BounceCount", "AdminSentCount", "AdminSentMsgID", "UserSentCount", "SearchHit", "GroupHit",
                          "ClickCount", "ActivityCount", "ReminderSentCount"})
      M.FieldByName(F)->SetAsInteger(0);
    M.FieldByName("LastBounce")->SetAsVariant(QDate(1899, 12, 30));
    for (const char* F : {"AdminSentDate", "UserSentDate", "LastClick"}) M.FieldByName(F)->SetAsVariant(NoDate);
    M.FieldByName("NewUser")->SetAsBoolean(true);
    M.FieldByName("SendRights")->SetAsBoolean(!MemberDbServices().DefaultNoMemberSending());
    for (const char* F : {"Tagged", "PlainText", "Vacation"}) M.FieldByName(F)->SetAsBoolean(false);
    const QString Language = HistoryServices().LanguageNameToCode(QStringLiteral("English"));
    SetText(M, "Language", Language.isEmpty() ? QStringLiteral("EN") : Language);
    SetText(M, "FullName", QStringLiteral("Alex Example"));
    SetText(M, "FirstName", QStringLiteral("Alex"));
    SetText(M, "LastName", QStringLiteral("Example"));
    SetText(M, "Title", QStringLiteral("Mx"));
    SetText(M, "Company", QStringLiteral("Example Company"));
    SetText(M, "Address", QStringLiteral("1 Sample Street"));
    SetText(M, "City", QStringLiteral("Sampleton"));
    SetText(M, "ZIP", QStringLiteral("12345"));
    SetText(M, "Country", QStringLiteral("USA"));
    SetText(M, "Comments", QStringLiteral("This is an example member that was added by Quorvant"));
  });
}

}  // namespace

void AddExampleMember(TdmML& DM, TDatabaseProperties& Properties) {
  try {
    TLORNEXTable& M = *DM.tblMain;
    M.SetFiltered(false);
    if (M.RecordCount() > 0) return;
    Properties.ContainsExampleEntry = true;
    AppendExample(DM);
    const int MemberID = M.FieldByName("Index")->AsInteger();
    SetCurrentMemberCustomField(DM, QStringLiteral("Web Site"), QStringLiteral("https://www.example.com"));
    AddUserToGroup(DM, true, MemberID, GetDefaultGroupID(DM), 0, MakeTildeTag(stExampleMember), false, false, false,
                   QString(), true, true);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("AddExampleMember"), "Error: " + ExceptionMessage(e));
  }
}

void RemoveExampleMember(TdmML& DM, TDatabaseProperties& Properties) {
  if (!Properties.ContainsExampleEntry) return;
  try {
    TLORNEXTable& M = *DM.tblMain;
    if (M.Locate("Email", QString::fromLatin1(ExampleMemberEmail), loCaseInsensitive)) {
      if (RemoveCurrentMemberAndSubbedGroups(DM, 0, QStringLiteral("Removal of example member"), false, 0, -1, false))
        Properties.ContainsExampleEntry = false;
    } else if (!M.Filtered()) {
      Properties.ContainsExampleEntry = false;
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("RemoveExampleMember"), "Error: " + ExceptionMessage(e));
  }
}
