#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

#include "foundation/Exceptions.h"

class QHostAddress;
class TSmtpBodyEncoder;
class QSslSocket;
class QTimer;

// Requests of the SMTP client, as reported by OnRequestDone.
enum TSmtpRequest {
  smtpConnect, smtpHelo, smtpMailFrom, smtpVrfy, smtpRcptTo, smtpData, smtpQuit, smtpRset, smtpOpen, smtpMail,
  smtpEhlo, smtpAuth, smtpCustom
};
enum TSmtpState {
  smtpReady, smtpDnsLookup, smtpConnecting, smtpConnected, smtpInternalReady, smtpWaitingBanner,
  smtpWaitingResponse, smtpAbort
};
enum TSmtpAuthType { smtpAuthNone, smtpAuthPlain, smtpAuthLogin, smtpAuthCramMD5, smtpAuthAutoSelect };
enum TSmtpContentType { smtpHtml, smtpPlainText, smtpMultiPart };
enum TSmtpPriority {
  smtpPriorityNone, smtpPriorityHighest, smtpPriorityHigh, smtpPriorityNormal, smtpPriorityLow, smtpPriorityLowest
};
// When the connection is encrypted: never; by STARTTLS when the server offers
// it; by STARTTLS, failing when it is not offered; from the first byte.
enum TSmtpTlsMode { smtpTlsNone, smtpTlsWhenOffered, smtpTlsRequired, smtpTlsImplicit };

// Misuse of the client ("SMTP component not ready" and the like).
class ESmtpException : public EError {
public:
  using EError::EError;
};

// Status words of failures that have no SMTP reply code.
constexpr int SmtpStatusLocalError = 500;
constexpr int SmtpStatusAborted = 426;
constexpr int SmtpStatusEncryptionRequired = 538;  // AUTH refused without TLS (RFC 4954)
constexpr int SmtpStatusTlsFailed = 616;           // TLS handshake or certificate check failed
constexpr int SmtpStatusConnectionClosed = 10004;
constexpr int SmtpStatusTimedOut = 10060;
constexpr int SmtpStatusRefused = 10061;
constexpr int SmtpStatusHostNotFound = 11001;

// Seconds a reply may take when TimeOut is not above 0.
constexpr int SmtpDefaultTimeOut = 60;

// The address the direct-delivery window uses as the To of grouped messages;
// the client never sends it a RCPT.
extern const QString SmtpPlaceholderAddress;

// AUTH may be sent over Encrypted connections, and over plain ones only to a
// peer on the loopback interface.
bool IsSmtpAuthAllowed(bool Encrypted, const QHostAddress& Peer);
// The bare address of an envelope text: a display name (plain or quoted)
// followed by the address in angle brackets, a bare address, or a bare
// address followed by a blank and a name.
QString ExtractSmtpAddress(const QString& Text);
// The CRAM-MD5 answer (RFC 2195) before Base64: user, blank, lower-case hex
// HMAC-MD5 of Challenge keyed with Password.
QByteArray CramMD5Response(const QString& Username, const QString& Password, const QByteArray& Challenge);

// An asynchronous SMTP client (RFC 5321, AUTH of RFC 4954 with PLAIN, LOGIN
// and CRAM-MD5, TLS by STARTTLS or from the first byte) driven by the event
// loop. Each request sends one command (or a fixed sequence), checks the
// reply code against the codes the command accepts and reports completion
// through OnRequestDone on a later turn of the event loop, never from inside
// the socket callback, so the owner may start the next request or delete the
// client from there. The status word is 0 for success, else the failing reply
// code, a socket error number or one of the SmtpStatus codes.
//
// Server certificates are verified against the system's roots and
// CaCertificates; AUTH is never sent unencrypted except to loopback; AUTH
// lines never reach OnDisplay or OnCommand in the clear.
class Te_SmtpCli : public QObject {
  Q_OBJECT
public:
  explicit Te_SmtpCli(QObject* Owner = nullptr);
  ~Te_SmtpCli() override;

  // Low-level requests. Each throws ESmtpException "SMTP component not ready"
  // unless State() is smtpReady or smtpInternalReady, and all but Connect and
  // Quit "SMTP component not connected" when not connected.
  void Connect();  // connects (TLS first with smtpTlsImplicit) and waits for the 220 banner
  void Helo();     // EHLO (HELO when refused), then STARTTLS and EHLO again as TlsMode asks
  void Ehlo();
  void Auth();
  void Vrfy();
  void MailFrom();
  void RcptTo();   // one RCPT per line of RcptName; the result is the first (main) recipient's reply
  void Data();
  void Quit();
  void Rset();
  // Connect, Helo and (with an AuthType) Auth, reported as smtpOpen.
  void Open();
  // MailFrom, RcptTo and Data, reported as smtpMail.
  void Mail();
  // Waits until no end-of-data reply is due (see DeferDataReply); reported
  // as smtpData, 0 unless the connection failed meanwhile. The reply's own
  // outcome is taken with TakeDataReply.
  void EndData();
  // Closes the connection at once. A combined request in progress completes
  // with 426 "426 Operation aborted."; a low-level one is dropped unreported.
  void Abort();

  TSmtpState State() const { return fState; }
  bool Connected() const;
  bool Encrypted() const;
  // EHLO answered, and what it announced.
  bool Esmtp() const { return fEsmtp; }
  const QStringList& AuthMechanisms() const { return fAuthMechanisms; }
  bool StartTlsOffered() const { return fStartTlsOffered; }
  // A message's end-of-data reply is still due (see DeferDataReply).
  bool DataReplyDue() const { return fDataReplyDue; }
  // Replies that came (or were lost) and TakeDataReply has not taken yet.
  qsizetype DataRepliesKnown() const { return fDataReplies.size(); }
  // The outcome of a message whose Mail completed before its end-of-data
  // reply, once known, oldest first: true once for each, with its status
  // word (0 for success, the reply code, or the status of the failure that
  // lost the reply) and line.
  bool TakeDataReply(int& Status, QString& Line);
  QString ErrorMessage() const { return fErrorMessage; }
  QString LastResponse() const { return fLastResponse; }
  int StatusCode() const { return fStatus; }
  TSmtpRequest Request() const { return fRequest; }
  // The text of a header line as built for DATA (for tests and the owner's
  // trace); valid after Data was issued.
  const QStringList& HeaderLines() const { return fHeaderLines; }

  QString Host;
  QString PeerName;  // name the server's certificate must carry; '' means Host
  QString LocalAddr = QStringLiteral("0.0.0.0");
  QString Port = QStringLiteral("smtp");
  QString SignOn;
  QString Username;
  QString Password;
  TSmtpAuthType AuthType = smtpAuthNone;
  TSmtpTlsMode TlsMode = smtpTlsWhenOffered;
  // With smtpTlsWhenOffered and no AuthType: a failed TLS handshake or
  // certificate check is followed by a new connection without TLS.
  bool PlainFallback = false;
  QList<QSslCertificate> CaCertificates;  // trusted besides the system's roots
  int TimeOut = SmtpDefaultTimeOut;       // seconds a reply may take; 0 or below: SmtpDefaultTimeOut
  QString FromName;
  QStringList RcptName;
  QStringList MailMessage;
  // A multipart body given whole instead, used when there are no lines.
  QByteArray MailData;
  QString HdrFrom, HdrTo, HdrCc, HdrReplyTo, HdrReturnPath, HdrSubject, HdrSender;
  TSmtpPriority HdrPriority = smtpPriorityNone;
  QString CharSet = QStringLiteral("iso-8859-1");
  TSmtpContentType ContentType = smtpPlainText;
  QString MultiPartHeader;
  QString XMailer;
  QString ExtraHeader;
  bool RRR = false;
  int Tag = 0;
  bool OwnHeaders = false;
  // When the server announced PIPELINING: Mail completes as soon as the
  // message's data is sent, before the reply to its end. The next Mail's
  // commands then follow it at once (RFC 2920) and that reply is read
  // first, ahead of theirs; EndData waits for it; every other request is
  // refused ("SMTP component not ready") while it is due.
  bool DeferDataReply = false;
  // Attachment files of single-part messages; checked by SetEmailFiles.
  const QStringList& EmailFiles() const { return fEmailFiles; }
  // Keeps the trimmed non-empty lines; throws ESmtpException "File not found
  // '<path>'" for a line without "%" that names no file.
  void SetEmailFiles(const QStringList& Files);

  std::function<void(const QString&)> OnDisplay;   // "> " sent and "< " received lines
  // Whether the message's own lines go to OnDisplay too; unset: whenever
  // OnDisplay is set. A trace that writes nothing saves splitting each message.
  std::function<bool()> DisplayData;
  std::function<void(const QString&)> OnCommand;   // each command sent (AUTH masked)
  std::function<void(const QString&)> OnResponse;  // each reply line
  // Body line LineNum (from 1) into Line, at most MaxLen characters; More := False ends the body.
  std::function<void(int LineNum, QString& Line, int MaxLen, bool& More)> OnGetData;
  std::function<void(QString& Line)> OnHeaderLine;
  std::function<void(QStringList& Lines)> OnProcessHeader;
  std::function<void(TSmtpRequest Request, int Error)> OnRequestDone;
  std::function<void()> OnSessionConnected;
  std::function<void()> OnSessionClosed;

private:
  using THandler = void (Te_SmtpCli::*)();
  void CheckReady(bool NeedConnected, bool DataReplyMayBeDue = false) const;
  void StartRequest(TSmtpRequest Request);
  void SendCommand(const QString& Command, const QList<int>& Accepted, THandler Next, const QString& Shown = QString());
  void Send(const QByteArray& Bytes);
  void Display(const QString& Line);
  void Fail(int Status, const QString& Text);
  void RequestDone();
  void PostDone(TSmtpRequest Request, int Status);
  void StartChain(TSmtpRequest Request, const QList<TSmtpRequest>& Steps);
  void RunChain();
  void ArmTimer();
  void NewSocket();
  void StartConnection(bool AllowTls);
  void OnReadyRead();
  void OnSocketError(int Error);
  void OnSocketClosed();
  void OnEncrypted();
  void HandleLine(const QString& Line);
  void ConnectDone();
  void HeloEhloDone();
  void HeloHeloDone();
  void StartTlsReady();
  void HeloFinish();
  void EhloDone();
  void AuthStep();
  void AuthLoginUser();
  void AuthLoginPassword();
  void AuthCramAnswer();
  void AuthDone();
  void RcptNext();
  void DataReady();
  void CommandDone();
  void ReconnectPlain();
  void ReconnectBannerDone();
  bool StartPipelinedMail();
  void ExpectPipeReply();
  void PipeReply();
  void PipeDone();
  void DataReplyArrived();
  // The due end-of-data reply will not come: its outcome is Status.
  void DataReplyLost(int Status, const QString& Line);
  // Header and body as sent after DATA, dot-stuffed, ending with CR LF.
  QByteArray BuildPayload();
  QByteArray BuildHeaderBlock(const QString& BodyEncoding, const QString& Charset, const QString& Boundary);
  QByteArray BuildBody(QString& BodyEncoding, QString& Charset, QString& Boundary);
  QString EhloName() const;

  QSslSocket* fSocket = nullptr;
  QTimer* fTimer;                 // reply time-out
  TSmtpState fState = smtpReady;
  TSmtpRequest fRequest = smtpConnect;
  bool fInChain = false;
  TSmtpRequest fChainRequest = smtpOpen;
  QList<TSmtpRequest> fChain;     // steps of a combined request still to run
  int fStatus = 0;
  int fReplyCode = 0;
  QList<int> fAccepted;           // codes the command in progress accepts
  THandler fNext = nullptr;       // runs when the final reply line arrived
  QByteArray fBuffer;             // received bytes not yet a whole line
  QString fErrorMessage, fLastResponse;
  bool fEsmtp = false, fStartTlsOffered = false, fInEhlo = false, fRequestPending = false;
  bool fTlsRefused = false;       // this connection falls back to plain
  bool fTlsFailure = false;       // the last socket error was a TLS failure
  QStringList fAuthMechanisms;
  TSmtpAuthType fAuthUsed = smtpAuthNone;
  qsizetype fRcptIndex = 0;
  bool fRcptFirstDone = false;   // the main recipient's reply is in fRcptStatus
  bool fRcptSent = false;
  int fRcptStatus = 0;
  QStringList fHeaderLines;
  QStringList fEmailFiles;
  QByteArray fDataPayload;        // header and body of the DATA in progress, dot-stuffed
  bool fStartingTls = false;      // a STARTTLS handshake is running
  bool fPipelining = false;       // the EHLO reply announced PIPELINING
  enum TPipeStep { pipeDataEnd, pipeMail, pipeMainRcpt, pipeRcpt, pipeData };
  QList<TPipeStep> fPipe;         // replies still due to the commands sent together
  int fPipeFailure = 0;           // the first failure among them
  QString fPipeFailLine;          // and its reply line
  bool fDataReplyDue = false;     // a deferred end-of-data reply is awaited (pipeDataEnd)
  QList<std::pair<int, QString>> fDataReplies;  // outcomes of deferred replies not taken yet
  std::unique_ptr<TSmtpBodyEncoder> fBodyEncoder;  // the body's wire form, kept between messages
  QHash<QString, QStringList> fHeaderMemo;  // header lines by kind, charset and input
  QString fDateLine;                        // the Date line of second fDateSecond
  qint64 fDateSecond = 0;
  quint64 fGeneration = 0;        // increases on abort, so posted completions of dropped requests vanish
};
