#pragma once

class TdmML;
class TLORNEXTable;
#include <QString>

// Resets of a send list and of its task's counters. Which 1 is the sending
// copy; routines that allow only it raise EError "<routine>: Invalid
// Sending Table" for any other value. Statuses 9, 10 and 12 (removed,
// skipped, paused) survive every reset; 4, 5, 7 and 8 count as sent.

// Repairs the sending copy's table and returns to its record. Raises on failure.
void RepairSendTable(TdmML& DM, int Which);
// Every row leaves its message (BatchID 0) and every unsent row (0 to 3)
// becomes pending; with CountOnly nothing is written. SentCount gets the
// sent rows. True when unsent rows remain, and also after an error (which is
// logged), so that no task counts as done on a list not fully read.
bool MarkAllAttemptedAsUnsent(TdmML& DM, int Which, int& SentCount, bool CountOnly);
// The rows of a send list by what the task's counters hold of them.
struct TSendListCounts {
  int Rows = 0;
  int Pending = 0;    // 0
  int Sent = 0;       // taken by a run: all but pending, removed, skipped and paused
  int Delivered = 0;  // 4, 5, 7 and 8
  int Failed = 0;     // 1, 2 and 3: failed or without a known outcome
};
// Walks the open list from its first row.
TSendListCounts CountSendListRows(TLORNEXTable& List);
// MarkAllAttemptedAsUnsent, then the current task's counters reset to the
// sent count; errors are raised. True when unsent rows remain.
bool ResetUnsentRecipientsOfCurrentSendingTask(TdmML& DM, int Which);
// The task row Task (in edit mode) gets its send counters: LastError
// cleared, RecipientSent and RecipientSentSuccess := Sent, the failure,
// bounce, response and unsubscribe counts 0.
void ResetTaskSendCounters(TLORNEXTable& Task, int Sent);
// The current task starts over: counters 0; with Days above 0 due again in
// that many days (Status 1, one more attempt), else pending (Status 0); its
// send list file, when it has one, gets every row pending but the kept ones.
// An error is shown.
void ResetAllRecipientsOfCurrentSendingTask(TdmML& DM, int Days);
// Every row of the list file at Path but the kept ones becomes pending and
// leaves its message; the rows changed. Raises "Reset Error" when the
// statement fails.
int ResetSendingStatusOfAllRecipients(TdmML& DM, const QString& Path);
