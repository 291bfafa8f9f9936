#pragma once

#include <functional>

class TdmML;

// What batch delivery needs of the sending tasks and the main window, given
// by whoever runs the batch (the task runner installs the program's). Each
// empty member has the default named beside it; a default that stands for a
// missing service logs that once per batch.
struct TBatchServices {
  // The send-cancel flag: 0 go on, 1 pause, 2 abort (default: a flag kept
  // by the batch object).
  std::function<int()> SendCancel;
  std::function<void(int Value)> SetSendCancel;
  // The active sending task's ID (default: 0, none).
  std::function<int()> ActiveTaskID;
  // Clears the main window's pending-close flag (default: nothing).
  std::function<void()> ClearPendingClose;
  // The main window is minimized or in the tray (default: false).
  std::function<bool()> IsMinimizedOrInTray;
  // Repairs the sending copy of the send list and returns to its record;
  // raises on failure (default: raises "Send list repair not available").
  std::function<void(TdmML& DM)> RepairSendTable;
  // Waits StaggerDelay seconds before the next message: 0 go on, 2 abort,
  // 111 pause (default: waits processing window messages, honouring the
  // send-cancel flag).
  std::function<int(int Seconds)> DelaySendingOfNextMessage;
  // The Outlook integration: clear its account cache, deliver its outbox now
  // (defaults: nothing, logged).
  std::function<void()> ClearOutlookAccountCache;
  std::function<void()> OutlookDeliverNow;
  // A monotonic millisecond tick (default: the process's steady clock).
  std::function<qint64()> TickCount;
};
