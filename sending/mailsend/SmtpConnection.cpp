#include "sending/mailsend/SmtpConnection.h"

#include <QEventLoop>
#include <QTimer>

#include "sending/MimeEncoding.h"
#include "sending/SmtpCli.h"

bool ESmtpSendError::ConnectionLost() const {
  return fStatus == SmtpStatusConnectionClosed || MessageText() == QLatin1String(kConnectionClosedGracefully);
}

TSmtpConnection::TSmtpConnection() : fClient(std::make_unique<Te_SmtpCli>()) {
  fClient->OnDisplay = [this](const QString& Line) {
    if (OnTrace) OnTrace(Line);
  };
  fClient->DisplayData = [this] { return OnTrace && (!TraceData || TraceData()); };
  // The program's own header lines join those the client writes.
  fClient->OnProcessHeader = [this](QStringList& Lines) { Lines << fExtraLines; };
}

TSmtpConnection::~TSmtpConnection() {
  fClient->OnRequestDone = nullptr;
  fClient->Abort();
}

bool TSmtpConnection::Connected() const { return fClient->Connected(); }
bool TSmtpConnection::Encrypted() const { return fClient->Encrypted(); }
QStringList TSmtpConnection::LastHeaderLines() const { return fClient->HeaderLines(); }

void TSmtpConnection::Run(void (Te_SmtpCli::*Request)(), int LimitMs) {
  bool done = false;
  int status = 0;
  QEventLoop loop;
  fClient->OnRequestDone = [&](TSmtpRequest, int Error) {
    done = true;
    status = Error;
    loop.quit();
  };
  try {
    (fClient.get()->*Request)();
  } catch (const ESmtpException& e) {
    fClient->OnRequestDone = nullptr;
    throw ESmtpSendError(e.MessageText(), SmtpStatusLocalError);
  }
  if (!done) {
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(LimitMs);
    loop.exec();
  }
  fClient->OnRequestDone = nullptr;
  if (!done) {
    fClient->Abort();
    throw ESmtpSendError(QStringLiteral("Timed out waiting for the server"), SmtpStatusTimedOut);
  }
  if (status == 0) return;
  QString text = fClient->ErrorMessage().trimmed();
  if (status == SmtpStatusConnectionClosed) text = QLatin1String(kConnectionClosedGracefully);
  if (text.isEmpty()) text = QStringLiteral("SMTP error #") + QString::number(status);
  throw ESmtpSendError(text, status);
}

void TSmtpConnection::Connect(const TSmtpConnectionSettings& Settings) {
  if (fClient->Connected()) throw ESmtpSendError(QStringLiteral("Already connected."), SmtpStatusLocalError);
  fClient->Host = Settings.Host.trimmed();
  fClient->Port = QString::number(Settings.Port);
  fClient->SignOn = Settings.EhloName;
  fClient->Username = Settings.Authenticate ? Settings.Username : QString();
  fClient->Password = Settings.Authenticate ? Settings.Password : QString();
  fClient->AuthType = Settings.Authenticate ? smtpAuthAutoSelect : smtpAuthNone;
  fClient->TlsMode = !Settings.Tls                             ? smtpTlsNone
                     : Settings.Port == Settings.SubmissionPort ? smtpTlsRequired
                                                                : smtpTlsImplicit;
  fClient->PlainFallback = false;
  fClient->CaCertificates = Settings.CaCertificates;
  fClient->TimeOut = Settings.TimeOutSeconds > 0 ? Settings.TimeOutSeconds : SmtpDefaultTimeOut;
  fLimitMs = fClient->TimeOut * 4000 + 5000;
  Run(&Te_SmtpCli::Open, fLimitMs);
}

void TSmtpConnection::Send(const TSmtpOutgoing& Message) {
  if (!fClient->Connected()) throw ESmtpSendError(QLatin1String(kConnectionClosedGracefully), SmtpStatusConnectionClosed);
  fClient->FromName = Message.EnvelopeFrom;
  fClient->RcptName = Message.Rcpt;
  fClient->HdrFrom = Message.From;
  fClient->HdrSender = Message.From;
  fClient->HdrReplyTo = Message.ReplyTo;
  fClient->HdrReturnPath = Message.ReturnPath;
  fClient->HdrTo = Message.To;
  fClient->HdrCc = Message.Cc;
  fClient->HdrSubject = Message.Subject;
  fClient->HdrPriority = Message.HighPriority ? smtpPriorityHigh : smtpPriorityNone;
  fClient->RRR = Message.ReadReceipt;
  fClient->CharSet = Message.CharSet.isEmpty() ? QStringLiteral("utf-8") : Message.CharSet;
  fClient->ContentType = smtpMultiPart;
  fClient->MultiPartHeader = Message.MimeHeader;
  fClient->XMailer = Message.XMailer;
  fClient->ExtraHeader.clear();
  fExtraLines.clear();
  for (const QString& line : Message.ExtraLines) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QString value = line.mid(colon + 1).trimmed();
    fExtraLines << FoldHeaderLine(line.left(colon) + QStringLiteral(": ") + EncodeHeaderWord(value, fClient->CharSet));
  }
  fClient->MailMessage.clear();
  fClient->MailData = Message.Body;
  try {
    Run(&Te_SmtpCli::Mail, fLimitMs);
  } catch (const ESmtpSendError& e) {
    // A refused transaction is ended with RSET, so that the next message on
    // this connection starts a fresh one.
    if (!e.ConnectionLost() && e.Status() != SmtpStatusTimedOut && fClient->Connected()) {
      try {
        Run(&Te_SmtpCli::Rset, 10000);
      } catch (const std::exception&) {
        fClient->Abort();
      }
    }
    throw;
  }
}

void TSmtpConnection::Disconnect() {
  try {
    if (fClient->Connected() && (fClient->State() == smtpReady || fClient->State() == smtpInternalReady))
      Run(&Te_SmtpCli::Quit, 10000);
  } catch (const std::exception&) {
  }
  fClient->Abort();
}
