#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Services of later subsystems that the automated sending and the backup
// call. Each logs the missing service once when nothing is installed and
// fails safely.

// Runs one batch of the sending task with that Index; true when the run
// completed the task. The run leaves the task's next state itself.
// Uninstalled: false, and the caller delays the task (only then: a false
// of the installed run is a task that goes on or stopped).
bool SendBatchMessageTask(int TaskIndex, bool UserStarted);
bool SendBatchMessageTaskInstalled();
void SetSendBatchMessageTaskHook(std::function<bool(int TaskIndex, bool UserStarted)> Hook);

// Exports the members of Group ('' all groups) to FileName as
// comma-separated text; true when the file was written. Uninstalled: false.
bool ExportMembersToFile(const QString& FileName, const QString& Group);
void SetExportMembersToFileHook(std::function<bool(const QString& FileName, const QString& Group)> Hook);

// Queues an automated message to Recipient (Others its further recipients)
// with the file attached. Uninstalled: false.
struct TFileMessage {
  QString Recipient;
  QStringList Others;
  QString Subject;
  QString Body;        // plain text
  QString Attachment;  // the file
  QString TaskName;
};
bool SendMessageFromFile(const TFileMessage& Message);
void SetSendMessageFromFileHook(std::function<bool(const TFileMessage& Message)> Hook);
