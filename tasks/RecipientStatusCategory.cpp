#include "tasks/RecipientStatusCategory.h"

#include "tasks/SendListTable.h"

TRecipientStatusCategory GetRecipientStatusCategory(int Status, bool TaskSending, bool ShowResults) {
  const TRecipientStatusCategory delivered{QStringLiteral("Delivered"), 6};
  switch (Status) {
    case ssPending: return {QStringLiteral("Pending"), 0};
    case ssSending: return TaskSending ? TRecipientStatusCategory{QStringLiteral("Sending"), 4}
                                       : TRecipientStatusCategory{QStringLiteral("Send Failed"), 1};
    case ssFailed: return {QStringLiteral("Send Failed"), 1};
    case ssUnknown: return {QStringLiteral("Unknown"), 1};
    case ssUndeliverable: return ShowResults ? TRecipientStatusCategory{QStringLiteral("Bounced"), 5} : delivered;
    case ssDelivered: return delivered;
    case ssUnsubscribed: return ShowResults ? TRecipientStatusCategory{QStringLiteral("Unsubscribed"), 8} : delivered;
    case ssResponded: return ShowResults ? TRecipientStatusCategory{QStringLiteral("Responded"), 7} : delivered;
    case ssRemoved: return {QStringLiteral("Removed"), 2};
    case ssSkipped: return {QStringLiteral("Skipped"), 3};
    case ssPaused: return {QStringLiteral("Paused"), 9};
    default: return {};
  }
}
