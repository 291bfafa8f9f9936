#pragma once

#include <QString>

struct TRetrievalAccount;

// What becomes of a message on a POP server after the pipeline.
enum class TPopDisposition { Keep, Delete, ForwardThenDelete };

// The outcome of the pipeline for one message.
enum class TMessageOutcome {
  Processed,     // a try took the message
  NotProcessed,  // no try took it
  Failed,        // processing raised: the message stays on the server
};

struct TDispositionChoice {
  TPopDisposition Disposition = TPopDisposition::Keep;
  QString ForwardTo;  // for ForwardThenDelete
};

// The disposition of a POP message by the account's actions. A processed
// message (and an unknown one under action 1, which the pipeline logged) is
// deleted, or forwarded first under after-processing action 3 unless it was
// a delivery notice and DontForwardBounces; an unknown message under action
// 3 is forwarded to the unknown-message address first; anything else stays.
TDispositionChoice PopDisposition(TMessageOutcome Outcome, const TRetrievalAccount& Account, bool IsDeliveryNotice,
                                  bool DontForwardBounces);
