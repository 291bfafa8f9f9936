#pragma once

#include <QString>
#include <functional>

#include "foundation/DateRoutines.h"

class TdmML;

// Deleting, archiving and un-archiving sending tasks outside a sending run.
// Routines on "the current task" work on the row tblSendTasks stands on.
// Every operation that checks it refuses the active sending task.

// The rules, plain.
// Archiving deletes the send list when the keep count is 1, or is not 0 and
// below the task's recipient total (0 keeps every list).
bool ArchiveDeletesSendList(int KeepMaxCount, int RecipientTotal);
// A task old enough to go: a broken row (no creation date, no body), or one
// created before CutOff that is completed (5), archived (13) or failed (9).
bool IsOldSendingTaskToDelete(TDateTime CreateDate, bool BodyEmpty, int Status, TDateTime CutOff);

// Deletes the task's files. The send list and its ".idx" and ".blb"
// companions go only from the database folder; the logs matching the log's
// mask only inside the database's "SendLogs" folder; attachments (with
// DeleteAttachments) only inside the program's own temporary attachment
// folders. Any other path is left in place and logged. A send-list file that
// cannot be deleted is shown (warning) with ShowErrors.
void DeleteSendingTaskFiles(TdmML& DM, bool ShowErrors, bool SendList, bool Logs, bool Attachments);
// Deletes the current task with its files; with CheckActive the active
// sending task is refused (told with ShowMessage). True when deleted.
bool DeleteCurrentSendingTask(TdmML& DM, bool ShowMessage, bool CheckActive);
// Locates the task (a negative index: the current one) and deletes it
// without the active-task check; the table's filter state is restored.
bool DeleteSendingTask(TdmML& DM, int TaskIndex, bool ShowMessages);
// Deletes the finished tasks older than Months x 30 days under the progress
// window; true unless the user cancelled.
bool DeleteOldSendingTasks(TdmML& DM, int Months);

// Archives the current task (Status 13), deleting its send list by the
// keep count; the main window then shows its "Archived Tasks" node. True
// when archived.
bool ArchiveCurrentSendingTask(TdmML& DM, bool ShowMessage, int KeepMaxCount);
// Brings the current task back from the archive (active while skipped or
// paused recipients remain, else completed); raises EError for the active
// task. False (with a message) when its send list no longer exists.
bool UnarchiveCurrentSendingTask(TdmML& DM);
// A task with Status 13 exists; false on errors.
bool HasArchivedTasks(TdmML& DM);

// The main window's "Archived Tasks" node is shown; installed by the
// program, logged as missing otherwise.
void SetShowArchivedTasksNodeHook(std::function<void()> Hook);
void ShowArchivedTasksNode();
