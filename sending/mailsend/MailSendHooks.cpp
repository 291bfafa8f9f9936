#include "sending/mailsend/MailSendHooks.h"

#include "foundation/Exceptions.h"
#include "foundation/ServiceRegistry.h"

namespace {

using TMethodHook = TServiceHook<TMethodResult(const TMethodSend&)>;

struct THooks {
  TMethodHook MailClient{"SetMailClientSendHook", "the mail-client sending methods"};
  TMethodHook Sms{"SetSmsSendHook", "the SMS sending method"};
  TMethodHook DeliveryWindow{"SetDeliveryWindowSendHook", "the direct-delivery window"};
  TMethodHook AmazonApi{"SetAmazonApiSendHook", "the SES sending method"};
  TServiceHook<TSendErrorChoice(const QString&)> ErrorWindow{"SetSendErrorWindowHook", "the sending-error window"};
  TServiceHook<bool(const QString&)> ErrorAppend{"SetSendErrorWindowAppendHook",
                                                 "the open sending-error window"};
  TServiceHook<void(const TSendingSummaryWindow&)> Summary{"SetSendingSummaryWindowHook",
                                                           "the sending summary window"};
  TServiceHook<bool(const TSummaryReport&)> Report{"SetSummaryReportQueueHook", "the queueing of summary reports"};
  TServiceHook<void(const TPopLogin&)> PopLogin{"SetPopLoginHook", "the POP login before SMTP"};
};

THooks& Hooks() {
  static THooks hooks;
  return hooks;
}

TMethodResult NotAvailable(const TMethodSend& Send) {
  TMethodResult r;
  r.Error = QStringLiteral("Sending method not available: ") + GetSendingMethodName(Send.Method, QStringLiteral("Unknown"));
  return r;
}

TMethodResult Call(TMethodHook& Hook, const TMethodSend& Send) {
  return Hook.Provided() ? Hook(Send) : NotAvailable(Send);
}

// Registered at start-up, so the program's list of hooks holds them all.
[[maybe_unused]] const bool gRegistered = (Hooks(), true);

}  // namespace

void SetMailClientSendHook(std::function<TMethodResult(const TMethodSend&)> Hook) { Hooks().MailClient.Set(std::move(Hook)); }
bool MailClientSendProvided() { return Hooks().MailClient.Installed(); }
TMethodResult MailClientSend(const TMethodSend& Send) { return Call(Hooks().MailClient, Send); }

void SetSmsSendHook(std::function<TMethodResult(const TMethodSend&)> Hook) { Hooks().Sms.Set(std::move(Hook)); }
bool SmsSendProvided() { return Hooks().Sms.Installed(); }
TMethodResult SmsSend(const TMethodSend& Send) { return Call(Hooks().Sms, Send); }

void SetDeliveryWindowSendHook(std::function<TMethodResult(const TMethodSend&)> Hook) {
  Hooks().DeliveryWindow.Set(std::move(Hook));
}
bool DeliveryWindowSendProvided() { return Hooks().DeliveryWindow.Installed(); }
TMethodResult DeliveryWindowSend(const TMethodSend& Send) { return Call(Hooks().DeliveryWindow, Send); }

void SetAmazonApiSendHook(std::function<TMethodResult(const TMethodSend&)> Hook) { Hooks().AmazonApi.Set(std::move(Hook)); }
bool AmazonApiSendProvided() { return Hooks().AmazonApi.Installed(); }
TMethodResult AmazonApiSend(const TMethodSend& Send) { return Call(Hooks().AmazonApi, Send); }

void SetSendErrorWindowHook(std::function<TSendErrorChoice(const QString&)> Hook) { Hooks().ErrorWindow.Set(std::move(Hook)); }
bool ShowSendErrorWindow(const QString& Text, TSendErrorChoice& Choice) {
  if (!Hooks().ErrorWindow.Provided()) return false;
  Choice = Hooks().ErrorWindow(Text);
  return true;
}

void SetSendErrorWindowAppendHook(std::function<bool(const QString&)> Hook) { Hooks().ErrorAppend.Set(std::move(Hook)); }
bool AppendToSendErrorWindow(const QString& Text) {
  return Hooks().ErrorAppend.Provided() && Hooks().ErrorAppend(Text);
}

void SetSendingSummaryWindowHook(std::function<void(const TSendingSummaryWindow&)> Hook) {
  Hooks().Summary.Set(std::move(Hook));
}
bool ShowSendingSummaryWindow(const TSendingSummaryWindow& Window) {
  if (!Hooks().Summary.Provided()) return false;
  Hooks().Summary(Window);
  return true;
}

void SetSummaryReportQueueHook(std::function<bool(const TSummaryReport&)> Hook) { Hooks().Report.Set(std::move(Hook)); }
bool QueueSummaryReport(const TSummaryReport& Report) { return Hooks().Report.Provided() && Hooks().Report(Report); }

void SetPopLoginHook(std::function<void(const TPopLogin&)> Hook) { Hooks().PopLogin.Set(std::move(Hook)); }
void PopLogin(const TPopLogin& Login) {
  if (!Hooks().PopLogin.Provided()) throw EError(QStringLiteral("Service not available: the POP login before SMTP"));
  Hooks().PopLogin(Login);
}
