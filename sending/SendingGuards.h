#pragma once

#include "foundation/DateRoutines.h"

// The program-wide guards of sending: the send-cancel flag that a running
// batch checks at each recipient, and the time until which all sending is
// paused.

// The send-cancel flag.
enum TSendCancel : int { scGoOn = 0, scPause = 1, scAbort = 2 };
int SendCancelFlag();
void SetSendCancelFlag(int Value);

// Pauses all sending for Minutes from now; 0 or less clears the pause.
void SetSendingPause(int Minutes);
void ClearSendingPause();
// The end of the pause while it lies in the future, else 0.
TDateTime GetSendingPauseEnd();
bool IsSendingPaused();
// The whole minutes left of the pause (0 when not paused).
int GetSendingPauseMinutes();
