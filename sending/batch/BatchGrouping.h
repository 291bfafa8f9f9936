#pragma once

#include <QString>

// The rules by which a batch gathers the pending rows of a send list into
// messages, with no table or socket: which row is taken next, when the
// message being assembled goes out, where a recipient goes in it, what the
// server's answer makes of every row of the message, and when the batch
// ends. One object per batch.
class TBatchGrouping {
public:
  // RecipientsPerMessage below 1 counts as 1; a personalized batch and the
  // internal server (method 5) always send one recipient per message, the
  // SES SMTP interface (method 7) at most AmazonMaxPerMessage when that is
  // above 1. SendCount below 1 means the whole list (RecipientCount); a
  // PeriodRemaining of 0 or more caps the batch at that many recipients
  // (-1: no period limit applies).
  TBatchGrouping(int RecipientsPerMessage, int SendCount, int RecipientCount, bool Personalized, int Method,
                 int AmazonMaxPerMessage, int PeriodRemaining);

  int RecipientsPerMessage() const { return fPerMessage; }
  // The recipients this batch may hand out: SendCount (or the whole list)
  // and the period's remainder, whichever is smaller.
  int Cap() const { return fCap; }
  // The progress window's total: SendCount and RecipientCount, whichever is smaller.
  int Total() const { return fTotal; }
  // Recipients taken so far, and those of the message not yet sent.
  int Done() const { return fDone; }
  int Pending() const { return fPending; }

  // Only pending rows (status 0) are sent; rows another run left at any
  // other status are passed over.
  static bool IsSendable(int SendStatus) { return SendStatus == 0; }
  // Room for one more recipient in this batch.
  bool CanTake() const { return fCap < 0 || fDone < fCap; }
  // The period's remainder, not the batch size, ended the batch.
  bool PeriodCapReached() const { return fPeriodCap >= 0 && fDone >= fPeriodCap && fCap == fPeriodCap; }
  // Counts one recipient into the message; true when the message is full
  // and goes out now.
  bool Take();
  // The message went out (or was given up): nothing pending any more.
  void MessageSent() { fPending = 0; }
  // A partly filled message is waiting at the end of the walk.
  bool HasPartialMessage() const { return fPending > 0; }

  // Where a recipient goes: 0 To, 1 Cc, 2 Bcc. With one recipient per
  // message always To; else by [Servers] SendField, other values Bcc.
  int FieldFor(int SendField) const;
  // The status every row of a message gets from the server's answer to it.
  static int StatusAfter(bool Accepted) { return Accepted ? 5 : 2; }

private:
  int fPerMessage = 1;
  int fTotal = 0;
  int fCap = -1;
  int fPeriodCap = -1;
  int fDone = 0;
  int fPending = 0;
};

// The message mark of the rows of one message: with the list open, its
// current record number x 100 + Random (1 to 98); closed, Random (3 to
// 2147483637). Random is given by the caller.
int BatchIDFor(bool ListOpen, int RecNo, int Random);
