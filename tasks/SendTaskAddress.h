#pragma once

#include "foundation/SmtpAddress.h"

class TdmML;

// The tasks for one member (CheckUserID) that are still to be sent (not
// completed, cancelled or archived) show and send to the member's new
// address: DisplayRecipients and SendCustomToRecip become its text form. A
// member ID below 1 changes nothing. False when the statement failed.
bool UpdateMemberAddressInSendTasks(TdmML& DM, int MemberID, const TSmtpAddress& Address);
