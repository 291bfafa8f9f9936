#include "outlook/MailStoreSubmitter.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "incoming/MimeMessage.h"
#include "outlook/OutlookRoutines.h"
#include "sending/mailsend/SmtpConnection.h"

namespace {

const QString kTag = QStringLiteral("OutlookDeliverNow");

TSubmitOptions& Installed() {
  static TSubmitOptions options;
  return options;
}

QString AddressText(const TSmtpAddress& A) { return CombineNameAndEmail(A.Email, A.Name); }

QString ListText(const QList<TSmtpAddress>& List) {
  QStringList r;
  for (const TSmtpAddress& a : List) r.append(AddressText(a));
  return r.join(QStringLiteral(", "));
}

// The body after the header block of a raw message.
QByteArray BodyOf(const QByteArray& Raw) {
  qsizetype at = Raw.indexOf("\r\n\r\n");
  if (at >= 0) return Raw.mid(at + 4);
  at = Raw.indexOf("\n\n");
  return at >= 0 ? Raw.mid(at + 2) : QByteArray();
}

// The MIME header lines of the message (Content-Type and its companions).
QString MimeHeaderOf(const TMimeMessage& M) {
  QString r;
  for (const TMimeHeader& h : M.Headers)
    if (h.Name.startsWith(u"Content-", Qt::CaseInsensitive))
      r += h.Name + QStringLiteral(": ") + QString::fromLatin1(h.Value) + QStringLiteral("\r\n");
  return r;
}

TSmtpOutgoing OutgoingOf(const QByteArray& Raw) {
  const TMimeMessage m = ParseMimeMessage(Raw);
  TSmtpOutgoing out;
  out.EnvelopeFrom = m.From.Email;
  out.From = AddressText(m.From);
  out.To = ListText(m.To);
  out.Cc = ListText(m.Cc);
  const QList<TSmtpAddress> replyTo = ParseAddressList(m.RawHeader(QStringLiteral("Reply-To")));
  if (!replyTo.isEmpty()) out.ReplyTo = AddressText(replyTo.first());
  out.Subject = m.Subject;
  out.CharSet = QStringLiteral("utf-8");
  out.HighPriority = m.Header(QStringLiteral("Importance")).trimmed().compare(u"high", Qt::CaseInsensitive) == 0;
  out.ReadReceipt = !m.Header(QStringLiteral("Disposition-Notification-To")).isEmpty();
  out.MimeHeader = MimeHeaderOf(m);
  out.Body = BodyOf(Raw);
  for (const QList<TSmtpAddress>& list : {m.To, m.Cc, ParseAddressList(m.RawHeader(QStringLiteral("Bcc")))})
    for (const TSmtpAddress& a : list)
      if (!a.Email.isEmpty()) out.Rcpt.append(a.Email);
  if (out.EnvelopeFrom.isEmpty()) throw EError(QStringLiteral("The message has no sender"));
  if (out.Rcpt.isEmpty()) throw EError(QStringLiteral("The message has no recipients"));
  return out;
}

TSmtpConnectionSettings ConnectionOf(const TMailAccount& A, const TSubmitOptions& Options) {
  TSmtpConnectionSettings s;
  s.Host = A.SMTP_Server;
  s.Port = A.SMTP_Port > 0 ? A.SMTP_Port : 25;
  s.Tls = A.SMTP_UseSSL;
  s.Authenticate = A.SMTP_UseAuth;
  s.Username = A.SMTP_UserName;
  s.Password = A.SMTP_Password;
  s.SubmissionPort = Options.SubmissionPort;
  s.CaCertificates = Options.CaCertificates;
  s.TimeOutSeconds = 60;
  return s;
}

}  // namespace

TSubmitResult DeliverOutbox(const TSubmitOptions& Options) {
  TSubmitResult result;
  const auto log = [&Options](const QString& Line) {
    AddToDebugLog(kTag, Line);
    if (Options.Log) Options.Log(Line);
  };
  PMailClient app;
  PMailSession ns;
  PMailFolder outbox, sent;
  QList<TMailAccount> accounts;
  try {
    GetOutlookAppAndNameSpace(app, ns);
    outbox = ns->GetDefaultFolder(olFolderOutbox);
    sent = ns->GetDefaultFolder(olFolderSentMail);
    accounts = ns->Accounts();
  } catch (const std::exception& E) {
    result.Error = QStringLiteral("No mail-client store is set up: ") + ExceptionMessage(E);
    log(result.Error);
    return result;
  }
  for (const PMailItem& item : outbox->Items()) {
    if (item->Class() != olMail) continue;
    const QString subject = item->Property(QStringLiteral("Subject"));
    try {
      const QString accountName = item->Property(QStringLiteral("X-QVT-Account"));
      const TMailAccount* account = accounts.isEmpty() ? nullptr : &accounts.first();
      if (!accountName.isEmpty()) {
        account = nullptr;
        for (const TMailAccount& a : accounts)
          if (a.Name.compare(accountName, Qt::CaseInsensitive) == 0) account = &a;
      }
      if (!account) throw EError(QStringLiteral("The account %1 is not set up in the mail store").arg(accountName));
      if (account->SMTP_Server.isEmpty())
        throw EError(QStringLiteral("The account %1 has no SMTP server").arg(account->Name));
      const TSmtpOutgoing out = OutgoingOf(item->RawMessage());
      log(QStringLiteral("Delivering \"%1\" through %2:%3 (account %4)")
              .arg(subject, account->SMTP_Server)
              .arg(account->SMTP_Port)
              .arg(account->Name));
      TSmtpConnection smtp;
      smtp.Connect(ConnectionOf(*account, Options));
      try {
        smtp.Send(out);
      } catch (...) {
        smtp.Disconnect();
        throw;
      }
      smtp.Disconnect();
      const bool deleteAfter =
          item->Property(QStringLiteral("X-QVT-Delete-After-Submit")).compare(u"true", Qt::CaseInsensitive) == 0;
      if (!item->Property(QStringLiteral("X-QVT-Submit-Error")).isEmpty())
        item->SetProperty(QStringLiteral("X-QVT-Submit-Error"), QString());
      if (deleteAfter)
        item->Delete();
      else
        item->Move(sent);
      ++result.Delivered;
      log(QStringLiteral("Delivered \"%1\"").arg(subject));
    } catch (const std::exception& E) {
      const QString text = ExceptionMessage(E);
      ++result.Failed;
      log(QStringLiteral("Delivery of \"%1\" failed, kept in the Outbox: %2").arg(subject, text));
      try {
        item->SetProperty(QStringLiteral("X-QVT-Submit-Error"), text);
      } catch (const std::exception& E2) {
        log(QStringLiteral("The error could not be recorded: ") + ExceptionMessage(E2));
      }
    }
  }
  return result;
}

void OutlookDeliverNow() { DeliverOutbox(Installed()); }

void SetSubmitOptions(const TSubmitOptions& Options) { Installed() = Options; }
