/*
 * Passes a member's address change on to the routine installed in the hook; the Provided test
 * keeps an empty hook from being called, so the change itself goes on.
 */
#include "memberdb/SendTaskAddressHook.h"

TServiceHook<void(TdmML& DM, int MemberID, const TSmtpAddress& Address)> SendTaskAddressHook(
    "SetSendTaskAddressHook", "the address update of a member's sending tasks");

void SetSendTaskAddressHook(std::function<void(TdmML& DM, int MemberID, const TSmtpAddress& Address)> Hook) {
  SendTaskAddressHook.Set(std::move(Hook));
}

void UpdateSendTasksForMemberAddress(TdmML& DM, int MemberID, const TSmtpAddress& Address) {
  if (SendTaskAddressHook.Provided()) SendTaskAddressHook(DM, MemberID, Address);
}
