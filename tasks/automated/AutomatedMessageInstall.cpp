/*
 * Connects the member database's hooks to the senders through small lambdas that unpack a request
 * record and pass its values on. For acknowledgements, the summary text in both languages first
 * has its placeholders filled with the address, group and date of the request. Nothing is sent
 * during installation; the lambdas run later, when a hook is called.
 */
#include "tasks/automated/AutomatedMessageInstall.h"

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/MemberMessageSenders.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/UnsubscribeServices.h"
#include "messages/automated/AckStrings.h"
#include "tasks/automated/AutomatedSenders.h"

void InstallAutomatedMessageSenders() {
  // The commands pass the summary as read; its placeholders take the
  // request's values here.
  SetSubscribeAcknowledgementHook([](const TSubscribeAcknowledgement& A) {
    const QString email = GetSmtpAddressEmail(A.Address);
    return SendSubscribeAcknowledgement(A.Address, A.Success, ApplyAckStringValues(A.Text, email, A.Group, A.Date),
                                        ApplyAckStringValues(A.EnglishText, email, A.Group, A.Date), A.Date, A.Group,
                                        A.CustomFields, A.Language, A.Details);
  });
  SetWelcomeMessageHook([](const TWelcomeMessage& W) {
    return SendWelcomeMessage(W.Address, W.Group, W.Details, W.Date, W.CustomFields, W.Language);
  });
  // The second argument of the localized lookup is ignored; the key alone selects the text.
  SetAcknowledgementTextHooks([](const QString& Key, const QString&) { return LocalizedAckText(Key); },
                              [](const QString& Key) { return EnglishAckText(Key); });
  SetUnsubscribeAcknowledgementHook([](const TUnsubscribeAcknowledgement& A) {
    const QString email = GetSmtpAddressEmail(A.Address);
    return SendUnsubscribeAcknowledgement(A.Address, A.Success, ApplyAckStringValues(A.Text, email, A.Group, A.Date),
                                          ApplyAckStringValues(A.EnglishText, email, A.Group, A.Date), A.Date,
                                          A.Group, QStringList(), A.Language, A.Details);
  });
  SetEmailUpdateAcknowledgementHook([](const TEmailUpdateAcknowledgement& A) {
    // The text helper's third argument is the group elsewhere; here that place carries the other
    // address of the change.
    const QString email = GetSmtpAddressEmail(A.To), other = GetSmtpAddressEmail(A.Other);
    return SendEmailUpdateAcknowledgement(A.To, A.Other, A.Success, A.Date, QStringList(), QString(), A.Details,
                                          ApplyAckStringValues(A.EnglishText, email, other, A.Date),
                                          ApplyAckStringValues(A.Text, email, other, A.Date));
  });
  // The daily passes' birthday greetings and reminders, and the answers to vacation commands.
  TMemberMessageSenders senders;
  senders.SendBirthdayGreeting = [](const TBirthdayGreeting& G) {
    return SendBirthdayGreeting(G.Recipient, G.Postal, G.Language, G.Birthday, QStringList());
  };
  senders.SendReminderMessage = [](int MemberID, int GroupID) {
    try {
      // The sender returns nothing and reports trouble by throwing, so true means that no
      // exception came. That includes its quiet exits, such as a group without a reminder file.
      SendReminderMessage(MemberID, GroupID);
      return true;
    } catch (const std::exception& e) {
      AddToDebugLog(QStringLiteral("SendReminderMessage"), QStringLiteral("Error: ") + ExceptionMessage(e));
      return false;
    }
  };
  senders.SendVacationAcknowledgement = [](const TVacationAcknowledgement& A) {
    const QString email = GetSmtpAddressEmail(A.Recipient);
    // One reading of the clock serves both texts and the message date, so they cannot differ.
    const TDateTime now = CurrentDateTime();
    return SendVacationAcknowledgement(A.Recipient, A.Enable, ApplyAckStringValues(A.Text, email, QString(), now),
                                       ApplyAckStringValues(A.EnglishText, email, QString(), now), now, QStringList(),
                                       QString(), A.Postal);
  };
  // The record is moved into the hook, so all its members must be set before this call.
  SetMemberMessageSendersHook(std::move(senders));
}
