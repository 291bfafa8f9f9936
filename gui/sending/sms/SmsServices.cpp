#include "gui/sending/sms/SmsServices.h"

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "memberdb/MainWindowServices.h"
#include "sending/mailsend/dmMailSend.h"
#include "sending/sms/SmsDelivery.h"
#include "sending/sms/SmsHostSettings.h"
#include "gui/sending/sms/dlgSmsSender.h"

namespace {

QString BoolText(bool B) { return B ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

TMethodResult SendSmsThroughWindow(const TMethodSend& Send, const TSmsSendServices& Services) {
  const QString tag = QStringLiteral("SendSMS");
  TMethodResult result;
  TdmMailSend* mail = Services.MailSend ? Services.MailSend() : nullptr;
  if (!mail) {
    result.Error = QStringLiteral("The sending module is not available");
    return result;
  }
  try {
    const TSmsHostSettings& host = SmsHostSettings();
    TdmML* db = Services.Database ? Services.Database() : nullptr;
    TdlgSmsSender window(*mail, db, Services.Batch ? Services.Batch() : TBatchServices{},
                         Services.Owner ? Services.Owner() : nullptr);
    window.OnShowRecipients = Services.ShowActiveTaskRecipients;
    AddToDebugLog(tag, QStringLiteral("BuildFromDB: ") + BoolText(Send.BuildFromDB));
    if (!Send.BulkList.isEmpty()) AddToDebugLog(tag, QStringLiteral("Recipients: %1").arg(Send.BulkList.size()));
    int count = Send.RecipientCount;
    if (Send.BuildFromDB && Send.SendCount >= 1) count = std::min(Send.SendCount, Send.RecipientCount);
    AddToDebugLog(tag, QStringLiteral("Recipient Count: %1").arg(count));
    window.InitializeSettings(host.PostURL, host.PostParameters, Send.ShowErrors, host.RecipientsPerPost,
                              host.IncludePlusPrefix, host.GetDefaultPrefix(), host.Sender);
    window.InitializeRecipients(Send.BuildFromDB, Send.BulkList, Send.BuildFromDB ? std::max(Send.SendCount, 0) : 0,
                                count);
    const QString text = Send.Message.IsHTML && !Send.Message.PlainTextBody.isEmpty() ? Send.Message.PlainTextBody
                                                                                      : Send.Message.Body;
    window.InitializeMessage(text, HasPersonalizationFields(text));
    window.exec();
    result.Sent = !window.Failed();
    if (!Send.BuildFromDB) result.AttemptedCount = window.Delivery().TakenCount();
    result.ErrorsShown = Send.ShowErrors == 1 || Send.ShowErrors == 2;
    if (!result.Sent) result.Error = mail->LastError().isEmpty() ? QStringLiteral("No SMS was sent") : mail->LastError();
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    mail->AddToSendLog(QStringLiteral("Send SMS Error: ") + text);
    mail->SetLastError(text);
    result.Sent = false;
    result.Error = text;
  }
  mail->CloseSendLog();
  MainWindow::HideStatusProgress();
  return result;
}

void InstallSmsSendServices(TSmsSendServices Services) {
  SetSmsSendHook([Services](const TMethodSend& Send) { return SendSmsThroughWindow(Send, Services); });
}
