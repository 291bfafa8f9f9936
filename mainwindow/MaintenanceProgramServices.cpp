#include "mainwindow/MaintenanceProgramServices.h"

#include "foundation/FolderRoutines.h"
#include "incoming/retrieval/TemporaryAttachments.h"
#include "mainwindow/DailyTaskHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "memberdb/maintenance/OptimizeServices.h"
#include "sending/mailsend/SendLogFiles.h"

void InstallMaintenanceProgramServices(Tfrmmain& Window) {
  TOptimizeHost host;
  host.Module = []() -> TdmML* { return dmML() ? dmML()->MemberDatabase() : nullptr; };
  host.SaveEntries = [&Window] { Window.SaveEntries(); };
  host.LastOptimizeDate = [&Window] {
    return Window.Settings().Records().AutoOptimize.AutomatedDBOptimizeLastOptimizeDate;
  };
  host.Parent = [&Window]() -> QWidget* { return &Window; };
  host.Environment.SetLastOptimizeDate = [&Window](TDateTime Now) {
    Window.Settings().Records().AutoOptimize.AutomatedDBOptimizeLastOptimizeDate = Now;
  };
  host.Environment.BeepIfEnabled = [&Window] { Window.Progress().BeepIfEnabled(); };
  host.Environment.ArchiveHistoryAsCSV = [&Window] { return Window.Settings().Records().Database.ArchiveHistoryAsCSV; };
  host.Environment.TempFolder = GetTempFolder();
  InstallOptimizeServices(std::move(host));
  SetOptimizeDatabaseAutomaticallyHook([] { return Optimize::OptimizeDatabaseAutomatically(); });
  SetDeleteSendLogFilesHook(&DeleteSendLogFiles);
  SetTemporaryAttachmentsCleanupHook(
      [](const QString& Folder) { return CheckDeleteTemporaryAttachmentsFolder(Folder, true); });
}
