/*
 * Wraps the event-driven SMTP client in blocking calls: Run starts one request, waits in a nested
 * event loop and turns a failure into ESmtpSendError. Connect comes first, as it sets the time
 * limit that later requests use. With deferral on, Send can return while the reply to its message
 * data is still due; a later Send, Flush or Disconnect passes that outcome to OnDeferredOutcome.
 * Other events of the thread can run during any such wait.
 */
#include "sending/mailsend/SmtpConnection.h"

#include <QEventLoop>
#include <QTimer>

#include "sending/MimeEncoding.h"
#include "sending/SmtpCli.h"

namespace {

// The error text of a failed request.
QString FailureText(int Status, const QString& Reply) {
  // A closed connection gets its fixed text whatever the reply held. Otherwise the server's words
  // win, and an empty reply with status 554 gives "SMTP error #554".
  if (Status == SmtpStatusConnectionClosed) return QLatin1String(kConnectionClosedGracefully);
  const QString text = Reply.trimmed();
  return text.isEmpty() ? QStringLiteral("SMTP error #") + QString::number(Status) : text;
}

}  // namespace

bool ESmtpSendError::ConnectionLost() const {
  // The text is compared too, so an error that carries the closing message under another status
  // still counts as a lost connection.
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
  // The callbacks go before Abort, so that it cannot call into an owner being torn down. Outcomes
  // not yet reported are dropped here; Flush or Disconnect must come earlier to get them.
  OnDeferredOutcome = nullptr;
  fClient->OnRequestDone = nullptr;
  fClient->Abort();
}

bool TSmtpConnection::Connected() const { return fClient->Connected(); }
bool TSmtpConnection::Encrypted() const { return fClient->Encrypted(); }
bool TSmtpConnection::OutcomeDue() const { return fClient->DataReplyDue() || fClient->DataRepliesKnown() > 0; }
QStringList TSmtpConnection::LastHeaderLines() const { return fClient->HeaderLines(); }

void TSmtpConnection::Run(void (Te_SmtpCli::*Request)(), int LimitMs) {
  bool done = false;
  int status = 0;
  QEventLoop loop;
  // The handler writes to locals of this call, so it must not stay set after Run ends.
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
  // A request can finish while it is being started. The loop is then skipped, because a quit()
  // before exec() has no effect and the wait would last the full limit.
  if (!done) {
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(LimitMs);
    loop.exec();
  }
  fClient->OnRequestDone = nullptr;
  if (!done) {
    // Dropping the connection keeps a late reply from being taken for the answer to a later
    // request.
    fClient->Abort();
    throw ESmtpSendError(QStringLiteral("Timed out waiting for the server"), SmtpStatusTimedOut);
  }
  if (status == 0) return;
  throw ESmtpSendError(FailureText(status, fClient->ErrorMessage()), status);
}

void TSmtpConnection::ReportDeferred(qsizetype Most) {
  int status = 0;
  QString line;
  // Replies are taken from the client even without a handler, and never more than Most of them. A
  // success is reported with an empty text.
  for (; Most > 0 && fClient->TakeDataReply(status, line); --Most)
    if (OnDeferredOutcome) OnDeferredOutcome(status, status == 0 ? QString() : FailureText(status, line));
}

void TSmtpConnection::Flush() {
  if (fClient->DataReplyDue()) {
    try {
      Run(&Te_SmtpCli::EndData, fLimitMs);
    } catch (const std::exception&) {
      // The lost reply is the outcome reported.
    }
  }
  ReportDeferred();
}

void TSmtpConnection::Connect(const TSmtpConnectionSettings& Settings) {
  if (fClient->Connected()) throw ESmtpSendError(QStringLiteral("Already connected."), SmtpStatusLocalError);
  fClient->Host = Settings.Host.trimmed();
  fClient->Port = QString::number(Settings.Port);
  fClient->SignOn = Settings.EhloName;
  fClient->Username = Settings.Authenticate ? Settings.Username : QString();
  fClient->Password = Settings.Authenticate ? Settings.Password : QString();
  fClient->AuthType = Settings.Authenticate ? smtpAuthAutoSelect : smtpAuthNone;
  // With SubmissionPort 587, Port 587 gives smtpTlsRequired and Port 465 gives smtpTlsImplicit;
  // without Tls the port plays no part.
  fClient->TlsMode = !Settings.Tls                             ? smtpTlsNone
                     : Settings.Port == Settings.SubmissionPort ? smtpTlsRequired
                                                                : smtpTlsImplicit;
  fClient->PlainFallback = false;
  fClient->CaCertificates = Settings.CaCertificates;
  fClient->TimeOut = Settings.TimeOutSeconds > 0 ? Settings.TimeOutSeconds : SmtpDefaultTimeOut;
  // Four times the client's timeout in milliseconds plus five seconds: 30 s gives 125000. The
  // client's own timeout thus has room to end a stalled request first.
  fLimitMs = fClient->TimeOut * 4000 + 5000;
  Run(&Te_SmtpCli::Open, fLimitMs);
}

void TSmtpConnection::Send(const TSmtpOutgoing& Message) {
  // Deferral needs both the flag and a handler. Lacking either, outcomes still owed are settled
  // before this message starts.
  if (!DeferReplies || !OnDeferredOutcome) Flush();
  if (!fClient->Connected()) {
    // Earlier outcomes are reported before the throw, so the error raised belongs to this message
    // alone.
    Flush();
    throw ESmtpSendError(QLatin1String(kConnectionClosedGracefully), SmtpStatusConnectionClosed);
  }
  fClient->DeferDataReply = DeferReplies && OnDeferredOutcome;
  // Only the messages before this one are reported by it: should this one's
  // own reply come quickly, it waits for the next call.
  const qsizetype earlier = (fClient->DataReplyDue() ? 1 : 0) + fClient->DataRepliesKnown();
  // Envelope and header are set apart: Rcpt can hold addresses that To and Cc do not show.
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
    // The first colon splits the line, so "X-Note:a:b" becomes "X-Note: a:b". Only the value is
    // encoded; the name stays as written.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QString value = line.mid(colon + 1).trimmed();
    fExtraLines << FoldHeaderLine(line.left(colon) + QStringLiteral(": ") + EncodeHeaderWord(value, fClient->CharSet));
  }
  fClient->MailMessage.clear();
  fClient->MailData = Message.Body;
  try {
    Run(&Te_SmtpCli::Mail, fLimitMs);
    ReportDeferred(earlier);
  } catch (const ESmtpSendError& e) {
    // The message before comes first: its reply was read ahead of this one's.
    ReportDeferred(earlier);
    // A refused transaction is ended with RSET, so that the next message on
    // this connection starts a fresh one.
    if (!e.ConnectionLost() && e.Status() != SmtpStatusTimedOut && fClient->Connected()) {
      // If RSET fails too, the connection is dropped and the first error is still the one thrown
      // below.
      try {
        Run(&Te_SmtpCli::Rset, 10000);
      } catch (const std::exception&) {
        fClient->Abort();
      }
    }
    ReportDeferred(earlier);
    throw;
  }
}

void TSmtpConnection::Disconnect() {
  // Flush comes first, as a reply still due would be lost once the connection closes. QUIT is sent
  // only in a ready state, and its failure does not matter because Abort follows in any case.
  Flush();
  try {
    if (fClient->Connected() && (fClient->State() == smtpReady || fClient->State() == smtpInternalReady))
      Run(&Te_SmtpCli::Quit, 10000);
  } catch (const std::exception&) {
  }
  fClient->Abort();
}
