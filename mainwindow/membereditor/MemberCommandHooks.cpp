/*
 * Connects the member commands to services that other subsystems install at run time, so the
 * commands need no direct dependency on them. Every service has a hook here, filled by its Set
 * function and called by a matching command function. The command function first passes through
 * Available, which shows a message when there is no provider, and then returns a value meaning
 * that nothing was done. Callers that want to know beforehand, without a message, can use the
 * Provided functions that some services have.
 */
#include "mainwindow/membereditor/MemberCommandHooks.h"

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "mainwindow/membereditor/MemberCommandRules.h"

namespace {

// The first text is the name of the hook's own setter and the second a phrase for the service. The
// compiler does not compare the name with the function, so rename both together.
TServiceHook<bool(const TMemberBatchRequest&)> gBatch{"SetMemberBatchOperationHook",
                                                       "the batch member operation"};
TServiceHook<int(int, const QString&)> gConfirmRemoval{"SetConfirmMemberRemovalHook",
                                                        "the member removal confirmation"};
TServiceHook<bool(const TProcessAddressesRequest&)> gProcessAddresses{"SetProcessAddressesDialogHook",
                                                                       "the address-processing dialog"};
TServiceHook<bool()> gExtractFolder{"SetExtractAddressesFromFolderHook", "the folder-extraction wizard"};
TServiceHook<bool()> gValidate{"SetValidateAddressesHook", "the address validation"};
TServiceHook<bool(const QString&)> gAddressUpdate{"SetAddressUpdateDialogHook", "the address-update dialog"};
TServiceHook<bool(int, int)> gFieldUpdate{"SetFieldUpdateDialogHook", "the field-update dialog"};
TServiceHook<int()> gPhoneCall{"SetPhoneCallDialogHook", "the telephone dialog"};
// The last argument may be null, since CreateMemberReport defaults it to nullptr; a provider has
// to handle both cases.
TServiceHook<bool(TdmML&, int, const QString&, IMemberReportLines*)> gReport{"SetMemberReportHook", "the member report"};
TServiceHook<bool(QWidget*)> gReportSettings{"SetMemberReportSettingsHook", "the member report settings"};
// This hook and the next share the signature bool(bool), so a function handed to the wrong setter
// still compiles. The flag means the address book here and the current member only there.
TServiceHook<bool(bool)> gClientAddresses{"SetMailClientAddressesHook", "the mail-client address import"};
TServiceHook<bool(bool)> gAddContact{"SetAddMemberToContactsHook", "the mail-client contact dialog"};
TServiceHook<bool(const TSmtpAddress&)> gSearchClient{"SetSearchMailClientForMemberHook",
                                                       "the mail-client member search"};

// A provider, else the "not available" message.
template <class H>
bool Available(H& Hook, const QString& Command) {
  // The template serves hooks of different signatures, as only Provided() is needed. The question
  // is put at each command, so a provider installed later is found.
  if (Hook.Provided()) return true;
  // Command may be a raw menu caption, as NotAvailableText removes the "&" and the dots.
  ShowUserMessage(TMessageKind::Information, NotAvailableText(Command));
  return false;
}

}  // namespace

bool RunMemberBatchOperation(const QString& Command, const TMemberBatchRequest& Request) {
  // The && matters: the hook is called only after Available has found a provider. False can come
  // from either side, so the caller cannot tell a missing provider from a provider that returned
  // false.
  return Available(gBatch, Command) && gBatch(Request);
}
// Hook is taken by value and moved on, which spares a second copy of what the function object
// holds. The other setters do the same.
void SetMemberBatchOperationHook(std::function<bool(const TMemberBatchRequest&)> Hook) { gBatch.Set(std::move(Hook)); }
// Shows no message, unlike Available, so it suits a check made before the command is run.
bool MemberBatchOperationProvided() { return gBatch.Provided(); }
bool ProcessAddressesDialogProvided() { return gProcessAddresses.Provided(); }
bool ExtractAddressesFromFolderProvided() { return gExtractFolder.Provided(); }
bool AddressUpdateDialogProvided() { return gAddressUpdate.Provided(); }
bool FieldUpdateDialogProvided() { return gFieldUpdate.Provided(); }
bool PhoneCallDialogProvided() { return gPhoneCall.Provided(); }

int ConfirmMemberRemoval(int Selected, const QString& Caption) {
  // There is no Command parameter, so the message uses a fixed name. The result is otherwise a
  // removal mode, so a missing provider has to return kRemovalCancelled; a plain 0 could be taken
  // for a mode.
  if (!Available(gConfirmRemoval, QStringLiteral("Remove Member"))) return kRemovalCancelled;
  return gConfirmRemoval(Selected, Caption);
}
void SetConfirmMemberRemovalHook(std::function<int(int, const QString&)> Hook) { gConfirmRemoval.Set(std::move(Hook)); }

bool RunProcessAddressesDialog(const QString& Command, const TProcessAddressesRequest& Request) {
  return Available(gProcessAddresses, Command) && gProcessAddresses(Request);
}
void SetProcessAddressesDialogHook(std::function<bool(const TProcessAddressesRequest&)> Hook) {
  gProcessAddresses.Set(std::move(Hook));
}

bool ExtractAddressesFromFolder(const QString& Command) { return Available(gExtractFolder, Command) && gExtractFolder(); }
void SetExtractAddressesFromFolderHook(std::function<bool()> Hook) { gExtractFolder.Set(std::move(Hook)); }

bool ValidateAddresses(const QString& Command) { return Available(gValidate, Command) && gValidate(); }
void SetValidateAddressesHook(std::function<bool()> Hook) { gValidate.Set(std::move(Hook)); }

bool RunAddressUpdateDialog(const QString& Command, const QString& OldAddress) {
  return Available(gAddressUpdate, Command) && gAddressUpdate(OldAddress);
}
void SetAddressUpdateDialogHook(std::function<bool(const QString&)> Hook) { gAddressUpdate.Set(std::move(Hook)); }

bool RunFieldUpdateDialog(const QString& Command, int Mode, int Selected) {
  // Mode and Selected are both int, so swapped arguments would compile. The mode comes first here
  // and in the hook.
  return Available(gFieldUpdate, Command) && gFieldUpdate(Mode, Selected);
}
void SetFieldUpdateDialogHook(std::function<bool(int, int)> Hook) { gFieldUpdate.Set(std::move(Hook)); }

// A conditional instead of && because the result is a number: && would turn the dialog result 99
// into true, which is 1 as an int.
int RunPhoneCallDialog(const QString& Command) { return Available(gPhoneCall, Command) ? gPhoneCall() : 0; }
void SetPhoneCallDialogHook(std::function<int()> Hook) { gPhoneCall.Set(std::move(Hook)); }

// Asks Installed(), as MemberReportSettingsProvided does, while the command itself decides by
// Provided() inside Available.
bool MemberReportProvided() { return gReport.Installed(); }
bool CreateMemberReport(const QString& Command, TdmML& DM, int MemberID, const QString& FileName,
                        IMemberReportLines* Lines) {
  // DM and Lines are only passed through and not kept here; they must stay valid for the length of
  // the call.
  return Available(gReport, Command) && gReport(DM, MemberID, FileName, Lines);
}
void SetMemberReportHook(TMemberReportHook Hook) { gReport.Set(std::move(Hook)); }

bool MemberReportSettingsProvided() { return gReportSettings.Installed(); }
bool RunMemberReportSettings(const QString& Command, QWidget* Owner) {
  return Available(gReportSettings, Command) && gReportSettings(Owner);
}
void SetMemberReportSettingsHook(std::function<bool(QWidget*)> Hook) { gReportSettings.Set(std::move(Hook)); }

bool AddAddressesFromMailClient(const QString& Command, bool AddressBook) {
  return Available(gClientAddresses, Command) && gClientAddresses(AddressBook);
}
void SetMailClientAddressesHook(std::function<bool(bool)> Hook) { gClientAddresses.Set(std::move(Hook)); }

bool AddMemberToMailClientContacts(const QString& Command, bool CurrentMemberOnly) {
  return Available(gAddContact, Command) && gAddContact(CurrentMemberOnly);
}
void SetAddMemberToContactsHook(std::function<bool(bool)> Hook) { gAddContact.Set(std::move(Hook)); }

bool SearchMailClientForMember(const QString& Command, const TSmtpAddress& Member) {
  return Available(gSearchClient, Command) && gSearchClient(Member);
}
void SetSearchMailClientForMemberHook(std::function<bool(const TSmtpAddress&)> Hook) {
  gSearchClient.Set(std::move(Hook));
}
