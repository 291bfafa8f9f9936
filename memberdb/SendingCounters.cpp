/*
 * Updates a member's sending counters, dates and history in a single record edit per sending.
 * RecordMemberSending finds the member by address, while RecordAdminMessageSent works on the row
 * tblMain already stands on. Exceptions are logged and not passed on, so a caller cannot tell that
 * the counting failed.
 */
#include "memberdb/SendingCounters.h"

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// An empty field reads as 0, which is earlier than any real sending, so comparisons need no
// separate null test.
TDateTime DateValue(TLORNEXTable& Table, const char* Name) {
  const QVariant V = Table.FieldByName(QLatin1String(Name))->AsVariant();
  if (V.isNull()) return 0;
  if (V.typeId() == QMetaType::QDate) return EncodeDateTime(V.toDate());
  return QDateTimeToDateTime(V.toDateTime());
}

// The value is written in the field's own kind: a pure date field gets the day without the time.
void SetNow(TLORNEXTable& Table, const char* Name, TDateTime Now) {
  TField* Field = Table.FieldByName(QLatin1String(Name));
  Field->SetAsVariant(Field->DataType() == ftDate ? QVariant(DateOfDateTime(Now)) : QVariant(DateTimeToQDateTime(Now)));
}

bool IsDeliveryCode(int Code) { return Code == 6005 || Code == 6014 || Code == 6017; }

}  // namespace

void RecordMemberSending(TdmML& DM, const TSmtpAddress& Address, int MessageID) {
  try {
    if (GetSmtpAddressEmail(Address).isEmpty() || !LocateMemberByEmail(DM, Address, elmNameOrAny, true)) return;
    TLORNEXTable& Members = *DM.tblMain;
    const TDateTime Now = CurrentDateTime();
    EditRecord(Members, [&](TLORNEXTable& M) {
      SetNow(M, "UserSentDate", Now);
      M.FieldByName("UserSentCount")->SetAsInteger(M.FieldByName("UserSentCount")->AsInteger() + 1);
      // The history entry belongs to the record being edited, so it has to be added inside this
      // callback.
      if (MessageID >= 0) AddToEditedMemberHistory(DM, 5006, QString(), 0, Now, MessageID);
    });
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("RecordMemberSending"), "Error: " + ExceptionMessage(e));
  }
}

void RecordAdminMessageSent(TdmML& DM, int MessageID, int HistoryCode, TDateTime Date) {
  try {
    TLORNEXTable& Members = *DM.tblMain;
    // A Date of 0 or less skips this test and is counted each time.
    if (Date > 0 && Date <= DateValue(Members, "AdminSentDate")) return;
    const TMemberDbServices& Settings = MemberDbServices();
    const TDateTime Now = CurrentDateTime();
    EditRecord(Members, [&](TLORNEXTable& M) {
      if (IsDeliveryCode(HistoryCode) && Settings.ClearNewUserWhenSending()) M.FieldByName("NewUser")->SetAsBoolean(false);
      M.FieldByName("AdminSentCount")->SetAsInteger(M.FieldByName("AdminSentCount")->AsInteger() + 1);
      // Date only decides whether to count; the time stored is that of the recording.
      SetNow(M, "AdminSentDate", Now);
      M.FieldByName("AdminSentMsgID")->SetAsInteger(MessageID);
      if (MessageID >= 0) AddToEditedMemberHistory(DM, HistoryCode, QString(), 0, Now, MessageID);
      const int ResetMonths = Settings.ResetBounceMonths();
      // A month counts as 30 days: with 3 months the last bounce must lie more than 90 days back.
      // A member without a bounce date reads as 0 and is reset too. SMS and letters, 6014 and
      // 6017, leave the count alone.
      if ((HistoryCode == 6005 || HistoryCode == 5007) && ResetMonths > 0 &&
          Now - ResetMonths * 30.0 > DateValue(M, "LastBounce"))
        M.FieldByName("BounceCount")->SetAsInteger(0);
      if (IsDeliveryCode(HistoryCode) && Settings.UpdateReminderDateOnAnySend()) SetNow(M, "LastReminder", Now);
    });
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("BuildRecipientList"), "Error: " + ExceptionMessage(e));
  }
}
