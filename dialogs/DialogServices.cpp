#include "dialogs/DialogServices.h"

#include "dialogs/dlgCustomFieldList.h"
#include "dialogs/dlgProcessingErrors.h"
#include "dialogs/dlgProgress.h"
#include "foundation/DebugLogHook.h"
#include "foundation/controls/ProgressWindow.h"
#include "memberdb/CustomFields.h"
#include "memberdb/HistoryServices.h"

void InstallDialogServices() {
  SetProgressWindowFactory([]() -> std::unique_ptr<TProgressWindow> { return std::make_unique<TdlgProgress>(); });
  SetRemovalRecordWindowHook(&ShowRemovalRecordLines);
  SetCustomFieldListDialogHook(&RunCustomFieldListDialog);
  AddToDebugLog(QStringLiteral("InstallDialogServices"),
                QStringLiteral("Installed: ") + InstalledDialogServices().join(QStringLiteral(", ")));
}

void UninstallDialogServices() {
  SetProgressWindowFactory({});
  SetRemovalRecordWindowHook({});
  SetCustomFieldListDialogHook({});
}

QStringList InstalledDialogServices() {
  QStringList names;
  if (ProgressWindowFactoryInstalled()) names << QStringLiteral("ProgressWindow");
  if (RemovalRecordWindowHookInstalled()) names << QStringLiteral("RemovalRecordWindow");
  if (CustomFieldListDialogHookInstalled()) names << QStringLiteral("CustomFieldListDialog");
  return names;
}
