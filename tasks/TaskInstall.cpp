/*
 * Connects the member database's address hook to UpdateMemberAddressInSendTasks, passing the
 * arguments through unchanged.
 */
#include "tasks/TaskInstall.h"

#include "memberdb/SendTaskAddressHook.h"
#include "tasks/SendTaskAddress.h"

void InstallTaskServices() {
  SetSendTaskAddressHook([](TdmML& DM, int MemberID, const TSmtpAddress& Address) {
    UpdateMemberAddressInSendTasks(DM, MemberID, Address);
  });
}
