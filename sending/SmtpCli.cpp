#include "sending/SmtpCli.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>

#include <algorithm>
#include <limits>
#include <tuple>

#include "foundation/HMAC.h"
#include "foundation/LogSecrets.h"
#include "platform/Clock.h"
#include "sending/HashAlgMD5.h"
#include "sending/MimeEncoding.h"
#include "sending/SmtpBodyEncoder.h"

const QString SmtpPlaceholderAddress = QStringLiteral("grouped-message@placeholder.invalid");

namespace {

constexpr qsizetype MaxReplyLine = 4096;

// The extra header text as header lines: split at CR LF, each line without
// CR, LF and NUL. Empty lines (which would end the header) and lines that are
// neither a field nor the folded continuation of one are left out.
QStringList ExtraHeaderLines(const QString& Text) {
  QStringList lines;
  for (const QString& raw : Text.split(QStringLiteral("\r\n"))) {
    const QString line = SanitizeHeaderValue(raw);
    if (line.trimmed().isEmpty()) continue;
    const bool folded = line.front() == QLatin1Char(' ') || line.front() == QLatin1Char('\t');
    if (folded ? lines.isEmpty() : !IsWellFormedHeaderLine(line)) continue;
    lines << line;
  }
  return lines;
}

quint16 ResolvePort(const QString& Port) {
  bool ok = false;
  const uint n = Port.trimmed().toUInt(&ok);
  if (ok) return n <= 65535 ? static_cast<quint16>(n) : 0;
  const QString name = Port.trimmed().toLower();
  if (name.isEmpty() || name == QLatin1String("smtp")) return 25;
  if (name == QLatin1String("submission")) return 587;
  if (name == QLatin1String("smtps")) return 465;
  const servent* entry = getservbyname(name.toLatin1().constData(), "tcp");
  return entry ? ntohs(static_cast<uint16_t>(entry->s_port)) : 0;
}

// Socket error numbers in the form the result codes use.
int SocketErrorNumber(QAbstractSocket::SocketError Error) {
  switch (Error) {
    case QAbstractSocket::ConnectionRefusedError: return SmtpStatusRefused;
    case QAbstractSocket::RemoteHostClosedError: return SmtpStatusConnectionClosed;
    case QAbstractSocket::HostNotFoundError: return SmtpStatusHostNotFound;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return SmtpStatusTimedOut;
    case QAbstractSocket::NetworkError: return 10051;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: return SmtpStatusTlsFailed;
    default: return SmtpStatusConnectionClosed;
  }
}

// Characters of an atom (RFC 5322) only, for the parts of a Message-ID.
QString AtomText(const QString& S, const QString& Fallback) {
  QString out;
  for (QChar c : S)
    if (c.unicode() < 127 && (c.isLetterOrNumber() || QStringLiteral("!#$%&'*+-/=?^_`{|}~.").contains(c))) out += c;
  while (out.startsWith(QLatin1Char('.'))) out.remove(0, 1);
  while (out.endsWith(QLatin1Char('.'))) out.chop(1);
  return out.isEmpty() ? Fallback : out;
}

QString Base64Of(const QByteArray& Bytes) { return QString::fromLatin1(Bytes.toBase64()); }

}  // namespace

bool IsSmtpAuthAllowed(bool Encrypted, const QHostAddress& Peer) { return Encrypted || Peer.isLoopback(); }

QString ExtractSmtpAddress(const QString& Text) {
  const QString s = SanitizeHeaderValue(Text).trimmed();
  qsizetype i = 0;
  QString name;
  if (!s.isEmpty() && (s[0] == QLatin1Char('"') || s[0] == QLatin1Char('\''))) {
    const qsizetype close = s.indexOf(s[0], 1);
    i = close < 0 ? s.size() : close + 1;
  }
  QString address;
  const qsizetype lt = s.indexOf(QLatin1Char('<'), i);
  if (lt >= 0) {
    name = s.mid(i, lt - i);
    const qsizetype gt = s.indexOf(QLatin1Char('>'), lt);
    address = s.mid(lt + 1, gt < 0 ? -1 : gt - lt - 1).trimmed();
  } else {
    const qsizetype blank = s.indexOf(QLatin1Char(' '), i);
    name = blank < 0 ? s.mid(i) : s.mid(i, blank - i);
    address = blank < 0 ? QString() : s.mid(blank + 1).trimmed();
    // "address Name": the first word is the address.
    if (name.contains(QLatin1Char('@'))) return name.trimmed();
  }
  if (address.isEmpty() && name.contains(QLatin1Char('@'))) address = name.trimmed();
  return address.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
}

QByteArray CramMD5Response(const QString& Username, const QString& Password, const QByteArray& Challenge) {
  THashAlgMD5 md5;
  TMACValue mac;
  if (!CalcHMACOfString(Password.toUtf8(), Challenge, md5, mac)) return {};
  return Username.toUtf8() + ' ' + mac.ValueAsASCIIHex().toLower().toLatin1();
}

Te_SmtpCli::Te_SmtpCli(QObject* Owner)
    : QObject(Owner), fTimer(new QTimer(this)), fBodyEncoder(std::make_unique<TSmtpBodyEncoder>()) {
  fTimer->setSingleShot(true);
  connect(fTimer, &QTimer::timeout, this, [this] {
    // A reply due while the owner worked without an event loop may be
    // waiting in the socket: it is read before giving up.
    if (fDataReplyDue && fSocket && fSocket->state() == QAbstractSocket::ConnectedState &&
        fSocket->waitForReadyRead(0)) {
      if (!fTimer->isActive() && (fRequestPending || fDataReplyDue)) ArmTimer();
      return;
    }
    const QString text = QStringLiteral("500 Timed out waiting for the server (connection timed out)");
    DataReplyLost(SmtpStatusTimedOut, text);
    Fail(SmtpStatusTimedOut, text);
    if (fSocket) {
      fSocket->disconnect(this);
      fSocket->abort();
    }
    RequestDone();
  });
}

Te_SmtpCli::~Te_SmtpCli() {
  if (fSocket) fSocket->disconnect(this);
}

bool Te_SmtpCli::Connected() const { return fSocket && fSocket->state() == QAbstractSocket::ConnectedState; }
bool Te_SmtpCli::Encrypted() const { return fSocket && fSocket->isEncrypted(); }

void Te_SmtpCli::SetEmailFiles(const QStringList& Files) {
  QStringList files;
  for (const QString& f : Files) {
    const QString path = f.trimmed();
    if (path.isEmpty()) continue;
    if (!path.contains(QLatin1Char('%')) && !QFileInfo(path).isFile())
      throw ESmtpException("File not found '" + path + "'");
    files << path;
  }
  fEmailFiles = files;
}

void Te_SmtpCli::CheckReady(bool NeedConnected, bool DataReplyMayBeDue) const {
  if ((fState != smtpReady && fState != smtpInternalReady) || (fDataReplyDue && !DataReplyMayBeDue))
    throw ESmtpException(QStringLiteral("SMTP component not ready"));
  if (NeedConnected && !Connected()) throw ESmtpException(QStringLiteral("SMTP component not connected"));
}

void Te_SmtpCli::StartRequest(TSmtpRequest Request) {
  fRequest = Request;
  fStatus = 0;
  fRequestPending = true;
  if (!fInChain) fErrorMessage.clear();
}

QString Te_SmtpCli::EhloName() const {
  QString name = SignOn.trimmed().isEmpty() ? QHostInfo::localHostName() : SignOn.trimmed();
  name = SanitizeHeaderValue(name).replace(QLatin1Char(' '), QLatin1Char('_'));
  return name.isEmpty() ? QStringLiteral("localhost") : name;
}

void Te_SmtpCli::Display(const QString& Line) {
  if (OnDisplay) OnDisplay(Line);
}

void Te_SmtpCli::Fail(int Status, const QString& Text) {
  fStatus = Status;
  if (fErrorMessage.isEmpty()) fErrorMessage = Text;
  fLastResponse = Text;
}

void Te_SmtpCli::ArmTimer() {
  const int seconds = TimeOut > 0 ? std::min(TimeOut, std::numeric_limits<int>::max() / 1000) : SmtpDefaultTimeOut;
  fTimer->start(seconds * 1000);
}

// Each command, or group of commands, is one write, handed on at once. On a
// plain connection with nothing waiting in the socket's buffer the bytes go
// straight to the system: the socket's own write path arms and disarms its
// write notifier for every write, which wakes the event loop twice. What the
// system does not take at once, and every encrypted write, goes through the
// socket, which also reports any failure.
void Te_SmtpCli::Send(const QByteArray& Bytes) {
  if (!fSocket) return;
  qsizetype sent = 0;
  if (fSocket->mode() == QSslSocket::UnencryptedMode && fSocket->state() == QAbstractSocket::ConnectedState &&
      fSocket->bytesToWrite() == 0 && fSocket->socketDescriptor() >= 0) {
    const int descriptor = static_cast<int>(fSocket->socketDescriptor());
    while (sent < Bytes.size()) {
      const ssize_t n = ::send(descriptor, Bytes.constData() + sent, size_t(Bytes.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0)
        sent += n;
      else if (n < 0 && errno == EINTR)
        continue;
      else
        break;
    }
  }
  if (sent == Bytes.size()) return;
  fSocket->write(Bytes.constData() + sent, Bytes.size() - sent);
  fSocket->flush();
}

void Te_SmtpCli::SendCommand(const QString& Command, const QList<int>& Accepted, THandler Next, const QString& Shown) {
  fStatus = 0;
  fAccepted = Accepted;
  fNext = Next;
  fState = smtpWaitingResponse;
  const QString shown = Shown.isEmpty() ? Command : Shown;
  if (OnCommand) OnCommand(shown);
  if (OnDisplay) Display("> " + shown);
  ArmTimer();
  Send(Command.toUtf8() + "\r\n");
}

// Completion is posted so that it never runs inside a socket callback; the
// generation check drops it when the client was aborted meanwhile.
void Te_SmtpCli::PostDone(TSmtpRequest Request, int Status) {
  fState = smtpReady;
  const quint64 generation = fGeneration;
  QMetaObject::invokeMethod(
      this,
      [this, generation, Request, Status] {
        if (generation == fGeneration && OnRequestDone) OnRequestDone(Request, Status);
      },
      Qt::QueuedConnection);
}

void Te_SmtpCli::RequestDone() {
  if (!fRequestPending) return;
  fRequestPending = false;
  fTimer->stop();
  fNext = nullptr;
  if (fInChain) {
    if (fStatus == 0 && !fChain.isEmpty()) {
      fState = smtpInternalReady;
      QMetaObject::invokeMethod(this, [this, generation = fGeneration] {
        if (generation == fGeneration) RunChain();
      }, Qt::QueuedConnection);
      return;
    }
    fInChain = false;
    fChain.clear();
    PostDone(fChainRequest, fStatus);
    return;
  }
  PostDone(fRequest, fStatus);
}

void Te_SmtpCli::RunChain() {
  const TSmtpRequest step = fChain.takeFirst();
  fState = smtpInternalReady;
  try {
    switch (step) {
      case smtpConnect: Connect(); break;
      case smtpHelo: Helo(); break;
      case smtpAuth: Auth(); break;
      case smtpMailFrom: MailFrom(); break;
      case smtpRcptTo: RcptTo(); break;
      case smtpData: Data(); break;
      default: break;
    }
  } catch (const std::exception& e) {
    fRequestPending = true;
    Fail(SmtpStatusLocalError, "500 " + ExceptionMessage(e));
    RequestDone();
  }
}

void Te_SmtpCli::StartChain(TSmtpRequest Request, const QList<TSmtpRequest>& Steps) {
  fInChain = true;
  fChainRequest = Request;
  fErrorMessage.clear();
  fChain = Steps;
  RunChain();
}

void Te_SmtpCli::Open() {
  CheckReady(false);
  QList<TSmtpRequest> steps = {smtpConnect, smtpHelo};
  if (AuthType != smtpAuthNone) steps << smtpAuth;
  StartChain(smtpOpen, steps);
}

void Te_SmtpCli::Mail() {
  CheckReady(true, true);
  if (!fPipelining || !StartPipelinedMail()) StartChain(smtpMail, {smtpMailFrom, smtpRcptTo, smtpData});
}

// MAIL, the RCPTs and, for one recipient, DATA go out in one write (RFC 2920).
// The replies are taken in order and decide as those of the single requests
// would: the first failure is the result, of the RCPTs only the main
// recipient's counts. False (nothing sent) where the single requests must
// run: no recipient to send, or a body that cannot be built.
bool Te_SmtpCli::StartPipelinedMail() {
  QStringList recipients;
  for (const QString& r : RcptName) {
    const QString address = ExtractSmtpAddress(r.trimmed());
    if (!address.isEmpty() && address.compare(SmtpPlaceholderAddress, Qt::CaseInsensitive) != 0) recipients << address;
  }
  if (recipients.isEmpty()) return false;
  try {
    fDataPayload = BuildPayload();
  } catch (const std::exception&) {
    return false;
  }
  fInChain = true;
  fChainRequest = smtpMail;
  fChain.clear();
  fErrorMessage.clear();
  StartRequest(smtpMailFrom);
  fPipeFailure = 0;
  fPipeFailLine.clear();
  fPipe.clear();
  // The last message's end-of-data reply comes first.
  if (fDataReplyDue) fPipe << pipeDataEnd;
  QByteArray commands;
  const auto add = [&](const QString& Command, TPipeStep Step) {
    if (OnCommand) OnCommand(Command);
    if (OnDisplay) Display("> " + Command);
    commands += Command.toUtf8() + "\r\n";
    fPipe << Step;
  };
  add("MAIL FROM:<" + ExtractSmtpAddress(FromName) + ">", pipeMail);
  for (qsizetype i = 0; i < recipients.size(); ++i)
    add("RCPT TO:<" + recipients[i] + ">", i == 0 ? pipeMainRcpt : pipeRcpt);
  // With several recipients DATA waits for their replies: should the main one
  // fail and another pass, no message may follow.
  if (recipients.size() == 1) add(QStringLiteral("DATA"), pipeData);
  ExpectPipeReply();
  Send(commands);
  return true;
}

void Te_SmtpCli::ExpectPipeReply() {
  static const QList<int> mail = {250}, rcpt = {250, 251}, data = {354};
  const TPipeStep step = fPipe.first();
  fAccepted = step == pipeMail || step == pipeDataEnd ? mail : step == pipeData ? data : rcpt;
  fRequest = step == pipeMail || step == pipeDataEnd ? smtpMailFrom : step == pipeData ? smtpData : smtpRcptTo;
  fNext = &Te_SmtpCli::PipeReply;
  fState = smtpWaitingResponse;
  ArmTimer();
}

void Te_SmtpCli::PipeReply() {
  if (fPipe.isEmpty()) return;
  if (fPipe.first() == pipeDataEnd) {
    DataReplyArrived();
    return;
  }
  const TPipeStep step = fPipe.takeFirst();
  if (fStatus != 0 && fPipeFailure == 0) {
    if (step == pipeRcpt) {
      fErrorMessage.clear();  // a further recipient's refusal leaves the message going
    } else {
      fPipeFailure = fStatus;
      fPipeFailLine = fLastResponse;
    }
  }
  if (step == pipeData && fStatus == 0) {
    if (fPipeFailure == 0) {
      DataReady();
      return;
    }
    // DATA accepted after a failed MAIL or RCPT: the empty message ends at once.
    Display(QStringLiteral("> ."));
    fAccepted = {250};
    fNext = &Te_SmtpCli::PipeDone;
    fState = smtpWaitingResponse;
    ArmTimer();
    Send(".\r\n");
    return;
  }
  if (!fPipe.isEmpty()) {
    ExpectPipeReply();
    return;
  }
  if (fPipeFailure == 0) {
    fRequest = smtpData;
    SendCommand(QStringLiteral("DATA"), {354}, &Te_SmtpCli::DataReady);
    return;
  }
  PipeDone();
}

// The deferred end-of-data reply: the outcome of the message before, kept
// apart from the request in progress (the next Mail, EndData, or none).
void Te_SmtpCli::DataReplyArrived() {
  fPipe.removeFirst();
  fDataReplyDue = false;
  fDataReplies.append({fStatus, fLastResponse});
  if (fStatus != 0) fErrorMessage.clear();  // the failure is that message's, not the request's
  fStatus = 0;
  if (!fPipe.isEmpty()) {
    ExpectPipeReply();
    return;
  }
  if (fRequestPending) RequestDone();
}

void Te_SmtpCli::DataReplyLost(int Status, const QString& Line) {
  if (!fDataReplyDue) return;
  fDataReplyDue = false;
  fDataReplies.append({Status, Line});
  fPipe.removeAll(pipeDataEnd);
  if (!fRequestPending) {
    fNext = nullptr;
    fTimer->stop();
  }
}

bool Te_SmtpCli::TakeDataReply(int& Status, QString& Line) {
  if (fDataReplies.isEmpty()) return false;
  std::tie(Status, Line) = fDataReplies.takeFirst();
  return true;
}

void Te_SmtpCli::EndData() {
  CheckReady(false, true);
  StartRequest(smtpData);
  if (!fDataReplyDue) {
    RequestDone();
    return;
  }
  // The reply's handler and time-out are set already.
  fState = smtpWaitingResponse;
}

void Te_SmtpCli::PipeDone() {
  fStatus = fPipeFailure;
  fLastResponse = fPipeFailLine;
  fDataPayload.clear();
  RequestDone();
}

void Te_SmtpCli::Abort() {
  DataReplyLost(SmtpStatusAborted, QStringLiteral("426 Operation aborted."));
  ++fGeneration;
  fTimer->stop();
  fNext = nullptr;
  fState = smtpAbort;
  if (fSocket) {
    fSocket->disconnect(this);
    fSocket->abort();
    fSocket->deleteLater();
    fSocket = nullptr;
  }
  const bool chain = fInChain && fRequestPending;
  fInChain = false;
  fChain.clear();
  fPipe.clear();
  fRequestPending = false;
  fStartingTls = false;
  if (chain) {
    fStatus = SmtpStatusAborted;
    fErrorMessage = fLastResponse = QStringLiteral("426 Operation aborted.");
    PostDone(fChainRequest, fStatus);
  }
  fState = smtpReady;
}

void Te_SmtpCli::NewSocket() {
  DataReplyLost(SmtpStatusConnectionClosed, QStringLiteral("500 Connection closed"));
  if (fSocket) {
    fSocket->disconnect(this);
    fSocket->abort();
    fSocket->deleteLater();
  }
  fSocket = new QSslSocket(this);
  fBuffer.clear();
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.addCaCertificates(CaCertificates);
  config.setPeerVerifyMode(QSslSocket::VerifyPeer);
  config.setProtocol(QSsl::TlsV1_2OrLater);
  fSocket->setSslConfiguration(config);
  fSocket->setPeerVerifyName(PeerName.trimmed().isEmpty() ? Host.trimmed() : PeerName.trimmed());
  connect(fSocket, &QSslSocket::readyRead, this, &Te_SmtpCli::OnReadyRead);
  connect(fSocket, &QSslSocket::encrypted, this, &Te_SmtpCli::OnEncrypted);
  connect(fSocket, &QSslSocket::disconnected, this, &Te_SmtpCli::OnSocketClosed);
  connect(fSocket, &QAbstractSocket::errorOccurred, this,
          [this](QAbstractSocket::SocketError e) { OnSocketError(static_cast<int>(e)); });
  connect(fSocket, &QAbstractSocket::connected, this, [this] {
    if (fState == smtpConnecting || fState == smtpDnsLookup) fState = smtpWaitingBanner;
  });
}

void Te_SmtpCli::StartConnection(bool AllowTls) {
  NewSocket();
  fState = smtpDnsLookup;
  fNext = &Te_SmtpCli::ConnectDone;
  fAccepted = {220};
  fEsmtp = fStartTlsOffered = fPipelining = false;
  fAuthMechanisms.clear();
  const quint16 port = ResolvePort(Port);
  if (port == 0) {
    Fail(SmtpStatusLocalError, "500 Unknown port \"" + Port + "\"");
    RequestDone();
    return;
  }
  const QString local = LocalAddr.trimmed();
  if (!local.isEmpty() && local != QLatin1String("0.0.0.0")) fSocket->bind(QHostAddress(local));
  ArmTimer();
  fState = smtpConnecting;
  if (AllowTls && TlsMode == smtpTlsImplicit)
    fSocket->connectToHostEncrypted(Host.trimmed(), port, fSocket->peerVerifyName());
  else
    fSocket->connectToHost(Host.trimmed(), port);
}

void Te_SmtpCli::Connect() {
  CheckReady(false);
  if (Connected()) throw ESmtpException(QStringLiteral("SMTP component already connected"));
  StartRequest(smtpConnect);
  fLastResponse.clear();
  fTlsRefused = false;
  StartConnection(true);
}

void Te_SmtpCli::ConnectDone() {
  if (fStatus != 0) {
    if (fSocket) {
      fSocket->disconnect(this);
      fSocket->disconnectFromHost();
    }
    RequestDone();
    return;
  }
  fState = smtpConnected;
  if (OnSessionConnected) OnSessionConnected();
  RequestDone();
}

void Te_SmtpCli::OnReadyRead() {
  fBuffer += fSocket->readAll();
  qsizetype end;
  while (fSocket && (end = fBuffer.indexOf('\n')) >= 0) {
    QByteArray line = fBuffer.left(end);
    fBuffer.remove(0, end + 1);
    if (line.endsWith('\r')) line.chop(1);
    HandleLine(QString::fromUtf8(line));
  }
  if (fSocket && fBuffer.size() > MaxReplyLine) {
    Fail(SmtpStatusLocalError, QStringLiteral("500 Reply line too long"));
    fSocket->disconnect(this);
    fSocket->abort();
    RequestDone();
  }
}

void Te_SmtpCli::HandleLine(const QString& Line) {
  fLastResponse = Line;
  if (OnResponse) OnResponse(Line);
  if (OnDisplay) Display("< " + Line);
  qsizetype i = 0;
  while (i < Line.size() && Line[i] == QLatin1Char(' ')) ++i;
  const qsizetype digits = i;
  if (i < Line.size() && (Line[i] == QLatin1Char('-') || Line[i] == QLatin1Char('+'))) ++i;
  while (i < Line.size() && Line[i].isDigit()) ++i;
  const int code = QStringView(Line).mid(digits, i - digits).toInt();
  const bool continued = i < Line.size() && Line[i] == QLatin1Char('-');
  if (fInEhlo) {
    const QString upper = Line.toUpper().mid(4).trimmed();
    if (upper.startsWith(QLatin1String("AUTH ")) || upper.startsWith(QLatin1String("AUTH="))) {
      const QStringList words = QString(upper).replace(QLatin1Char('='), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      for (qsizetype w = 1; w < words.size(); ++w)
        if (!fAuthMechanisms.contains(words[w])) fAuthMechanisms << words[w];
    } else if (upper == QLatin1String("STARTTLS")) {
      fStartTlsOffered = true;
    } else if (upper == QLatin1String("PIPELINING")) {
      fPipelining = true;
    }
  }
  if (continued) return;
  fReplyCode = code;
  if (!fNext) {
    Display(QStringLiteral("Program error: FNext is nil"));
    return;
  }
  fTimer->stop();
  const bool accepted = fAccepted.isEmpty() ? code > 0 && code < 500 : fAccepted.contains(code);
  fStatus = accepted ? 0 : (code == 0 ? SmtpStatusLocalError : code);
  if (fStatus != 0 && fErrorMessage.isEmpty()) fErrorMessage = Line;
  const THandler next = fNext;
  fNext = nullptr;
  (this->*next)();
}

void Te_SmtpCli::OnSocketError(int Error) {
  const auto error = static_cast<QAbstractSocket::SocketError>(Error);
  if (error == QAbstractSocket::RemoteHostClosedError && !fStartingTls) return;  // handled when the socket closes
  const bool tls = fStartingTls || (fSocket && fSocket->mode() != QSslSocket::UnencryptedMode && !fSocket->isEncrypted());
  const int status = tls ? SmtpStatusTlsFailed : SocketErrorNumber(error);
  const QString text = fSocket ? fSocket->errorString() : QString();
  DataReplyLost(status, "500 " + (text.isEmpty() ? QStringLiteral("Network error") : text));
  if (!fRequestPending) return;
  if (fSocket) {
    fSocket->disconnect(this);
    fSocket->abort();
  }
  if (tls && fStartingTls && PlainFallback && AuthType == smtpAuthNone && TlsMode == smtpTlsWhenOffered) {
    fStartingTls = false;
    Display("TLS failed (" + text + "); continuing without TLS");
    ReconnectPlain();
    return;
  }
  fStartingTls = false;
  // The status keeps its number for the sending rules; the user reads the system's own words.
  Fail(status, "500 " + (text.isEmpty() ? QStringLiteral("Network error") : text));
  RequestDone();
}

void Te_SmtpCli::OnSocketClosed() {
  DataReplyLost(SmtpStatusConnectionClosed, QStringLiteral("500 Connection closed by the server"));
  if (fRequestPending) {
    if (fRequest == smtpQuit) {
      fStatus = 0;
    } else {
      Fail(SmtpStatusConnectionClosed, QStringLiteral("500 Connection closed by the server"));
    }
    RequestDone();
  }
  if (OnSessionClosed) OnSessionClosed();
}

void Te_SmtpCli::OnEncrypted() {
  if (!fStartingTls) return;
  fStartingTls = false;
  fBuffer.clear();
  fInEhlo = true;
  fEsmtp = fStartTlsOffered = fPipelining = false;
  fAuthMechanisms.clear();
  SendCommand("EHLO " + EhloName(), {250}, &Te_SmtpCli::HeloEhloDone);
}

void Te_SmtpCli::Helo() {
  CheckReady(true);
  StartRequest(smtpHelo);
  fInEhlo = true;
  fEsmtp = fStartTlsOffered = fPipelining = false;
  fAuthMechanisms.clear();
  SendCommand("EHLO " + EhloName(), {250}, &Te_SmtpCli::HeloEhloDone);
}

void Te_SmtpCli::HeloEhloDone() {
  fInEhlo = false;
  if (fStatus == 0) {
    fEsmtp = true;
    const bool wanted = TlsMode == smtpTlsWhenOffered || TlsMode == smtpTlsRequired;
    if (!Encrypted() && fStartTlsOffered && wanted && !fTlsRefused) {
      SendCommand(QStringLiteral("STARTTLS"), {220}, &Te_SmtpCli::StartTlsReady);
      return;
    }
    HeloFinish();
    return;
  }
  if (fReplyCode >= 500) {
    // A server without ESMTP: plain HELO (RFC 5321 4.1.4).
    fErrorMessage.clear();
    SendCommand("HELO " + EhloName(), {250}, &Te_SmtpCli::HeloHeloDone);
    return;
  }
  RequestDone();
}

void Te_SmtpCli::HeloHeloDone() {
  if (fStatus == 0)
    HeloFinish();
  else
    RequestDone();
}

void Te_SmtpCli::StartTlsReady() {
  if (fStatus != 0) {
    if (TlsMode == smtpTlsWhenOffered && fReplyCode != 0) {
      fStatus = 0;
      fErrorMessage.clear();
      HeloFinish();
    } else {
      RequestDone();
    }
    return;
  }
  fStartingTls = true;
  fState = smtpWaitingResponse;
  ArmTimer();
  // Whatever came after the go-ahead reply was sent before TLS, by the server
  // or by someone in between: it must not be read as a reply inside TLS.
  fBuffer.clear();
  fSocket->readAll();
  fSocket->startClientEncryption();
}

void Te_SmtpCli::HeloFinish() {
  if (TlsMode == smtpTlsRequired && !Encrypted()) Fail(530, QStringLiteral("530 The server does not offer STARTTLS."));
  RequestDone();
}

void Te_SmtpCli::ReconnectPlain() {
  fTlsRefused = true;
  StartConnection(false);
  fNext = &Te_SmtpCli::ReconnectBannerDone;
}

void Te_SmtpCli::ReconnectBannerDone() {
  if (fStatus != 0) {
    RequestDone();
    return;
  }
  fInEhlo = true;
  SendCommand("EHLO " + EhloName(), {250}, &Te_SmtpCli::HeloEhloDone);
}

void Te_SmtpCli::Ehlo() {
  CheckReady(true);
  StartRequest(smtpEhlo);
  fInEhlo = true;
  fPipelining = false;
  fAuthMechanisms.clear();
  SendCommand("EHLO " + EhloName(), {250}, &Te_SmtpCli::EhloDone);
}

void Te_SmtpCli::EhloDone() {
  fInEhlo = false;
  if (fStatus == 0) fEsmtp = true;
  RequestDone();
}

void Te_SmtpCli::Auth() {
  CheckReady(true);
  StartRequest(smtpAuth);
  if (!fEsmtp) {
    Fail(SmtpStatusLocalError, QStringLiteral("500 ESMTP not supported."));
    RequestDone();
    return;
  }
  if (!IsSmtpAuthAllowed(Encrypted(), fSocket->peerAddress())) {
    Fail(SmtpStatusEncryptionRequired, QStringLiteral("538 Authentication needs an encrypted connection."));
    RequestDone();
    return;
  }
  fAuthUsed = AuthType;
  if (AuthType == smtpAuthAutoSelect) {
    if (fAuthMechanisms.contains(QLatin1String("CRAM-MD5")))
      fAuthUsed = smtpAuthCramMD5;
    else if (fAuthMechanisms.contains(QLatin1String("LOGIN")))
      fAuthUsed = smtpAuthLogin;
    else if (fAuthMechanisms.contains(QLatin1String("PLAIN")))
      fAuthUsed = smtpAuthPlain;
    else
      fAuthUsed = smtpAuthCramMD5;
  }
  AuthStep();
}

void Te_SmtpCli::AuthStep() {
  AddLogSecret(Password);
  switch (fAuthUsed) {
    case smtpAuthNone:
    case smtpAuthAutoSelect:
      Fail(SmtpStatusLocalError, QStringLiteral("500 No Authentication Type Selected."));
      RequestDone();
      return;
    case smtpAuthPlain: {
      // Empty authorization identity: act as the authenticated user (RFC 4616).
      const QByteArray token = '\0' + Username.toUtf8() + '\0' + Password.toUtf8();
      SendCommand("AUTH PLAIN " + Base64Of(token), {235}, &Te_SmtpCli::AuthDone, QStringLiteral("AUTH PLAIN ****"));
      return;
    }
    case smtpAuthLogin:
      SendCommand(QStringLiteral("AUTH LOGIN"), {334}, &Te_SmtpCli::AuthLoginUser);
      return;
    case smtpAuthCramMD5:
      SendCommand(QStringLiteral("AUTH CRAM-MD5"), {334}, &Te_SmtpCli::AuthCramAnswer);
      return;
  }
}

void Te_SmtpCli::AuthLoginUser() {
  if (fStatus != 0) {
    if (AuthType == smtpAuthAutoSelect && fReplyCode == 504) {
      fErrorMessage.clear();
      fAuthUsed = smtpAuthPlain;
      AuthStep();
      return;
    }
    AuthDone();
    return;
  }
  SendCommand(Base64Of(Username.toUtf8()), {334}, &Te_SmtpCli::AuthLoginPassword, QStringLiteral("****"));
}

void Te_SmtpCli::AuthLoginPassword() {
  if (fStatus != 0) {
    AuthDone();
    return;
  }
  SendCommand(Base64Of(Password.toUtf8()), {235}, &Te_SmtpCli::AuthDone, QStringLiteral("****"));
}

void Te_SmtpCli::AuthCramAnswer() {
  if (fStatus != 0) {
    if (AuthType == smtpAuthAutoSelect && fReplyCode == 504) {
      fErrorMessage.clear();
      fAuthUsed = smtpAuthLogin;
      AuthStep();
      return;
    }
    AuthDone();
    return;
  }
  if (fLastResponse.size() <= 4) {
    Fail(SmtpStatusLocalError, "500 Malformed MD5 Challege: " + fLastResponse);
    RequestDone();
    return;
  }
  const QByteArray challenge = QByteArray::fromBase64(fLastResponse.mid(4).trimmed().toLatin1());
  SendCommand(Base64Of(CramMD5Response(Username, Password, challenge)), {235}, &Te_SmtpCli::AuthDone,
              QStringLiteral("****"));
}

void Te_SmtpCli::AuthDone() {
  if (fStatus != 0 && AuthType == smtpAuthAutoSelect)
    fErrorMessage = QStringLiteral("500 Authentication Type could not be determined.");
  RequestDone();
}

void Te_SmtpCli::Vrfy() {
  CheckReady(true);
  StartRequest(smtpVrfy);
  SendCommand("VRFY " + SanitizeHeaderValue(HdrTo), {250}, &Te_SmtpCli::CommandDone);
}

void Te_SmtpCli::MailFrom() {
  CheckReady(true);
  StartRequest(smtpMailFrom);
  SendCommand("MAIL FROM:<" + ExtractSmtpAddress(FromName) + ">", {250}, &Te_SmtpCli::CommandDone);
}

void Te_SmtpCli::RcptTo() {
  CheckReady(true);
  bool any = false;
  for (const QString& r : RcptName) any = any || !r.trimmed().isEmpty();
  if (!any) throw ESmtpException(QStringLiteral("RcptName list is empty"));
  StartRequest(smtpRcptTo);
  fRcptIndex = 0;
  fRcptFirstDone = false;
  fRcptStatus = 0;
  fRcptSent = false;
  RcptNext();
}

// The main recipient is the first line sent; its reply decides the request,
// whatever the replies to further recipients (Cc, Bcc).
void Te_SmtpCli::RcptNext() {
  if (fRcptSent && !fRcptFirstDone) {
    fRcptFirstDone = true;
    fRcptStatus = fStatus;
  }
  while (fRcptIndex < RcptName.size()) {
    const QString line = RcptName[fRcptIndex++].trimmed();
    const QString address = ExtractSmtpAddress(line);
    if (address.isEmpty() || address.compare(SmtpPlaceholderAddress, Qt::CaseInsensitive) == 0) continue;
    fRcptSent = true;
    SendCommand("RCPT TO:<" + address + ">", {250, 251}, &Te_SmtpCli::RcptNext);
    return;
  }
  fStatus = fRcptStatus;
  if (fStatus == 0) fErrorMessage.clear();
  RequestDone();
}

void Te_SmtpCli::Data() {
  CheckReady(true);
  StartRequest(smtpData);
  fDataPayload = BuildPayload();
  SendCommand(QStringLiteral("DATA"), {354}, &Te_SmtpCli::DataReady);
}

void Te_SmtpCli::DataReady() {
  if (fStatus != 0) {
    RequestDone();
    return;
  }
  if (OnDisplay && (!DisplayData || DisplayData()))
    for (const QByteArray& line : fDataPayload.split('\n'))
      if (!line.isEmpty()) Display("> " + QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line));
  Display(QStringLiteral("> ."));
  fDataPayload += ".\r\n";
  if (DeferDataReply && fPipelining && fInChain && fChainRequest == smtpMail) {
    // Mail is done; the reply to the end of data is awaited outside it.
    Send(fDataPayload);
    fDataPayload.clear();
    RequestDone();
    fDataReplyDue = true;
    fPipe = {pipeDataEnd};
    fAccepted = {250};
    fNext = &Te_SmtpCli::PipeReply;
    ArmTimer();
    return;
  }
  fAccepted = {250};
  fNext = &Te_SmtpCli::CommandDone;
  fState = smtpWaitingResponse;
  ArmTimer();
  Send(fDataPayload);
  fDataPayload.clear();
}

void Te_SmtpCli::Quit() {
  CheckReady(false);
  StartRequest(smtpQuit);
  if (!Connected()) {
    RequestDone();
    return;
  }
  SendCommand(QStringLiteral("QUIT"), {221}, &Te_SmtpCli::CommandDone);
}

void Te_SmtpCli::Rset() {
  CheckReady(true);
  StartRequest(smtpRset);
  SendCommand(QStringLiteral("RSET"), {250}, &Te_SmtpCli::CommandDone);
}

void Te_SmtpCli::CommandDone() {
  if (fRequest == smtpQuit && fSocket) {
    fSocket->disconnect(this);
    fSocket->disconnectFromHost();
    if (OnSessionClosed) OnSessionClosed();
  }
  RequestDone();
}

QByteArray Te_SmtpCli::BuildPayload() {
  QString encoding, charset, boundary;
  const QByteArray body = BuildBody(encoding, charset, boundary);
  // Header and body end their lines apart: the header block ends with CR LF.
  QByteArray payload = DotStuffSmtpData(BreakLongSmtpLines(BuildHeaderBlock(encoding, charset, boundary)));
  payload.reserve(payload.size() + body.size() + 5);
  payload += body;
  if (!payload.endsWith("\r\n")) payload += "\r\n";
  return payload;
}

QByteArray Te_SmtpCli::BuildBody(QString& BodyEncoding, QString& Charset, QString& Boundary) {
  const bool singlePart = !OwnHeaders && ContentType != smtpMultiPart;
  const bool withFiles = singlePart && !fEmailFiles.isEmpty();
  QStringList lines = MailMessage;
  if (OnGetData) {
    try {
      for (int n = 1;; ++n) {
        QString line;
        bool more = true;
        OnGetData(n, line, std::numeric_limits<int>::max(), more);
        if (!more) break;
        lines << line;
      }
    } catch (const std::exception& e) {
      Display("Body ended by an error: " + ExceptionMessage(e));
    }
  }
  if (!singlePart) return lines.isEmpty() && !MailData.isEmpty() ? fBodyEncoder->RawData(MailData) : fBodyEncoder->Raw(lines);
  if (!withFiles) return fBodyEncoder->Text(lines, CharSet, Charset, BodyEncoding);

  // The text goes out in the charset asked for (UTF-8 when that cannot carry
  // it), as 7bit when it is short-lined ASCII, else quoted-printable.
  QString text;
  for (const QString& l : lines) text += l + "\r\n";
  text = ToCrLfLineBreaks(text);
  QByteArray bytes = EncodeText(text, CharSet, Charset);
  BodyEncoding = QStringLiteral("7bit");
  if (HasEightBitData(bytes) || HasLongLine(bytes, MaxSmtpLineLength)) {
    bytes = EncodeQuotedPrintable(bytes);
    BodyEncoding = QStringLiteral("quoted-printable");
  }

  Boundary = "= Multipart Boundary " + GetClock().Now().toString(QStringLiteral("MMddyyHHmm"));
  const QString type = ContentType == smtpHtml ? QStringLiteral("text/html") : QStringLiteral("text/plain");
  QByteArray out = "This is a multipart MIME message.\r\n\r\n--" + Boundary.toLatin1() + "\r\nContent-Type: " +
                   type.toLatin1() + "; charset=\"" + Charset.toLatin1() + "\"\r\nContent-Transfer-Encoding: " +
                   BodyEncoding.toLatin1() + "\r\n\r\n" + bytes;
  for (const QString& path : fEmailFiles) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw ESmtpException("File not found '" + path + "'");
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) throw ESmtpException("Cannot read '" + path + "'");
    const QString name = QFileInfo(path).fileName();
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString fileType = QStringLiteral("application/octet-stream");
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) fileType = QStringLiteral("text/html");
    if (suffix == QLatin1String("gif")) fileType = QStringLiteral("image/gif");
    if (suffix == QLatin1String("bmp")) fileType = QStringLiteral("image/bmp");
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) fileType = QStringLiteral("image/jpeg");
    if (suffix == QLatin1String("txt")) fileType = QStringLiteral("text/plain");
    const QByteArray word = "\"" + EncodeParameterWord(name, CharSet).toLatin1() + "\"";
    out += "\r\n--" + Boundary.toLatin1() + "\r\nContent-Type: " + fileType.toLatin1() + ";\r\n\tname=" + word +
           "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n\tfilename=" + word +
           "\r\n\r\n" + EncodeBase64Lines(data, 72);
  }
  out += "\r\n--" + Boundary.toLatin1() + "--\r\n";
  return DotStuffSmtpData(BreakLongSmtpLines(out));
}

QByteArray Te_SmtpCli::BuildHeaderBlock(const QString& BodyEncoding, const QString& Charset, const QString& Boundary) {
  fHeaderLines.clear();
  if (OwnHeaders) return {};
  // Lines that follow from their inputs alone are made once per input (the
  // charset is part of every key); only Date and Message-ID change per message.
  const auto memo = [this](QChar Kind, const QString& Input, auto Make) -> const QStringList& {
    const QString key = Kind + CharSet + QChar(0x1F) + Input;
    auto it = fHeaderMemo.constFind(key);
    if (it == fHeaderMemo.cend()) {
      if (fHeaderMemo.size() >= 512) fHeaderMemo.clear();
      it = fHeaderMemo.insert(key, Make());
    }
    return *it;
  };
  const auto addressList = [this](const QString& Name, const QString& Value) {
    QStringList items;
    for (const QString& item : SplitAddressList(SanitizeHeaderValue(Value))) items << EncodeAddressForHeader(item, CharSet);
    return items.isEmpty() ? QStringList() : QStringList{Name + ": " + items.join(QStringLiteral(",\r\n\t"))};
  };
  const auto address = [this](const QString& Name, const QString& Value) {
    return QStringList{Name + EncodeAddressForHeader(Value, CharSet)};
  };
  QStringList h;
  if (!HdrReplyTo.trimmed().isEmpty())
    h << memo(u'R', HdrReplyTo, [&] { return addressList(QStringLiteral("Reply-To"), HdrReplyTo); });
  if (!HdrReturnPath.trimmed().isEmpty()) h << "Return-Path: " + SanitizeHeaderValue(HdrReturnPath).trimmed();
  if (!HdrFrom.isEmpty()) h << memo(u'F', HdrFrom, [&] { return address(QStringLiteral("From: "), HdrFrom); });
  if (!HdrTo.isEmpty()) h << memo(u'T', HdrTo, [&] { return addressList(QStringLiteral("To"), HdrTo); });
  if (!HdrCc.isEmpty()) h << memo(u'C', HdrCc, [&] { return addressList(QStringLiteral("Cc"), HdrCc); });
  h << memo(u'S', HdrSubject, [&] {
    const QString subject = SanitizeHeaderValue(HdrSubject);
    bool unfoldable = false;
    for (const QString& word : subject.split(QLatin1Char(' '))) unfoldable = unfoldable || word.size() > 900;
    return QStringList{FoldHeaderLine("Subject: " + EncodeHeaderWord(subject, CharSet, unfoldable))};
  });
  if (!HdrSender.trimmed().isEmpty())
    h << memo(u's', HdrSender, [&] { return address(QStringLiteral("Sender: "), HdrSender); });
  else if (!HdrFrom.trimmed().isEmpty())
    h << memo(u's', HdrFrom, [&] { return address(QStringLiteral("Sender: "), HdrFrom); });
  h << QStringLiteral("Mime-Version: 1.0");
  // The date has whole seconds: its text is made once a second. The system
  // clock's second is read without the local time zone, which costs the
  // system a look at its zone file on every reading.
  const bool systemClock = dynamic_cast<const TSystemClock*>(&GetClock()) != nullptr;
  const qint64 second = systemClock ? QDateTime::currentSecsSinceEpoch() : GetClock().Now().toSecsSinceEpoch();
  if (fDateLine.isEmpty() || second != fDateSecond) {
    const QDateTime now = systemClock ? QDateTime::fromSecsSinceEpoch(second, Qt::UTC) : GetClock().Now().toUTC();
    fDateLine = "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, d MMM yyyy hh:mm:ss")) + " GMT";
    fDateSecond = second;
  }
  h << fDateLine;

  // Exactly one Message-ID: ours unless the MIME header block or the extra
  // header line already carries one.
  const QStringList extra = memo(u'E', ExtraHeader, [&] { return ExtraHeaderLines(ExtraHeader); });
  const bool multipart = ContentType == smtpMultiPart;
  const bool hasId = (multipart && MultiPartHeader.contains(QLatin1String("Message-ID:"), Qt::CaseInsensitive)) ||
                     std::any_of(extra.begin(), extra.end(), [](const QString& Line) {
                       return Line.startsWith(QLatin1String("Message-ID:"), Qt::CaseInsensitive);
                     });
  if (!hasId) {
    // 12 letters, "$", 14 numbers from 0 to 12, "$", the user and the EHLO name.
    char id[48];
    int n = 0;
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < 12; ++i) id[n++] = static_cast<char>('a' + random->bounded(26));
    id[n++] = '$';
    for (int i = 0; i < 14; ++i) {
      const int v = random->bounded(13);
      if (v >= 10) id[n++] = '1';
      id[n++] = static_cast<char>('0' + v % 10);
    }
    id[n++] = '$';
    const QString user = qEnvironmentVariable("USER");
    const QStringList& tail = memo(u'I', SignOn + QChar(0x1F) + user, [&] {
      return QStringList{AtomText(user, "Unknown") + "@" + AtomText(EhloName(), "localhost") + ">"};
    });
    h << "Message-ID: <" + QLatin1String(id, n) + tail.first();
  }
  if (RRR) h << memo(u'D', HdrFrom, [&] { return address(QStringLiteral("Disposition-Notification-To:"), HdrFrom); });

  if (multipart) {
    h << memo(u'M', MultiPartHeader, [&] {
      QStringList lines;
      for (const QString& line : MultiPartHeader.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!line.isEmpty()) lines << SanitizeHeaderValue(line);
      return lines;
    });
  } else if (!Boundary.isEmpty()) {
    h << "Content-Type: multipart/mixed;\r\n\tboundary=\"" + Boundary + "\"";
  } else {
    const QString type = ContentType == smtpHtml ? QStringLiteral("text/html") : QStringLiteral("text/plain");
    h << memo(u'c', type + QChar(0x1F) + Charset + QChar(0x1F) + BodyEncoding, [&] {
      return QStringList{"Content-Type: " + type + "; charset=\"" + Charset + "\"",
                         "Content-Transfer-Encoding: " + BodyEncoding};
    });
  }
  if (HdrPriority != smtpPriorityNone) {
    const int p = static_cast<int>(HdrPriority);
    h << "X-Priority: " + QString::number(p);
    h << QString(p <= 2 ? "Priority: urgent" : p == 3 ? "Priority: Normal" : "Priority: non-urgent");
  }
  h << extra;
  h << memo(u'X', XMailer, [&] {
    QStringList lines;
    if (!XMailer.isEmpty()) lines << "X-Mailer: " + SanitizeHeaderValue(XMailer);
    if (XMailer.contains(QLatin1String("OUTLOOK"), Qt::CaseInsensitive))
      lines << QStringLiteral("X-MimeOLE: Produced By Microsoft MimeOLE V6.00.2800.1409");
    return lines;
  });
  if (OnProcessHeader) OnProcessHeader(h);
  QByteArray out;
  out.reserve(1024);
  for (QString& line : h) {
    if (OnHeaderLine) OnHeaderLine(line);
    out += line.toUtf8();
    out += "\r\n";
  }
  fHeaderLines = std::move(h);
  return out + "\r\n";
}
