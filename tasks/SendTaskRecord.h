#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "tasks/SendTaskStates.h"

class TdmML;
class TLORNEXTable;

// The sending-task row of tblSendTasks: finding a task, its next delivery
// time, the state moves of a run and the texts by which a task is shown.
// Routines on "the current task" expect tblSendTasks positioned on it.

// The caption of the current task from its creation date in the short date
// format ("Admin message on %s", "SMS on %s", ...); '' for an unknown type.
QString GetSendTaskDefaultName(TdmML& DM);
// The table's last auto-increment value + 1: the Index the next appended
// row would receive if no other copy of the program appended one first.
// New rows take their ID from PostNewSendTask (SendTaskWriters.h).
int GetNextSendTaskID(TdmML& DM);
// Moves tblSendTasks to the task with that Index (its filter is switched off
// when the task is not found while filtered); false for a negative index or
// when there is no such task. Never raises.
bool LocateSendTask(TdmML& DM, int Index);
// Raises EError "Task ID not found" when LocateSendTask fails.
void CheckSendTaskExists(TdmML& DM, int Index);

// The next delivery time of the current task (0 nothing due); when its
// profile's method has reached the limit of the sending period, the time the
// period ends, and WaitingForLimits is set. Errors are logged and give 0.
TDateTime NextSendingForCurrentSendTask(TdmML& DM, bool& WaitingForLimits);

// The state columns of a task row.
TSendTaskState ReadSendTaskState(TLORNEXTable& Row);
// Applies Event to the current task by the transition rules: the row is
// edited and posted when the rules allow the event, and the send-cancel flag
// set when they ask for it. False when the event does not apply.
bool ApplySendTaskEvent(TdmML& DM, TSendTaskEvent Event, TSendTaskEventArgs Args);

// Prepares (not Started) or starts the run of the current task.
void SetCurrentTaskSendingState(TdmML& DM, bool Started, bool ClearUpdateFlag);
// Pauses the current task (Status 11, NextSend 21, LastError Reason when not
// empty); the active sending task is also asked to stop at its next recipient.
void PauseCurrentSendingTask(TdmML& DM, const QString& Reason);
// One more attempt later: after MaxSendAttempts the task is in error, else
// due again in attempts x MinutesDelayBetweenAutomatedResendAttempts minutes.
// Errors are logged and leave the row.
void DelayCurrentSendingTask(TdmML& DM, const QString& Reason);

// The status text of a task row: the current task (tblSendTasks) or a row
// of the tasks grid's table.
QString GetSendTaskStatusText(TdmML& DM, TLORNEXTable& Row);
// SendingLastDate of the row as a friendly time ("since " in front unless
// Plain); '' when it is not above 0.
QString GetTaskLastSentText(TLORNEXTable& Row, bool Plain);
