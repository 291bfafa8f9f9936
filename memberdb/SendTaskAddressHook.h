#pragma once

#include <functional>

#include "foundation/ServiceRegistry.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// When a member's address changes, the waiting sending tasks addressed to
// that member alone follow it. The sending-task code installs the routine;
// the member address change calls it.
extern TServiceHook<void(TdmML& DM, int MemberID, const TSmtpAddress& Address)> SendTaskAddressHook;
void SetSendTaskAddressHook(std::function<void(TdmML& DM, int MemberID, const TSmtpAddress& Address)> Hook);
// Calls the installed routine; without one the missing service is logged
// and no task changes.
void UpdateSendTasksForMemberAddress(TdmML& DM, int MemberID, const TSmtpAddress& Address);
