#include "sending/SendingHooks.h"

#include "foundation/MailRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/SmtpAddress.h"

namespace {

TServiceHook<int()> gEmailSoftware{"SetEmailSoftwareHook", "the mail-software setting"};
TServiceHook<bool()> gAlwaysMultiThread{"SetAlwaysUseMultiThreadSmtpHook", "the multi-thread SMTP setting"};
TServiceHook<bool()> gExtendedMapi{"SetUseExtendedMapiHook", "the Extended MAPI check"};
TServiceHook<bool(const TSmtpAddress&)> gCheckSender{"SetCheckSenderAddressHook", "the sender-address check"};
TServiceHook<bool(const QString&, QString&)> gAskEmail{"SetAskEmailAddressHook", "the e-mail address dialog"};
TServiceHook<bool(TSendingProfile&, bool)> gEditProfile{"SetEditSendingProfileHook", "the sending profile editor"};
TServiceHook<int(int)> gEditSignature{"SetEditSendingSignatureHook", "the signature editor"};
TServiceHook<double(int)> gAverageDeliveryTime{"SetAverageDeliveryTimeHook", "the measured delivery times"};
TServiceHook<void(int, double)> gStoreDeliveryTime{"SetStoreDeliveryTimeHook", "the store of measured delivery times"};

}  // namespace

void SetEmailSoftwareHook(std::function<int()> Hook) { gEmailSoftware.Set(std::move(Hook)); }
int GetEmailSoftware() { return gEmailSoftware.Provided() ? gEmailSoftware() : 0; }

void SetAlwaysUseMultiThreadSmtpHook(std::function<bool()> Hook) { gAlwaysMultiThread.Set(std::move(Hook)); }
bool AlwaysUseMultiThreadSmtp() { return gAlwaysMultiThread.Provided() && gAlwaysMultiThread(); }

void SetUseExtendedMapiHook(std::function<bool()> Hook) { gExtendedMapi.Set(std::move(Hook)); }
bool UsesExtendedMapi() { return gExtendedMapi.Provided() && gExtendedMapi(); }

void SetCheckSenderAddressHook(std::function<bool(const TSmtpAddress&)> Hook) { gCheckSender.Set(std::move(Hook)); }
bool CheckSenderAddress(const TSmtpAddress& Address) {
  if (gCheckSender.Provided()) return gCheckSender(Address);
  return IsValidEmailFormat(GetSmtpAddressEmail(Address));
}

void SetAskEmailAddressHook(std::function<bool(const QString&, QString&)> Hook) { gAskEmail.Set(std::move(Hook)); }
bool AskEmailAddressForProfile(const QString& Prompt, QString& Address) {
  return gAskEmail.Provided() && gAskEmail(Prompt, Address);
}

void SetEditSendingProfileHook(std::function<bool(TSendingProfile&, bool)> Hook) { gEditProfile.Set(std::move(Hook)); }
bool EditSendingProfileDialog(TSendingProfile& Profile, bool Existing) {
  return gEditProfile.Provided() && gEditProfile(Profile, Existing);
}

void SetEditSendingSignatureHook(std::function<int(int)> Hook) { gEditSignature.Set(std::move(Hook)); }
int EditSendingSignature(int SignatureID) { return gEditSignature.Provided() ? gEditSignature(SignatureID) : 0; }

void SetAverageDeliveryTimeHook(std::function<double(int)> Hook) { gAverageDeliveryTime.Set(std::move(Hook)); }
double GetMeasuredDeliveryTime(int Method) {
  return gAverageDeliveryTime.Provided() ? gAverageDeliveryTime(Method) : 0;
}

void SetStoreDeliveryTimeHook(std::function<void(int, double)> Hook) { gStoreDeliveryTime.Set(std::move(Hook)); }
void StoreMeasuredDeliveryTime(int Method, double Seconds) {
  if (gStoreDeliveryTime.Provided()) gStoreDeliveryTime(Method, Seconds);
}
