#pragma once

#include <functional>

class QWidget;

// The stagger wait window that the sending tasks provide: shows Seconds
// counting down over Owner and answers 1 go on, 2 abort, 111 pause.
using TSendDelayWindow = std::function<int(QWidget* Owner, int Seconds, bool AllowSkip)>;
void SetDelaySendingOfNextMessageHook(TSendDelayWindow Hook);
// The window when installed; else (after one debug-log line naming the
// missing window) the seconds are waited without one, pending events
// processed, ending early with 2 or 111 when the send-cancel flag asks to
// abort or pause.
int DelaySendingOfNextMessage(QWidget* Owner, int Seconds, bool AllowSkip);
