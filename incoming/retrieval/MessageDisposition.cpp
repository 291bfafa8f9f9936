#include "incoming/retrieval/MessageDisposition.h"

#include "incoming/RetrievalAccount.h"

TDispositionChoice PopDisposition(TMessageOutcome Outcome, const TRetrievalAccount& Account, bool IsDeliveryNotice,
                                  bool DontForwardBounces) {
  TDispositionChoice choice;
  if (Outcome == TMessageOutcome::Failed) return choice;
  const bool processed = Outcome == TMessageOutcome::Processed;
  if (processed || Account.UnknownMessageAction == 1) {
    if (Account.AfterProcessingAction == 3 && !(IsDeliveryNotice && DontForwardBounces)) {
      choice.Disposition = TPopDisposition::ForwardThenDelete;
      choice.ForwardTo = Account.AfterProcessingForwardEmail;
    } else {
      choice.Disposition = TPopDisposition::Delete;
    }
  } else if (Account.UnknownMessageAction == 3) {
    choice.Disposition = TPopDisposition::ForwardThenDelete;
    choice.ForwardTo = Account.UnknownMessageForwardEmail;
  }
  return choice;
}
