#include "mainwindow/MailSendSendingModule.h"

#include "foundation/Exceptions.h"
#include "sending/mailsend/dmMailSend.h"

TMailSendSendingModule::TMailSendSendingModule(std::function<TdmMailSend*()> Provider)
    : fProvider(std::move(Provider)) {}

bool TMailSendSendingModule::Connect(TSendingProfile& Profile) {
  TdmMailSend* m = Module();
  if (!m) return false;
  try {
    m->SMTPConnect(Profile.GetSmtpSettings(true));
    return true;
  } catch (const std::exception& e) {
    m->SetLastError(ExceptionMessage(e));
    return false;
  }
}

void TMailSendSendingModule::Disconnect() {
  if (TdmMailSend* m = Module()) m->SMTPDisconnect();
}

bool TMailSendSendingModule::Connected() const {
  const TdmMailSend* m = Module();
  return m && m->SMTPConnected();
}

bool TMailSendSendingModule::PopBeforeSmtp(TSendingProfile& Profile) {
  TdmMailSend* m = Module();
  if (!m) return false;
  if (m->AuthenticateViaPop(Profile.SmtpSettings.AuthPOP, false)) return true;
  if (m->LastError().isEmpty()) m->SetLastError(QStringLiteral("Unable to authenticate sending via POP"));
  return false;
}

bool TMailSendSendingModule::SendMessage(TSendingProfile& Profile, const TAutomatedMessage& Message) {
  TdmMailSend* m = Module();
  if (!m) return false;
  m->SetExtraHeaderLines(Message.ExtraHeaders);
  const bool ok = m->SendSingleMessage(Message.To, Message.Cc, Message.Bcc, Message.Message, Message.Attachments,
                                       Profile, Message.Sender, 0, !m->SMTPConnected());
  m->SetExtraHeaderLines({});
  return ok;
}

QString TMailSendSendingModule::LastError() const {
  const TdmMailSend* m = Module();
  return m ? m->LastError() : QStringLiteral("The sending module is not available.");
}

void TMailSendSendingModule::ClearLastError() {
  if (TdmMailSend* m = Module()) m->SetLastError(QString());
}

void TMailSendSendingModule::SetLateOutcomes(std::function<void(bool Sent, const QString& Error)> Take) {
  if (TdmMailSend* m = Module()) m->OnSmtpOutcome = std::move(Take);
}

bool TMailSendSendingModule::OutcomeDue() const {
  const TdmMailSend* m = Module();
  return m && m->SmtpOutcomeDue();
}

void TMailSendSendingModule::FlushOutcomes() {
  if (TdmMailSend* m = Module()) m->FlushSmtp();
}

bool TMailSendSendingModule::InternetConnected(int Method) {
  TdmMailSend* m = Module();
  return m && m->CheckInternetConnection(Method, false);
}
