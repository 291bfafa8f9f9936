/*
 * Connects the database maintenance to three services implemented elsewhere, each kept in a hook
 * private to this code. A setter installs the provider; the matching call runs it, or answers
 * false when there is none.
 */
#include "memberdb/maintenance/MaintenanceHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {
// The strings name the setter and the service for the debug line about a missing provider.
TServiceHook<bool(int)> gOldTasks("SetDeleteOldSendingTasksHook", "the deletion of old sending tasks");
TServiceHook<bool(const QString&, const QString&)> gSendLogFiles("SetDeleteSendLogFilesHook",
                                                                 "the deletion of sending log files");
TServiceHook<bool(const QString&)> gTempFolders("SetTemporaryAttachmentsCleanupHook",
                                                "the clean-up of temporary retrieval folders");
}  // namespace

void SetDeleteOldSendingTasksHook(std::function<bool(int)> Hook) { gOldTasks.Set(std::move(Hook)); }
// Provided is tested first, so an empty hook is not called. False therefore means either no
// provider or failed work; the Available function tells the two apart.
bool DeleteOldSendingTasks(int Months) { return gOldTasks.Provided() && gOldTasks(Months); }
bool DeleteOldSendingTasksAvailable() { return gOldTasks.Installed(); }

void SetDeleteSendLogFilesHook(std::function<bool(const QString&, const QString&)> Hook) {
  gSendLogFiles.Set(std::move(Hook));
}
bool DeleteSendLogFilesOf(const QString& LogFile, const QString& SendLogsFolder) {
  return gSendLogFiles.Provided() && gSendLogFiles(LogFile, SendLogsFolder);
}

void SetTemporaryAttachmentsCleanupHook(std::function<bool(const QString&)> Hook) { gTempFolders.Set(std::move(Hook)); }
bool DeleteTemporaryAttachmentsFolder(const QString& Folder) { return gTempFolders.Provided() && gTempFolders(Folder); }
bool DeleteSendLogFilesAvailable() { return gSendLogFiles.Installed(); }
