#pragma once

class TdmML;

// Making a task due now, as the user asks it. Messages go through the
// user-message routine.

// The task with that Index (-1 the current task) is due now: Status 1,
// NextSend 123, a fresh batch; a task that ended (Status 5, 7, 9, 13) or is
// resent starts over with its unsent recipients and one more attempt.
// ClearBatchSize sets SendCountPerBatch to 0; AllowResend may restart a task
// already sent to all (after asking); CheckActive refuses the active task.
// False, after a message, when the task cannot start.
bool StartSendingTask(TdmML& DM, int TaskIndex, bool ClearBatchSize, bool AllowResend, bool CheckActive);
bool StartCurrentSendingTask(TdmML& DM, bool ClearBatchSize, bool AllowResend, bool CheckActive);
