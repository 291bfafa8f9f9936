/*
 * Picks the heading and captions for a retrieval from what the request processes, and supplies the
 * connecting text and the percentage.
 */
#include "incoming/retrieval/RetrievalDisplay.h"

#include "foundation/TextRoutines.h"
#include "incoming/retrieval/RetrievalRun.h"

// The order of the tests settles mixed requests: member messages win over auto-responders, list
// mail wins over both, and a request with no switch set gets the list layout.
TRetrievalDisplay TRetrievalDisplay::For(const TRetrievalRequest& R) {
  TRetrievalDisplay d;
  if (!R.ProcessListMail && R.ProcessMemberMessages) {
    d.Heading = QStringLiteral("Checking Member Messages");
    d.Captions = {QStringLiteral("Forwarded:"), QStringLiteral("Unknown:"), QStringLiteral("Account:"), QString()};
  } else if (R.ProcessListMail || !R.ProcessAutoResponders) {
    d.Heading = QStringLiteral("Checking Messages");
    d.Captions = {QStringLiteral("Subscribes:"), QStringLiteral("Undeliverables:"), QStringLiteral("Unsubscribes:"),
                  QStringLiteral("Movement:")};
    d.ListLayout = true;
  } else {
    d.Heading = QStringLiteral("Checking Auto-Responders");
    d.Captions = {QStringLiteral("Responses:"), QStringLiteral("Unknown:"), QStringLiteral("Account:"), QString()};
  }
  // Only the layouts with an "Account:" caption need this text; the list layout leaves it empty.
  if (!d.ListLayout) {
    const QString text = R.ResponderCaption.isEmpty() ? R.Account.GetName()
                                                       : QStringLiteral("Responder: ") + R.ResponderCaption;
    d.AccountText = TruncateText(text, 40, true);
  }
  if (!R.TaskCaption.isEmpty()) d.Heading += QStringLiteral(" (Task %1)").arg(R.TaskCaption);
  return d;
}

QString TRetrievalDisplay::HeadingAt(int Percent) const {
  return QStringLiteral("%1 - %2% Complete").arg(Heading).arg(Percent);
}

QString ConnectingText(int AccountType) {
  switch (AccountType) {
    case kOutlookAccount: return QStringLiteral("Connecting to Outlook...");
    case kPopAccount: return QStringLiteral("Connecting to Mail Server...");
    case kEmailSoftwareAccount: return QStringLiteral("Connecting to E-mail Software...");
  }
  return QString();
}

// Multiplied in 64 bits, because Value * 100 overflows an int from 21474837 on. The result is
// rounded down, so 2 of 3 gives 66. A negative value or a total of 0 gives 0.
int ProgressPercent(int Value, int Of) { return Of > 0 && Value >= 0 ? int(qint64(Value) * 100 / Of) : 0; }
