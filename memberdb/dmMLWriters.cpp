// The data module's writers: the sending-history row, copying a member's
// memberships to another member, and the validation flag of an address.
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

int TdmML::AddToSendLog(bool IsMemberSender, int TaskType, const TSmtpAddress& Sender, const QString& Recipients,
                        const QString& RecipientString, int RecipientCount, const TSendLogMessage& Message,
                        bool CustomizedPlainText, const QString& HTMLBasePath, TDateTime Date,
                        const QStringList* Attachments, const QString& SendLogFile) {
  try {
    TLORNEXTable& Log = *tblSendLog;
    AppendRecord(Log, [&](TLORNEXTable& T) {
      T.FieldByName("Date")->SetAsVariant(DateTimeToQDateTime(Date));
      T.FieldByName("Recipients")->SetAsString(Recipients);
      T.FieldByName("RecipientString")->SetAsString(RecipientString);
      T.FieldByName("RecipientCount")->SetAsInteger(RecipientCount);
      T.FieldByName("SenderEmail")->SetAsString(Sender.Email.trimmed());
      T.FieldByName("SenderName")->SetAsString(Sender.Name);
      T.FieldByName("SenderIsAdmin")->SetAsBoolean(!IsMemberSender);
      T.FieldByName("Subject")->SetAsString(Message.Subject);
      T.FieldByName("Body")->SetAsString(Message.Body);
      T.FieldByName("PlainTextBody")->SetAsString(Message.PlainTextBody);
      T.FieldByName("HTMLFormat")->SetAsBoolean(Message.HTMLFormat);
      T.FieldByName("CustomizedPlainTextBody")->SetAsBoolean(CustomizedPlainText);
      T.FieldByName("HTMLBasePath")->SetAsString(HTMLBasePath);
      if (Attachments) T.FieldByName("Attachments")->SetAsString(Attachments->join(QLatin1Char('\n')));
      T.FieldByName("SendLogFile")->SetAsString(SendLogFile);
      T.FieldByName("ExtraInt")->SetAsInteger(TaskType);
      T.FieldByName("ExtraBool")->SetAsBoolean(TaskType == 2);
    });
    return Log.FieldByName("Index")->AsInteger();
  } catch (const std::exception& e) {
    const QString Text = ExceptionMessage(e);
    AddToDebugLog(QStringLiteral("AddToSendLog"), "Error: " + Text);
    if (!Text.toUpper().contains(QLatin1String("DUPLICATE")))
      ShowUserMessage(TMessageKind::Warning, "An error was encountered saving your message to the log: " + Text);
    return -1;
  }
}

void TdmML::CopyMembershipsToMember(int TargetMemberID) {
  QStringList GroupIDs;
  GetMemberGroupIDs(*this, CurrentMemberID(*this), &GroupIDs);
  if (!LocateMemberID(*this, TargetMemberID, true)) throw EError(QStringLiteral("Error locating Member ID"));
  const QString Tag = MakeTildeTag(stAdminAdjustment);
  for (const QString& Text : GroupIDs) {
    bool Ok = false;
    const int GroupID = Text.trimmed().toInt(&Ok);
    if (!Ok || GroupID < 0) continue;
    if (AddUserToGroup(*this, true, TargetMemberID, GroupID, 0, Tag, false, false, false, QString(), false, true) == 2)
      throw EError(QStringLiteral("Error adding user to group"));
  }
  UpdateMemberGroupSummary(*this, TargetMemberID, 2, -1, 0, 0, 0);
}

bool TdmML::SetMemberValidated(const TSmtpAddress& Address, bool Valid, const QString& Reason) {
  const QString Tag = QStringLiteral("SetMemberValidated");
  try {
    if (!LocateMemberByEmail(*this, Address, 2, true)) {
      AddToDebugLog(Tag, "Not a member: " + Address.Email);
      return false;
    }
    TField* Validated = tblMain->FieldByName(QStringLiteral("Validated"));
    if (Validated->IsNull() || Validated->AsBoolean() != Valid)
      EditRecord(*tblMain, [&](TLORNEXTable& T) { T.FieldByName(QStringLiteral("Validated"))->SetAsBoolean(Valid); });
  } catch (const std::exception& e) {
    // The caller goes on validating; the member keeps its old mark and no history.
    AddToDebugLog(Tag, "Error: " + ExceptionMessage(e), true);
    return false;
  }
  AddToCurrentMemberHistory(*this, Valid ? 2005 : 2006, Valid ? QString() : Reason, 0, 0, 0);
  return true;
}
