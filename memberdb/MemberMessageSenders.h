#pragma once

#include <QString>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

// The automated messages the birthday, reminder and vacation routines send
// to one member: the messages subsystem queues them. One hook carries the
// three senders; without it the first call logs the missing service, every
// send answers False and nothing is queued.

// The birthday greeting of one member (history 3008).
struct TBirthdayGreeting {
  TSmtpAddress Recipient;
  TQVTAddress Postal;  // empty
  QString Language;
  TDateTime Birthday = 0;
};

// The answer to a vacation command, sent to members and non-members alike.
struct TVacationAcknowledgement {
  QString Subject;      // "Vacation Acknowledgement to " and the e-mail
  QString MessageFile;  // "VacationMode.qvt" of the settings folder
  TSmtpAddress Recipient;
  int HistoryCode = 0;  // 3006 enabled, 3007 disabled
  TQVTAddress Postal;   // empty
  QString EnglishText;  // the acknowledgement result text in English
  QString Text;         // and in the acknowledgement language
  bool Enable = false;
};

struct TMemberMessageSenders {
  // Queues the greeting; True when it was queued.
  std::function<bool(const TBirthdayGreeting&)> SendBirthdayGreeting;
  // Queues the subscription reminder of the member for the group (-1: the
  // default reminder), writes its history and stores the new reminder dates
  // (SetCurrentMemberLastReminder); True when it was queued.
  std::function<bool(int MemberID, int GroupID)> SendReminderMessage;
  // Queues the vacation acknowledgement; True when it was queued.
  std::function<bool(const TVacationAcknowledgement&)> SendVacationAcknowledgement;
};

// Installs the senders; the hook counts as installed when all three are set.
// Empty senders restore the default.
void SetMemberMessageSendersHook(TMemberMessageSenders Senders);
// The senders are installed (the missing service is reported when not).
bool MemberMessageSendersProvided();
bool QueueBirthdayGreeting(const TBirthdayGreeting& Greeting);
bool QueueReminderMessage(int MemberID, int GroupID);
bool QueueVacationAcknowledgement(const TVacationAcknowledgement& Ack);
