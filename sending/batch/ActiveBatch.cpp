#include "sending/batch/ActiveBatch.h"

namespace {

TActiveBatch& Current() {
  static TActiveBatch current;
  return current;
}

}  // namespace

TActiveBatch ActiveBatch() { return Current(); }

TActiveBatchScope::TActiveBatchScope(TBatchDelivery& Batch, TdmML& DM, TdmMailSend& MailSend)
    : fPrevious(Current()) {
  Current() = TActiveBatch{&Batch, &DM, &MailSend};
}

TActiveBatchScope::~TActiveBatchScope() { Current() = fPrevious; }
