#pragma once

#include <QString>

#include <functional>

#include "foundation/DateRoutines.h"
#include "mainwindow/OutboxSummary.h"

class TdmML;

// The scan that finds the next due sending task (GetNextSendDelta of the
// main window) and gathers the outbox figures on the way. It filters and
// orders tblSendTasks (not completed, not archived, by NextSend) and leaves
// it positioned on the due task when one is due now.
struct TSendScanInput {
  bool ForSending = false;   // the send tick: only administrator messages are sent from here
  bool UserStarted = false;  // the user asked for an immediate start
  int ActiveTaskID = 0;      // the task being delivered (0 none)
  int MachineSendingRights = 0;
  int MinutesDelayBetweenAutomatedResendAttempts = 5;
  bool DelaySendingWhenOutboxFull = false;
  bool SendExtendedMapiMsgsFromOutbox = true;
  bool TriggerSendReceiveAfterOLE = true;
};

struct TSendScanResult {
  qint64 Delta = -1;   // seconds to the next due task; 0 due now; -1 none
  int TaskID = -1;     // the task due now
  QString Reason;      // why the next delivery waits
  bool MaxCountReason = false;
  // The scan went through every row (nothing due now, no early stop): the
  // outbox figures are complete and the summary is redrawn from them.
  bool Complete = false;
  TOutboxCounts Counts;
};

// The scan; exceptions are logged and the result holds what was found.
TSendScanResult ScanSendingTasks(TdmML& DM, const TSendScanInput& Input);
