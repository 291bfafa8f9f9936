#pragma once

#include <QString>

// The figures that the scan of the sending tasks gathers, and the texts the
// main window shows from them: the outbox label lblOutbox, its hint and the
// status text.
struct TOutboxCounts {
  int Active = 0;     // eligible active tasks
  int Paused = 0;
  int Cancelled = 0;
  int Errors = 0;
  qint64 RecipientsSent = 0;   // of the active tasks
  qint64 RecipientsTotal = 0;
  double SecondsRemaining = 0;  // estimated sending time left; 0 unknown
  QString NextDeliveryText;     // "Next delivery ..." or ''
  bool NextIsAutomated = false; // the next task's message type is not 0
  QString Reason;               // why the next delivery waits
  QString LimitText;            // the sending-limit text of the active tasks
  // The mode tree's figures.
  int OutboxCount = 0;          // due tasks
  int AutomatedCount = 0;       // tasks of message types 2 and 3
  qint64 RemainingRecipients = 0;
};

// The label, e.g. "2 Active (40%), 1 in Error.  Next delivery ...".
QString OutboxLabelText(const TOutboxCounts& C);
// The label turns red while tasks are in error.
inline bool OutboxLabelIsError(const TOutboxCounts& C) { return C.Errors > 0; }
// The label's hint, lines separated by "\r\n".
QString OutboxHintText(const TOutboxCounts& C);
// "Total Progress: 40%, Time Remaining: 5 minutes" or the counts; '' when it
// would hold nothing.
QString OutboxStatusText(const TOutboxCounts& C);
