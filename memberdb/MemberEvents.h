#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// A member's read receipts, responses to administrator messages and
// out-of-office replies, recorded in its counters and history.

// Records a read receipt dated Date (its day; today for 0). A receipt
// within BounceDays of the member's last one, with no message sent since,
// is a repeat: history 8002 only. An address that is no member gets history
// 8001. True whenever the member was found.
bool RecordReadReceipt(TdmML& DM, const TSmtpAddress& Address, const QString& Subject, TDateTime Date,
                       int BounceDays);
// History 8003 on the member (Date, now for 0); False for an empty address
// or no member, and on an error (its message in ErrorText, history -108).
bool RecordMemberResponse(TdmML& DM, const TSmtpAddress& Address, const QString& Subject, TDateTime Date,
                          QString* ErrorText = nullptr);
// History 12004 on the member, dated Date's day (today for 0); False when
// no member has the address.
bool RecordOutOfOfficeReply(TdmML& DM, const TSmtpAddress& Address, TDateTime Date);
