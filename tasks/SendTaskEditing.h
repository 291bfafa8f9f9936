#pragma once

#include <QString>
#include <functional>

class TdmML;

// Opening a task's message or schedule for editing, and positioning the
// task table on the task chosen in the tasks grid. Each refuses the active
// sending task.

// The editors the operations open, installed by the program; each one that
// is missing is logged and reported as not available. Each works on the
// current task and tells whether the task was changed.
void SetTaskMessageWindowHook(std::function<bool(TdmML& DM)> Hook);   // the send-message window, task-editing mode
void SetSmsTaskComposerHook(std::function<bool(TdmML& DM)> Hook);     // the SMS composer on the task
void SetTaskScheduleDialogHook(std::function<bool(TdmML& DM)> Hook);  // ShowSendScheduleDialog
void SetSmsTaskStartHook(std::function<bool(TdmML& DM)> Hook);        // the SMS start editor

// The editors themselves on the current task, without the checks.
bool OpenTaskMessageWindow(TdmML& DM);
bool OpenSmsTaskComposer(TdmML& DM);
bool OpenTaskScheduleDialog(TdmML& DM);
bool OpenSmsTaskStart(TdmML& DM);

// Moves tblSendTasks to the task of the grid's current row
// (tblSendTasks_Display); with CheckActive the active sending task gives
// false (Message shown when not empty). False with "Unable to locate the
// selected task" when it is not found.
bool PositionTblSendTasksAtDisplay(TdmML& DM, bool CheckActive, const QString& Message);
// The current task's message in its editor; false for the active task.
bool EditTaskMessage(TdmML& DM);
// The current task's schedule (administrator tasks only); false otherwise.
bool EditTaskSchedule(TdmML& DM);
