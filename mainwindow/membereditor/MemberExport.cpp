#include "mainwindow/membereditor/MemberExport.h"

#include <QPointer>

#include "foundation/DebugLogHook.h"
#include "importexport/MemberCsvExport.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/GroupNames.h"

bool ExportMembersToFile(Tfrmmain& Window, const QString& FileName, const QString& Group) {
  const QString tag = QStringLiteral("ExportMembersToFile");
  TMailingListDataModule* dm = dmML();
  if (!dm || !dm->DatabaseOpen() || !dm->MemberDatabase()) {
    AddToDebugLog(tag, QStringLiteral("No database is open"));
    return false;
  }
  TMemberCsvExportOptions options;
  options.GroupName = IsAllGroupsName(Group, true) ? QString() : Group;
  const TAddressValidation validation(nullptr, AddressValidationSettingsOf(Window.Settings().Records()));
  options.IsReservedAddress = [&validation](const QString& Email) { return validation.IsVantrelAddress(Email); };
  QString error;
  Window.newformpreparation();
  const bool ok = ExportMembersToCsv(*dm->MemberDatabase(), FileName, options, error);
  Window.AfterDialogDisplay(false, true);
  if (!ok) AddToDebugLog(tag, error + QStringLiteral(", file: ") + FileName);
  return ok;
}

void InstallMemberExport(Tfrmmain& Window) {
  QPointer<Tfrmmain> window(&Window);
  SetExportMembersToFileHook([window](const QString& FileName, const QString& Group) {
    return window && ExportMembersToFile(*window, FileName, Group);
  });
}
