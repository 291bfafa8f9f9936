#include "dialogs/DialogServices.h"

#include "dialogs/AddressCorrections.h"
#include "dialogs/CountryList.h"
#include "dialogs/LookupTable.h"
#include "dialogs/dlgCustomFieldList.h"
#include "dialogs/dlgProcessingErrors.h"
#include "dialogs/dlgProgress.h"
#include "foundation/AddressDataHooks.h"
#include "foundation/DebugLogHook.h"
#include "foundation/controls/ProgressWindow.h"
#include "memberdb/CustomFields.h"
#include "memberdb/HistoryServices.h"

void InstallDialogServices() {
  SetProgressWindowFactory([]() -> std::unique_ptr<TProgressWindow> { return std::make_unique<TdlgProgress>(); });
  SetRemovalRecordWindowHook(&ShowRemovalRecordLines);
  SetCustomFieldListDialogHook(&RunCustomFieldListDialog);
  // The address utilities of the member database and the address validation rules.
  SetKnownTLDHook(&EmailAddressHasKnownTLD);
  SetFixEmailAddressHook([](QString& Address, bool Conservative) { return FixEmailAddress(Address, Conservative); });
  SetGuessCountryHook(&GuessCountry);
  SetSameCountryHook(&IsSameCountry);
  SetTLDListHook(&GetTLDList);
  SetCountryListHook(&LoadCountryList);
  AddToDebugLog(QStringLiteral("InstallDialogServices"),
                QStringLiteral("Installed: ") + InstalledDialogServices().join(QStringLiteral(", ")));
}

void UninstallDialogServices() {
  SetProgressWindowFactory({});
  SetRemovalRecordWindowHook({});
  SetCustomFieldListDialogHook({});
  SetKnownTLDHook({});
  SetFixEmailAddressHook({});
  SetGuessCountryHook({});
  SetSameCountryHook({});
  SetTLDListHook({});
  SetCountryListHook({});
}

QStringList InstalledDialogServices() {
  QStringList names;
  if (ProgressWindowFactoryInstalled()) names << QStringLiteral("ProgressWindow");
  if (RemovalRecordWindowHookInstalled()) names << QStringLiteral("RemovalRecordWindow");
  if (CustomFieldListDialogHookInstalled()) names << QStringLiteral("CustomFieldListDialog");
  return names;
}
