#include "gui/sending/ses/AmazonSesServices.h"

#include <QApplication>

#include <algorithm>

#include "foundation/Exceptions.h"
#include "sending/AmazonSesEndpoint.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"
#include "sending/batch/ActiveBatch.h"
#include "sending/mailsend/MailSendHooks.h"
#include "sending/mailsend/dmMailSend.h"
#include "sending/ses/AmazonSender.h"
#include "gui/sending/ses/dlgAmazonSender.h"

TMethodResult SendThroughAmazonSesWindow(TdmMailSend& Module, const TMethodSend& Send, QWidget* Owner) {
  const TActiveBatch active = ActiveBatch();
  const bool fromList = Send.BuildFromDB && active.Batch && active.DM;
  TdmMailSend& module = fromList && active.MailSend ? *active.MailSend : Module;
  TdlgAmazonSender window(module, fromList ? active.Batch : nullptr, fromList ? active.DM : nullptr, Owner);
  TSendingSignature signature;
  if (Send.Profile.Signature > 0) SendingProfiles().GetSignature(Send.Profile.Signature, signature, false);
  TAmazonSender& sender = window.Sender();
  sender.InitializeSettings(Send.Profile.GetAmazonApiSettings(), Send.Sender, Send.ShowErrors, signature);
  sender.SetExtraHeaderLines(Send.ExtraHeaderLines);
  sender.InitializeRecipients(fromList, Send.BulkList, Send.To, Send.Cc, Send.Bcc, std::max(0, Send.SendCount),
                              Send.RecipientCount, Send.SendField, Send.RecipientsPerMessage);
  TMethodResult result;
  try {
    sender.InitializeMessage(Send.Message, Send.Attachments, fromList ? module.Personalized : Send.Personalized);
  } catch (const std::exception& e) {
    result.Error = ExceptionMessage(e);
    return result;
  }
  window.exec();
  result.Sent = !window.Failed();
  result.AttemptedCount = window.TakenCount();
  result.ErrorsShown = Send.ShowErrors == 1 || Send.ShowErrors == 2;
  if (!result.Sent) result.Error = module.LastError().isEmpty() ? QStringLiteral("SES delivery failed") : module.LastError();
  return result;
}

void InstallAmazonSesServices(std::function<TdmMailSend*()> Module, std::function<QString()> EndpointUrl) {
  SetAmazonApiSendHook([Module, EndpointUrl](const TMethodSend& Send) {
    if (EndpointUrl) SetAmazonSesEndpointUrl(EndpointUrl());
    TdmMailSend* module = Module ? Module() : nullptr;
    if (!module) {
      TMethodResult r;
      r.Error = QStringLiteral("The sending module is not available");
      return r;
    }
    return SendThroughAmazonSesWindow(*module, Send, QApplication::activeWindow());
  });
}
