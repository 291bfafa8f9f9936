#pragma once

class TBatchDelivery;
class TdmML;
class TdmMailSend;

// The batch whose recipients a delivery window is walking: set by
// Batch_SendMessages while it hands the batch to the method's window, so the
// window marks the rows of the task's send list through that batch.
struct TActiveBatch {
  TBatchDelivery* Batch = nullptr;
  TdmML* DM = nullptr;           // holds the send list's sending copy
  TdmMailSend* MailSend = nullptr;
};

// The batch being handed to a window now (all null outside).
TActiveBatch ActiveBatch();

// Makes a batch the active one for its lifetime, then restores the one before.
class TActiveBatchScope {
public:
  TActiveBatchScope(TBatchDelivery& Batch, TdmML& DM, TdmMailSend& MailSend);
  ~TActiveBatchScope();
  TActiveBatchScope(const TActiveBatchScope&) = delete;
  TActiveBatchScope& operator=(const TActiveBatchScope&) = delete;

private:
  TActiveBatch fPrevious;
};
