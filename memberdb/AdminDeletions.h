#pragma once

#include "foundation/SmtpAddress.h"

class TdmML;
class TUnsubscribeCommand;

// The administrator's deletion of members, by the kind of removal chosen:
// -1 unsubscribe (through the unsubscribe command, for all groups), 9 a
// manual undeliverable report, any other kind the deletion by the
// administrator (history 1001 and a removal record).

constexpr int adUnsubscribe = -1;
constexpr int adUndeliverable = 9;
constexpr int adDeleteByAdmin = -9;

// Deletes the current member of tblMain by Mode; True when it was done.
// The unsubscribe kind asks for acknowledgement and confirmation as the
// command's AckManualEntries and DoubleOptInManualEntries say.
bool DeleteCurrentMemberByAdmin(TdmML& DM, TUnsubscribeCommand& Unsubscribe, int Mode, bool Interactive);
// Positions the member of the address and deletes it by Mode; an invalid
// address or one of no member is reported in an information box.
bool DeleteMemberByAddressAsAdmin(TdmML& DM, TUnsubscribeCommand& Unsubscribe, const TSmtpAddress& Address,
                                  int Mode, bool Interactive);
