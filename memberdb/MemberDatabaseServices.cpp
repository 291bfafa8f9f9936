/*
 * Connects hooks of the layers below to functions of this one: the address lookup, the
 * custom-value store and three message-box callbacks. The callbacks capture nothing, so a repeated
 * call simply sets the same hooks again.
 */
#include "memberdb/MemberDatabaseServices.h"

#include "foundation/MemberAddressLookup.h"
#include "foundation/UserMessages.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupNames.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MemberRecordServices.h"

void InstallMemberDatabaseServices() {
  SetMemberAddressLookup(&LookUpMemberAddress);
  MemberRecordServices().SetCustomFieldsOfCurrentUser = &StoreCustomFieldsOfCurrentUser;
  TGroupDialogServices& dialogs = GroupDialogServices();
  dialogs.ShowInformation = [](const QString& Msg) { ShowUserMessage(TMessageKind::Information, Msg); };
  dialogs.ShowError = [](const QString& Msg) { ShowUserMessage(TMessageKind::Error, Msg); };
  // Whatever answer is not No counts as consent.
  dialogs.ConfirmNotNo = [](const QString& Msg) {
    return ShowUserMessage(TMessageKind::Question, Msg, TMessageButtons::YesNo) != TMessageAnswer::No;
  };
}
