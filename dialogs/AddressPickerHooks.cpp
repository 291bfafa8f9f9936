#include "dialogs/AddressPickerHooks.h"

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"

namespace {

TServiceHook<bool(QWidget*, bool, QStringList&)> gSelectMembers{"SetSelectMembersHook", "the member and group picker"};
TServiceHook<bool(QWidget*, bool, QStringList&)> gMailFolders{"SetMailFolderAddressesHook",
                                                               "the addresses of the mail client's folders"};

// A missing source says so to the user (and logs itself once).
bool LinesFrom(TServiceHook<bool(QWidget*, bool, QStringList&)>& Hook, const QString& Name, QWidget* Owner,
               bool Phones, QStringList& Lines) {
  if (!Hook.Provided()) {
    ShowUserMessage(TMessageKind::Error, Name + QStringLiteral(" is not available."), TMessageButtons::OK, Owner);
    return false;
  }
  return Hook(Owner, Phones, Lines);
}

}  // namespace

void SetSelectMembersHook(TAddressSourceHook Hook) { gSelectMembers.Set(std::move(Hook)); }
void SetMailFolderAddressesHook(TAddressSourceHook Hook) { gMailFolders.Set(std::move(Hook)); }

bool SelectMembersInto(QWidget* Owner, bool Phones, QStringList& Lines) {
  return LinesFrom(gSelectMembers, QStringLiteral("Members or Groups"), Owner, Phones, Lines);
}

bool MailFolderAddressesInto(QWidget* Owner, bool Phones, QStringList& Lines) {
  return LinesFrom(gMailFolders, QStringLiteral("Addresses from Email Folder"), Owner, Phones, Lines);
}
