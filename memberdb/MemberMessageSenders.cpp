/*
 * Holds the three senders of automated member messages in one file-wide hook and passes each queue
 * request to its sender, answering False while the set is incomplete.
 */
#include "memberdb/MemberMessageSenders.h"

#include "foundation/ServiceRegistry.h"

namespace {

struct THook {
  TServiceHookEntry Entry{"SetMemberMessageSendersHook",
                          "the birthday greeting, reminder and vacation acknowledgement senders"};
  TMemberMessageSenders Senders;
};

// At namespace scope, so that the hook is registered from the start.
THook gHook;

// All or nothing: with two senders set, none is called. This also keeps the queue functions from
// calling an empty std::function.
bool Complete(const TMemberMessageSenders& S) {
  return S.SendBirthdayGreeting && S.SendReminderMessage && S.SendVacationAcknowledgement;
}

}  // namespace

void SetMemberMessageSendersHook(TMemberMessageSenders Senders) {
  gHook.Senders = std::move(Senders);
  // Tests the stored senders, because the parameter has already been moved from.
  gHook.Entry.SetInstalled(Complete(gHook.Senders));
}

bool MemberMessageSendersProvided() {
  if (Complete(gHook.Senders)) return true;
  gHook.Entry.ReportMissing();
  return false;
}

bool QueueBirthdayGreeting(const TBirthdayGreeting& Greeting) {
  return MemberMessageSendersProvided() && gHook.Senders.SendBirthdayGreeting(Greeting);
}

bool QueueReminderMessage(int MemberID, int GroupID) {
  return MemberMessageSendersProvided() && gHook.Senders.SendReminderMessage(MemberID, GroupID);
}

bool QueueVacationAcknowledgement(const TVacationAcknowledgement& Ack) {
  return MemberMessageSendersProvided() && gHook.Senders.SendVacationAcknowledgement(Ack);
}
