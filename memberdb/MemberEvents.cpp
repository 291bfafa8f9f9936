/*
 * Records three kinds of incoming mail on the member who sent them. Each routine refuses an empty
 * address, locates the member, which makes it the current record, and then writes history for that
 * record, so the locate must come first. Receipts also update the member's own row. Receipts and
 * responses turn an exception into an error row in the history; an out-of-office reply lets it
 * pass to the caller.
 */
#include "memberdb/MemberEvents.h"

#include <cmath>
#include <exception>

#include "foundation/Exceptions.h"
#include "foundation/TextRoutines.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kReceipt = 8000, kReceiptOfNoMember = 8001, kRepeatedReceipt = 8002, kResponse = 8003,
              kOutOfOffice = 12004, kEventError = -108;

// A date below 1 means none was given.
TDateTime DayOf(TDateTime Date) { return std::floor(Date < 1 ? CurrentDate() : Date); }

// Returns 0 both for an empty field and for a date below 1, so callers test one value for "no
// receipt yet".
TDateTime StoredDay(TLORNEXTable& Members, const char* Field) {
  const QVariant value = Members.FieldByName(Field)->AsVariant();
  if (value.isNull()) return 0;
  const TDateTime date = QDateTimeToDateTime(value.toDateTime());
  return date < 1 ? 0 : std::floor(date);
}

void WriteError(TdmML& DM, const TSmtpAddress& Address, const QString& Message) {
  THistoryDataTable history(*DM.tblHistory);
  AddToHistory(history, Address, kEventError, Message, 0, 0, 0);
}

}  // namespace

bool RecordReadReceipt(TdmML& DM, const TSmtpAddress& Address, const QString& Subject, TDateTime Date,
                       int BounceDays) {
  if (GetSmtpAddressEmail(Address).isEmpty()) return false;
  const QString subject = TruncateText(Subject, 60, true);
  const TDateTime day = DayOf(Date);
  bool found = false;
  try {
    found = LocateMemberByEmail(DM, Address, elmNameOrAny, true);
    if (!found) {
      THistoryDataTable history(*DM.tblHistory);
      AddToHistory(history, Address, kReceiptOfNoMember, subject, 0, 0, day);
      return false;
    }
    TLORNEXTable& members = *DM.tblMain;
    const TDateTime last = StoredDay(members, "LastReadReceipt");
    const TDateTime lastMessage = DM.DatabaseProperties.LastMessageSentDate;
    // Whole days are compared. With BounceDays 3 and a last receipt on day 100, one on day 102 is
    // a repeat and one on day 103 counts anew. A message sent on the day of the last receipt still
    // leaves a repeat; one sent on a later day ends it. A repeat changes neither the date nor the
    // counter.
    if (last > 0 && last + BounceDays > day && last >= std::floor(lastMessage)) {
      AddToCurrentMemberHistory(DM, kRepeatedReceipt, subject, 0, day, 0);
      return true;
    }
    const int messageID = members.FieldByName("AdminSentMsgID")->AsInteger();
    EditRecord(members, [&](TLORNEXTable& M) {
      M.FieldByName("LastReadReceipt")->SetAsVariant(DateTimeToQDateTime(day));
      M.FieldByName("ReadReceiptCount")->SetAsInteger(M.FieldByName("ReadReceiptCount")->AsInteger() + 1);
    });
    AddToCurrentMemberHistory(DM, kReceipt, subject, 0, day, messageID);
  } catch (const std::exception& e) {
    // The failure may have left the row in edit, so that is cancelled before the error is written.
    CancelQuietly(*DM.tblMain);
    WriteError(DM, Address, ExceptionMessage(e));
  }
  // After an error this still answers True if the member had been located.
  return found;
}

bool RecordMemberResponse(TdmML& DM, const TSmtpAddress& Address, const QString& Subject, TDateTime Date,
                          QString* ErrorText) {
  if (GetSmtpAddressEmail(Address).isEmpty()) return false;
  try {
    if (!LocateMemberByEmail(DM, Address, elmNameOrAny, true)) return false;
    const int messageID = DM.tblMain->FieldByName("AdminSentMsgID")->AsInteger();
    AddToCurrentMemberHistory(DM, kResponse, Subject, 0, Date < 1 ? CurrentDateTime() : Date, messageID);
    return true;
  } catch (const std::exception& e) {
    if (ErrorText) *ErrorText = ExceptionMessage(e);
    WriteError(DM, Address, ExceptionMessage(e));
    return false;
  }
}

bool RecordOutOfOfficeReply(TdmML& DM, const TSmtpAddress& Address, TDateTime Date) {
  if (GetSmtpAddressEmail(Address).isEmpty()) return false;
  if (!LocateMemberByEmail(DM, Address, elmNameOrAny, true)) return false;
  AddToCurrentMemberHistory(DM, kOutOfOffice, QString(), 0, DayOf(Date), 0);
  return true;
}
