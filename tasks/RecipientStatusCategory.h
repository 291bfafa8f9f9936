#pragma once

#include <QString>

// The short text of a recipient's send status and its chart category
// (0 pending, 1 send failed, 2 removed, 3 skipped, 4 sending, 5 bounced,
// 6 delivered, 7 responded, 8 unsubscribed, 9 paused; -1 for an unknown
// code). TaskSending and ShowResults as for GetRecipientStatusText.
struct TRecipientStatusCategory {
  QString Text;
  int Category = -1;
};
TRecipientStatusCategory GetRecipientStatusCategory(int Status, bool TaskSending, bool ShowResults);
