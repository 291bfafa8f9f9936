#include "sending/SendingHooks.h"

#include "foundation/MailRoutines.h"
#include "foundation/SmtpAddress.h"

namespace {

std::function<int()> gEmailSoftware;
std::function<bool()> gAlwaysMultiThread;
std::function<bool()> gExtendedMapi;
std::function<bool(const TSmtpAddress&)> gCheckSender;
std::function<bool(const QString&, QString&)> gAskEmail;
std::function<bool(TSendingProfile&)> gEditProfile;
std::function<int(int)> gEditSignature;

}  // namespace

void SetEmailSoftwareHook(std::function<int()> Hook) { gEmailSoftware = std::move(Hook); }
int GetEmailSoftware() { return gEmailSoftware ? gEmailSoftware() : 0; }

void SetAlwaysUseMultiThreadSmtpHook(std::function<bool()> Hook) { gAlwaysMultiThread = std::move(Hook); }
bool AlwaysUseMultiThreadSmtp() { return gAlwaysMultiThread && gAlwaysMultiThread(); }

void SetUseExtendedMapiHook(std::function<bool()> Hook) { gExtendedMapi = std::move(Hook); }
bool UsesExtendedMapi() { return gExtendedMapi && gExtendedMapi(); }

void SetCheckSenderAddressHook(std::function<bool(const TSmtpAddress&)> Hook) { gCheckSender = std::move(Hook); }
bool CheckSenderAddress(const TSmtpAddress& Address) {
  if (gCheckSender) return gCheckSender(Address);
  return IsValidEmailFormat(GetSmtpAddressEmail(Address));
}

void SetAskEmailAddressHook(std::function<bool(const QString&, QString&)> Hook) { gAskEmail = std::move(Hook); }
bool AskEmailAddressForProfile(const QString& Prompt, QString& Address) {
  return gAskEmail && gAskEmail(Prompt, Address);
}

void SetEditSendingProfileHook(std::function<bool(TSendingProfile&)> Hook) { gEditProfile = std::move(Hook); }
bool EditSendingProfileDialog(TSendingProfile& Profile) { return gEditProfile && gEditProfile(Profile); }

void SetEditSendingSignatureHook(std::function<int(int)> Hook) { gEditSignature = std::move(Hook); }
int EditSendingSignature(int SignatureID) { return gEditSignature ? gEditSignature(SignatureID) : 0; }

namespace {
std::function<double(int)> gAverageDeliveryTime;
}  // namespace

void SetAverageDeliveryTimeHook(std::function<double(int)> Hook) { gAverageDeliveryTime = std::move(Hook); }
double GetMeasuredDeliveryTime(int Method) { return gAverageDeliveryTime ? gAverageDeliveryTime(Method) : 0; }
