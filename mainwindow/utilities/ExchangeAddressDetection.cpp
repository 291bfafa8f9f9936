#include "mainwindow/utilities/ExchangeAddressDetection.h"

#include "foundation/UserMessages.h"

namespace {
int gState = -1;
}

int ExchangeAddressDetection() { return gState; }

int AskExchangeAddressDetection() {
  if (gState != -1) return gState;
  const TMessageAnswer answer = ShowUserMessage(
      TMessageKind::Information,
      QStringLiteral("An Exchange format address has been detected.  QVT can detect the SMTP address for this user, "
                     "but the check can cause an error if you are NOT on an Exchange network.\r\n\r\nClick YES if your "
                     "e-mail is delivered by a Microsoft Exchange mail server\r\nClick NO if you have a standard mail "
                     "server or you are unsure (an address will not be retrieved for the recipient)"),
      TMessageButtons::YesNo);
  gState = answer == TMessageAnswer::Yes ? 1 : 0;
  return gState;
}

void ResetExchangeAddressDetection() { gState = -1; }
