#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

// What the subscribe command needs of later subsystems: the automated
// message senders and their texts, the double opt-in request of incoming
// mail and the group chooser. Each is a narrow hook its owner installs;
// without one the first call logs the missing service and the command takes
// the safe way (nothing sent, the request refused).

// The acknowledgement of one subscribe request as it is queued.
struct TSubscribeAcknowledgement {
  TSmtpAddress Address;
  bool Success = false;  // the member was added
  QString Text;          // in the acknowledgement language
  TDateTime Date = 0;
  QString Group;
  QStringList CustomFields;
  QString Language;
  TQVTAddress Details;
  QString EnglishText;
};

// A welcome message for a new member of a group.
struct TWelcomeMessage {
  TSmtpAddress Address;
  QString Group;
  TDateTime Date = 0;
  TQVTAddress Details;
  QStringList CustomFields;
  QString Language;
};

// A double opt-in (or, with Subscribe False, opt-out) confirmation request.
struct TDoubleOptRequest {
  TSmtpAddress Address;
  TDateTime Date = 0;
  QString InsertionInfo;
  QStringList CustomFields;
  QString Language;
  TQVTAddress Details;
  QString Group;
  bool Subscribe = true;
  int MemberID = 0;  // the member an opt-out request concerns
};

// Queues the acknowledgement; False when it could not be queued (also
// without a provider).
void SetSubscribeAcknowledgementHook(std::function<bool(const TSubscribeAcknowledgement&)> Hook);
bool SendSubscribeAcknowledgement(const TSubscribeAcknowledgement& Ack);
// Queues the group's welcome message; False when it could not be queued.
void SetWelcomeMessageHook(std::function<bool(const TWelcomeMessage&)> Hook);
bool SendWelcomeMessage(const TWelcomeMessage& Message);
// The acknowledgement text of a key ("ADDED_GROUP" ...) in a language, and
// in English. Without a provider both are empty and AckStringsProvided is False.
void SetAcknowledgementTextHooks(std::function<QString(const QString& Key, const QString& Language)> Localized,
                                 std::function<QString(const QString& Key)> English);
bool AckStringsProvided();
QString GetLocalizedAckString(const QString& Key, const QString& Language);
QString GetEnglishAckString(const QString& Key);
// Sends the confirmation request; True when it was sent. False without a
// provider: the subscription is then not made.
void SetDoubleOptConfirmationHook(std::function<bool(const TDoubleOptRequest&)> Hook);
bool RequestDoubleOptConfirmation(const TDoubleOptRequest& Request);
// Shows the group chooser with Question (and Address when given); True with
// the chosen name in Group. False (Group unchanged) when cancelled or
// without a provider.
void SetGroupChooserHook(
    std::function<bool(const QString& Question, QString& Group, const TSmtpAddress* Address)> Hook);
bool ChooseGroup(const QString& Question, QString& Group, const TSmtpAddress* Address);
