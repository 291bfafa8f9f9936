#pragma once

#include <QString>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

// What the unsubscribe, modify and address-change commands need of later
// subsystems besides the subscribe command's services: the unsubscribe and
// address-update acknowledgements of the messages subsystem and the manual
// undeliverable report of incoming mail. Without a provider the first call
// logs the missing service and nothing is sent or recorded.

// The acknowledgement of one unsubscribe request as it is queued.
struct TUnsubscribeAcknowledgement {
  TSmtpAddress Address;
  bool Success = false;  // the member was removed
  QString Text;          // in the acknowledgement language
  TDateTime Date = 0;
  QString Group;
  QString Language;
  TQVTAddress Details;
  QString EnglishText;
};

// The acknowledgement of an e-mail address change.
struct TEmailUpdateAcknowledgement {
  TSmtpAddress To;
  TSmtpAddress Other;  // the other address of the change
  bool Success = false;
  TDateTime Date = 0;
  TQVTAddress Details;
  QString EnglishText;
  QString Text;
};

// Queues the acknowledgement; False when it could not be queued (also
// without a provider).
void SetUnsubscribeAcknowledgementHook(std::function<bool(const TUnsubscribeAcknowledgement&)> Hook);
bool SendUnsubscribeAcknowledgement(const TUnsubscribeAcknowledgement& Ack);
void SetEmailUpdateAcknowledgementHook(std::function<bool(const TEmailUpdateAcknowledgement&)> Hook);
bool SendEmailUpdateAcknowledgement(const TEmailUpdateAcknowledgement& Ack);
// Records a manual undeliverable report for the address as an administrator
// action and applies the undeliverable rules to its member; False (nothing
// recorded) without a provider.
void SetManualBounceHook(std::function<bool(const TSmtpAddress& Address, TDateTime Date)> Hook);
bool ProcessManualBounce(const TSmtpAddress& Address, TDateTime Date);
