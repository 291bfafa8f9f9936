#include "memberdb/UnsubscribeServices.h"

#include "foundation/ServiceRegistry.h"

namespace {
struct THooks {
  TServiceHook<bool(const TUnsubscribeAcknowledgement&)> UnsubscribeAck{"SetUnsubscribeAcknowledgementHook",
                                                                        "the unsubscribe acknowledgement sender"};
  TServiceHook<bool(const TEmailUpdateAcknowledgement&)> EmailUpdateAck{
      "SetEmailUpdateAcknowledgementHook", "the e-mail address update acknowledgement sender"};
  TServiceHook<bool(const TSmtpAddress&, TDateTime)> ManualBounce{"SetManualBounceHook",
                                                                  "the manual undeliverable report"};
};

// At namespace scope, so that every hook is registered from the start.
THooks gHooks;
}  // namespace

void SetUnsubscribeAcknowledgementHook(std::function<bool(const TUnsubscribeAcknowledgement&)> Hook) {
  gHooks.UnsubscribeAck.Set(std::move(Hook));
}
bool SendUnsubscribeAcknowledgement(const TUnsubscribeAcknowledgement& Ack) {
  return gHooks.UnsubscribeAck.Provided() && gHooks.UnsubscribeAck(Ack);
}

void SetEmailUpdateAcknowledgementHook(std::function<bool(const TEmailUpdateAcknowledgement&)> Hook) {
  gHooks.EmailUpdateAck.Set(std::move(Hook));
}
bool SendEmailUpdateAcknowledgement(const TEmailUpdateAcknowledgement& Ack) {
  return gHooks.EmailUpdateAck.Provided() && gHooks.EmailUpdateAck(Ack);
}

void SetManualBounceHook(std::function<bool(const TSmtpAddress&, TDateTime)> Hook) {
  gHooks.ManualBounce.Set(std::move(Hook));
}
bool ProcessManualBounce(const TSmtpAddress& Address, TDateTime Date) {
  return gHooks.ManualBounce.Provided() && gHooks.ManualBounce(Address, Date);
}
