#include "gui/sending/direct/DirectDeliveryServices.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include "foundation/Exceptions.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"
#include "gui/sending/direct/dlgEmailServer.h"
#include "sending/mailsend/dmMailSend.h"
#include "sending/ses/SendDelayHook.h"

namespace {

TSmtpTlsMode RelayTls(const TSmtpSettings& S, int SubmissionPort) {
  if (S.SSLMethod < 1) return smtpTlsNone;
  return S.Port == SubmissionPort ? smtpTlsRequired : smtpTlsImplicit;
}

int VisibleRows(int Recipients, int Connections) {
  const int n = std::min(std::max(Recipients, 1), Connections);
  return n <= 3 ? 3 : n <= 5 ? 5 : 10;
}

}  // namespace

void RunDeliveryWindow(TdlgEmailServer& Window, bool Modal) {
  if (Modal) {
    Window.exec();
    return;
  }
  // Modeless while the caller's loop runs until the window has closed.
  Window.show();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (Window.Closed()) loop.quit();
  });
  poll.start(250);
  if (!Window.Closed()) loop.exec();
  Window.hide();
}

TMethodResult SendThroughDirectDeliveryWindow(const TMethodSend& Send, const TDirectDeliveryServices& Services) {
  TMethodResult result;
  TdmMailSend* mail = Services.MailSend ? Services.MailSend() : nullptr;
  if (!mail) {
    result.Error = QStringLiteral("The sending module is not available");
    return result;
  }
  try {
    const TDirectDeliveryOptions options = Services.Options ? Services.Options() : TDirectDeliveryOptions{};
    TdmML* db = Send.BuildFromDB && Services.Database ? Services.Database() : nullptr;
    TdlgEmailServer window(*mail, db, Services.Batch ? Services.Batch() : TBatchServices{},
                           Services.Owner ? Services.Owner() : nullptr);
    window.OnShowRecipients = Services.ShowActiveTaskRecipients;
    TDirectDelivery& d = window.Delivery();
    // The stagger wait window of the sending tasks, or without it the plain wait.
    d.DelaySendingOfNextMessage = [&window](int Seconds) { return DelaySendingOfNextMessage(&window, Seconds, true); };
    d.SetOptions(options);
    d.SetExtraHeaderLines(Send.ExtraHeaderLines);
    TSendingSignature signature;
    if (Send.Profile.Signature > 0) SendingProfiles().GetSignature(Send.Profile.Signature, signature, false);
    const bool internal = Send.Method == 5;
    TSendingProfile profile = Send.Profile;
    int connections = 1;
    if (internal) {
      const TInternalSMTPServerSettings s = profile.GetInternalServerSettings();
      connections = std::max(1, s.ConnectionCount);
      d.InitializeSettings(true, s.DnsServer, QString(), s.HeloName, Send.Sender, signature, connections,
                           s.ConnectTimeOut, s.SendTimeOut, mail->SendSettings().ReadReceipt, s.ProcessUndeliverable,
                           Send.ShowErrors);
    } else {
      const TSmtpSettings s = profile.GetSmtpSettings(false);
      connections = std::max(1, s.ThreadCount);
      d.InitializeSettings(false, QString(), s.Host, QString(), Send.Sender, signature, connections, s.TimeOut, s.TimeOut,
                           mail->SendSettings().ReadReceipt, false, Send.ShowErrors);
      const bool login = s.Authentication == 1;
      d.SetRelayConnection(QString::number(s.Port), login ? s.Username : QString(), login ? s.Password : QString(),
                           login ? atAuthAutoDetect : atAuthNone, RelayTls(s, mail->SubmissionPort));
    }
    if (!Send.Message.CharSet.isEmpty()) d.Server().CharSet = Send.Message.CharSet;
    const int maxCount = Send.BuildFromDB && Send.SendCount >= 1 ? Send.SendCount : 0;
    d.SetRecipients(db != nullptr, Send.BulkList, options.ServerNoSendDomains, Send.To, Send.Cc, Send.Bcc, maxCount,
                    Send.RecipientCount, Send.SendField, Send.RecipientsPerMessage);
    const bool personalized = db ? mail->Personalized : Send.Personalized;
    d.SetMessage(Send.Message, Send.Attachments, personalized);
    window.SetVisibleRows(VisibleRows(d.TotalRecipients(), connections));
    RunDeliveryWindow(window, options.DisableBackgroundSending);
    result.Sent = !window.Failed();
    result.AttemptedCount = d.TakenCount();
    result.ErrorsShown = Send.ShowErrors == 1 || Send.ShowErrors == 2;
    if (!result.Sent)
      result.Error = !mail->LastError().isEmpty() ? mail->LastError()
                     : !d.LastFailure().isEmpty() ? d.LastFailure()
                                                  : QStringLiteral("No message was delivered");
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    mail->AddToSendLog(QStringLiteral("Build Body Error: ") + text);
    mail->SetLastError(text);
    result.Sent = false;
    result.Error = text;
  }
  return result;
}

void InstallDirectDeliveryServices(TDirectDeliveryServices Services) {
  SetDeliveryWindowSendHook(
      [Services](const TMethodSend& Send) { return SendThroughDirectDeliveryWindow(Send, Services); });
}
