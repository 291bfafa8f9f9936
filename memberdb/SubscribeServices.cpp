#include "memberdb/SubscribeServices.h"

#include "foundation/ServiceRegistry.h"

namespace {
struct THooks {
  TServiceHook<bool(const TSubscribeAcknowledgement&)> Ack{"SetSubscribeAcknowledgementHook",
                                                           "the subscribe acknowledgement sender"};
  TServiceHook<bool(const TWelcomeMessage&)> Welcome{"SetWelcomeMessageHook", "the welcome message sender"};
  TServiceHook<QString(const QString&, const QString&)> AckText{"SetAcknowledgementTextHooks",
                                                                "the acknowledgement texts"};
  std::function<QString(const QString&)> EnglishText;
  TServiceHook<bool(const TDoubleOptRequest&)> DoubleOpt{"SetDoubleOptConfirmationHook",
                                                         "the double opt-in confirmation request"};
  TServiceHook<bool(const QString&, QString&, const TSmtpAddress*)> Chooser{"SetGroupChooserHook",
                                                                          "the group chooser"};
};

// At namespace scope, so that every hook is registered from the start.
THooks gHooks;
}  // namespace

void SetSubscribeAcknowledgementHook(std::function<bool(const TSubscribeAcknowledgement&)> Hook) {
  gHooks.Ack.Set(std::move(Hook));
}
bool SendSubscribeAcknowledgement(const TSubscribeAcknowledgement& Ack) {
  return gHooks.Ack.Provided() && gHooks.Ack(Ack);
}

void SetWelcomeMessageHook(std::function<bool(const TWelcomeMessage&)> Hook) { gHooks.Welcome.Set(std::move(Hook)); }
bool SendWelcomeMessage(const TWelcomeMessage& Message) {
  return gHooks.Welcome.Provided() && gHooks.Welcome(Message);
}

void SetAcknowledgementTextHooks(std::function<QString(const QString&, const QString&)> Localized,
                                 std::function<QString(const QString&)> English) {
  if (!Localized || !English) {
    gHooks.AckText.Set({});
    gHooks.EnglishText = {};
    return;
  }
  gHooks.AckText.Set(std::move(Localized));
  gHooks.EnglishText = std::move(English);
}
bool AckStringsProvided() { return gHooks.AckText.Provided(); }
QString GetLocalizedAckString(const QString& Key, const QString& Language) {
  return gHooks.AckText.Provided() ? gHooks.AckText(Key, Language) : QString();
}
QString GetEnglishAckString(const QString& Key) {
  return gHooks.AckText.Provided() && gHooks.EnglishText ? gHooks.EnglishText(Key) : QString();
}

void SetDoubleOptConfirmationHook(std::function<bool(const TDoubleOptRequest&)> Hook) {
  gHooks.DoubleOpt.Set(std::move(Hook));
}
bool RequestDoubleOptConfirmation(const TDoubleOptRequest& Request) {
  return gHooks.DoubleOpt.Provided() && gHooks.DoubleOpt(Request);
}

void SetGroupChooserHook(std::function<bool(const QString&, QString&, const TSmtpAddress*)> Hook) {
  gHooks.Chooser.Set(std::move(Hook));
}
bool ChooseGroup(const QString& Question, QString& Group, const TSmtpAddress* Address) {
  if (!gHooks.Chooser.Provided()) return false;
  QString chosen = Group;
  if (!gHooks.Chooser(Question, chosen, Address)) return false;
  Group = chosen;
  return true;
}
