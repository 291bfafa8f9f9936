/*
 * Turns the batch settings into a message size and a cap, and counts recipients against both as
 * the caller takes them one by one.
 */
#include "sending/batch/BatchGrouping.h"

#include <algorithm>

TBatchGrouping::TBatchGrouping(int RecipientsPerMessage, int SendCount, int RecipientCount, bool Personalized,
                               int Method, int AmazonMaxPerMessage, int PeriodRemaining) {
  fPerMessage = std::max(1, RecipientsPerMessage);
  if (Personalized || Method == 5) fPerMessage = 1;
  if (Method == 7 && AmazonMaxPerMessage > 1 && AmazonMaxPerMessage < fPerMessage) fPerMessage = AmazonMaxPerMessage;
  fTotal = SendCount < 1 ? RecipientCount : std::min(SendCount, RecipientCount);
  fCap = SendCount < 1 ? -1 : SendCount;
  fPeriodCap = PeriodRemaining;
  // A negative value means no limit, so a plain minimum would let -1 win over a real one.
  if (PeriodRemaining >= 0) fCap = fCap < 0 ? PeriodRemaining : std::min(fCap, PeriodRemaining);
}

bool TBatchGrouping::Take() {
  ++fDone;
  ++fPending;
  // The last recipient the batch may take closes its message too.
  return fPending >= fPerMessage || !CanTake();
}

int TBatchGrouping::FieldFor(int SendField) const {
  if (fPerMessage == 1) return 0;
  return SendField == 0 || SendField == 1 ? SendField : 2;
}

int BatchIDFor(bool ListOpen, int RecNo, int Random) {
  if (!ListOpen) return std::clamp(Random, 3, 2147483637);
  // Record 12 with Random 34 gives 1234. The product is 64-bit because record numbers above about
  // 21 million would overflow an int here.
  const qint64 mark = qint64(std::max(RecNo, 0)) * 100 + std::clamp(Random, 1, 98);
  // Record numbers beyond the integer's range fold back into it.
  return int(mark % 2147483600) + (mark >= 2147483600 ? 1 : 0);
}
