#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>

#include "foundation/Exceptions.h"

class Te_SmtpCli;
struct TSmtpHeaderSet;

// The SMTP client's report of a connection the server closed.
constexpr const char* kConnectionClosedGracefully = "Connection Closed Gracefully.";

// A failure of the SMTP connection, with the client's status word.
class ESmtpSendError : public EError {
public:
  ESmtpSendError(const QString& Text, int Status) : EError(Text), fStatus(Status) {}
  int Status() const { return fStatus; }
  // The server closed the connection (before or during the request).
  bool ConnectionLost() const;

private:
  int fStatus;
};

// Where and how to connect.
struct TSmtpConnectionSettings {
  QString Host;
  int Port = 25;
  QString Username, Password;  // used with Authenticate
  bool Authenticate = false;
  bool Tls = false;            // STARTTLS on the submission port, implicit TLS on any other
  int SubmissionPort = 587;
  int TimeOutSeconds = 120;
  QString EhloName;            // '' for this machine's name
  QList<QSslCertificate> CaCertificates;  // trusted besides the system's roots
};

// One message as the connection sends it.
struct TSmtpOutgoing {
  QString EnvelopeFrom;
  QStringList Rcpt;
  QString From, ReplyTo, ReturnPath, To, Cc, Subject, CharSet;
  bool HighPriority = false;
  bool ReadReceipt = false;
  QString MimeHeader;          // the MIME writer's header block (Content-Type ...)
  QByteArray Body;             // the MIME writer's body
  QStringList ExtraLines;      // further header lines, "Name: value"
  QString XMailer;
};

// A blocking SMTP connection over the program's SMTP client: each call
// runs the client's requests on a local event loop until they complete (the
// client's own reply time-out bounds them) and raises ESmtpSendError on
// failure. TLS is verified against the system's roots and CaCertificates,
// at least version 1.2; AUTH goes over TLS or to loopback only.
class TSmtpConnection {
public:
  TSmtpConnection();
  ~TSmtpConnection();
  TSmtpConnection(const TSmtpConnection&) = delete;
  TSmtpConnection& operator=(const TSmtpConnection&) = delete;

  // Connects, greets and (with Authenticate) logs in. Raises "Already
  // connected." while connected.
  void Connect(const TSmtpConnectionSettings& Settings);
  bool Connected() const;
  bool Encrypted() const;
  // MAIL, RCPT and DATA of one message; a refused main (first) recipient
  // fails it. With DeferReplies and a server that announced PIPELINING it
  // returns once the message is sent, before the reply to its end
  // (OutcomeDue): that reply is read with the next Send, whose commands
  // follow at once, or by Flush or Disconnect, and goes to
  // OnDeferredOutcome, before anything the next Send raises.
  void Send(const TSmtpOutgoing& Message);
  // The outcome of the last message sent is still to be reported (its reply
  // is due, or came while no request ran).
  bool OutcomeDue() const;
  // Waits for the reply still due and reports it; never raises.
  void Flush();
  // Flush, QUIT and close; never raises.
  void Disconnect();
  // The header lines of the last message sent (for logs and tests).
  QStringList LastHeaderLines() const;

  // Lines of the dialogue, AUTH data masked by the client.
  std::function<void(const QString&)> OnTrace;
  // Whether the messages' own lines are traced too; unset: always.
  std::function<bool()> TraceData;
  // Send leaves the reply to a message's end for later where it can.
  bool DeferReplies = false;
  // The outcome of a message whose Send returned before its reply: 0 or the
  // status word, with the error text Send would have raised.
  std::function<void(int Status, const QString& Error)> OnDeferredOutcome;

private:
  void Run(void (Te_SmtpCli::*Request)(), int LimitMs);
  // Hands at most Most deferred outcomes the client holds, oldest first, to
  // OnDeferredOutcome.
  void ReportDeferred(qsizetype Most = std::numeric_limits<qsizetype>::max());

  std::unique_ptr<Te_SmtpCli> fClient;
  int fLimitMs = 130000;
  QStringList fExtraLines;
};
