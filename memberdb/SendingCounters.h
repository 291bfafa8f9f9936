#pragma once

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// The per-member counters of messages sent by the member and by the
// administrator. Best effort: a failure leaves the member unchanged and is
// only logged.

// A member's message went to the list: UserSentDate, UserSentCount and, for
// a MessageID of 0 or more, history 5006 with it.
void RecordMemberSending(TdmML& DM, const TSmtpAddress& Address, int MessageID);
// The administrator's message, SMS or letter (HistoryCode 6005, 6014, 6017,
// or 5007 for a forwarded member message) reached tblMain's current member:
// AdminSentCount, AdminSentDate and AdminSentMsgID, history for a MessageID
// of 0 or more, and by the settings the new-member flag, the bounce count
// and the reminder date. A sending dated (Date above 0) no later than the
// member's AdminSentDate was counted already and changes nothing.
void RecordAdminMessageSent(TdmML& DM, int MessageID, int HistoryCode, TDateTime Date);
