#include "mainwindow/MaintenanceProgramServices.h"

#include <QPointer>

#include "foundation/FolderRoutines.h"
#include "incoming/retrieval/TemporaryAttachments.h"
#include "mainwindow/DailyTaskHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "gui/memberdb/OptimizeServices.h"
#include "sending/mailsend/SendLogFiles.h"

void InstallMaintenanceProgramServices(Tfrmmain& Window) {
  // Tests make and destroy windows while the services stay installed.
  const QPointer<Tfrmmain> window(&Window);
  TOptimizeHost host;
  host.Module = []() -> TdmML* { return dmML() ? dmML()->MemberDatabase() : nullptr; };
  host.SaveEntries = [window] {
    if (window) window->SaveEntries();
  };
  host.LastOptimizeDate = [window]() -> TDateTime {
    return window ? window->Settings().Records().AutoOptimize.AutomatedDBOptimizeLastOptimizeDate : 0;
  };
  host.Parent = [window]() -> QWidget* { return window.data(); };
  host.Environment.SetLastOptimizeDate = [window](TDateTime Now) {
    if (window) window->Settings().Records().AutoOptimize.AutomatedDBOptimizeLastOptimizeDate = Now;
  };
  host.Environment.BeepIfEnabled = [window] {
    if (window) window->Progress().BeepIfEnabled();
  };
  host.Environment.ArchiveHistoryAsCSV = [window] {
    return window && window->Settings().Records().Database.ArchiveHistoryAsCSV;
  };
  host.Environment.TempFolder = GetTempFolder();
  InstallOptimizeServices(std::move(host));
  SetOptimizeDatabaseAutomaticallyHook([] { return Optimize::OptimizeDatabaseAutomatically(); });
  SetDeleteSendLogFilesHook(&DeleteSendLogFiles);
  SetTemporaryAttachmentsCleanupHook(
      [](const QString& Folder) { return CheckDeleteTemporaryAttachmentsFolder(Folder, true); });
}
