#pragma once

#include <QString>
#include <functional>

// The clean-up services of later subsystems that the database maintenance
// calls. Without a provider each writes one debug line naming the missing
// service and reports its work as not done.

// Deletes the finished sending tasks older than Months months (0: all);
// false when it failed or was cancelled.
void SetDeleteOldSendingTasksHook(std::function<bool(int Months)> Hook);
bool DeleteOldSendingTasks(int Months);
bool DeleteOldSendingTasksAvailable();

// Deletes a sending log and its companion files when it lies inside
// SendLogsFolder; false when a file could not be deleted or lies elsewhere.
void SetDeleteSendLogFilesHook(std::function<bool(const QString& LogFile, const QString& SendLogsFolder)> Hook);
bool DeleteSendLogFilesOf(const QString& LogFile, const QString& SendLogsFolder);

// Removes Folder (with its tree) when it is one of the program's own
// temporary retrieval folders; true when removed.
void SetTemporaryAttachmentsCleanupHook(std::function<bool(const QString& Folder)> Hook);
bool DeleteTemporaryAttachmentsFolder(const QString& Folder);
// Whether a provider of DeleteSendLogFilesOf is installed (asks without reporting).
bool DeleteSendLogFilesAvailable();
