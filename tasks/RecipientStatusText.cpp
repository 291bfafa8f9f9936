/*
 * Turns a recipient's status code into the words shown to the user. One switch picks the text, and
 * the three result statuses pass through WithDate, which adds the date their result was recorded.
 */
#include "tasks/RecipientStatusText.h"

#include "tasks/SendListTable.h"

namespace {

QString WithDate(const QString& Word, TDateTime Date, const QString& Undated) {
  // A Date of 1 or less counts as not recorded. Undated then replaces the whole text, so status 7
  // or 8 can read differently without a date: "Responded to message" rather than "Responded"
  // alone.
  return Date > 1 ? Word + QLatin1Char(' ') + DateTimeToFriendlyText(false, true, Date) : Undated;
}

}  // namespace

QString GetRecipientStatusText(int Status, TDateTime Date, bool TaskSending, bool ShowResults) {
  const QString delivered = QStringLiteral("Delivered");
  switch (Status) {
    case ssPending: return QStringLiteral("Pending");
    case ssSending: return TaskSending ? QStringLiteral("Sending in Progress") : QStringLiteral("Delivery Error");
    case ssFailed: return QStringLiteral("Delivery Failed");
    case ssUnknown: return QStringLiteral("Delivery Unknown");
    case ssUndeliverable:
      // With ShowResults off, Date plays no part either.
      return ShowResults ? WithDate(QStringLiteral("Undeliverable"), Date, QStringLiteral("Undeliverable")) : delivered;
    case ssDelivered: return delivered;
    case ssUnsubscribed:
      return ShowResults ? WithDate(QStringLiteral("Unsubscribed"), Date, QStringLiteral("Unsubscribed")) : delivered;
    case ssResponded:
      return ShowResults ? WithDate(QStringLiteral("Responded"), Date, QStringLiteral("Responded to message"))
                         : delivered;
    case ssRemoved: return QStringLiteral("Removed from Mailing List");
    case ssSkipped: return QStringLiteral("Skipped due to Rule");
    case ssPaused: return QStringLiteral("Recipient Paused");
    default: return QString();
  }
}
