/*
 * Connects the layers below the dialogs to windows and address utilities by giving each hook a
 * function to call. InstallDialogServices fills the hooks and UninstallDialogServices empties the
 * same set. InstalledDialogServices keeps no record of its own but asks three of the hooks whether
 * they are set.
 */
#include "gui/dialogs/DialogServices.h"

#include <QApplication>

#include "dialogs/AddressCorrections.h"
#include "dialogs/EntryListRules.h"
#include "dialogs/LookupTable.h"
#include "dialogs/ProcessingSummary.h"
#include "foundation/AddressDataHooks.h"
#include "foundation/DebugLogHook.h"
#include "foundation/ProgressWindow.h"
#include "gui/dialogs/CountryList.h"
#include "gui/dialogs/dlgCustomFieldList.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/dialogs/dlgProcessingErrors.h"
#include "gui/dialogs/dlgProgress.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupReports.h"
#include "memberdb/HistoryServices.h"

void InstallDialogServices() {
  // Each call makes a new window, and the unique_ptr passes its ownership to the caller.
  SetProgressWindowFactory([]() -> std::unique_ptr<TProgressWindow> { return std::make_unique<TdlgProgress>(); });
  SetRemovalRecordWindowHook(&ShowRemovalRecordLines);
  SetProcessingSummaryHook(&ShowProcessingSummary);
  SetCustomFieldListDialogHook(&RunCustomFieldListDialog);
  // The group commands' word lists keep their lines as typed, in order and with duplicates.
  SetEditWordListHook(
      [](const QString& Caption, const QString& Heading, const QString& Note) -> std::optional<QStringList> {
        QStringList lines;
        // The editor starts with no lines, over whichever window is active when the hook is
        // called. A false answer becomes nullopt, which the caller can tell from a confirmed but
        // empty list.
        if (!EditEntryList(QApplication::activeWindow(), Caption, elfKeepOrder, lines, Note, Heading))
          return std::nullopt;
        return lines;
      });
  // The address utilities of the member database and the address validation rules.
  SetKnownTLDHook(&EmailAddressHasKnownTLD);
  SetFixEmailAddressHook([](QString& Address, bool Conservative) { return FixEmailAddress(Address, Conservative); });
  SetGuessCountryHook(&GuessCountry);
  SetSameCountryHook(&IsSameCountry);
  SetTLDListHook(&GetTLDList);
  SetCountryListHook(&LoadCountryList);
  // This has to follow the setters, since the names are read back from the hooks. The line names
  // at most three services, even though more hooks are set above.
  AddToDebugLog(QStringLiteral("InstallDialogServices"),
                QStringLiteral("Installed: ") + InstalledDialogServices().join(QStringLiteral(", ")));
}

// A hook that is added to InstallDialogServices needs its line here too, or it stays set after
// this call.
void UninstallDialogServices() {
  SetProgressWindowFactory({});
  SetRemovalRecordWindowHook({});
  SetProcessingSummaryHook({});
  SetCustomFieldListDialogHook({});
  SetEditWordListHook({});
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
