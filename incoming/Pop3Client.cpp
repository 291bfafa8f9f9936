#include "incoming/Pop3Client.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/LogSecrets.h"
#include "sending/SmtpCli.h"

namespace {

constexpr qsizetype kMaxLineLength = 64 * 1024;
const QString kClosedText = QStringLiteral("Connection Closed Gracefully.");

QString ProtocolName(QSsl::SslProtocol P) {
  switch (P) {
    case QSsl::TlsV1_2: return QStringLiteral("TLS 1.2");
    case QSsl::TlsV1_3: return QStringLiteral("TLS 1.3");
    default: return QStringLiteral("TLS (%1)").arg(int(P));
  }
}

}  // namespace

TPop3Client::TPop3Client() = default;

TPop3Client::~TPop3Client() { Abort(); }

void TPop3Client::Log(const QString& Tag, const QString& Text) const {
  if (fLog)
    fLog(Tag, Text);
  else
    AddToDebugLog(Tag, Text);
}

bool TPop3Client::Connected() const { return fSocket && fSocket->state() == QAbstractSocket::ConnectedState; }

bool TPop3Client::IsEncrypted() const { return fSocket && fSocket->isEncrypted(); }

QString TPop3Client::SessionProtocolName() const {
  return IsEncrypted() ? ProtocolName(fSocket->sessionProtocol()) : QString();
}

QString TPop3Client::ConnectionError() const {
  if (fClosed || fSocketError.isEmpty()) return kClosedText;
  return fSocketError;
}

void TPop3Client::Pull() {
  if (fSocket && fSocket->bytesAvailable() > 0) fBuffer += fSocket->readAll();
}

void TPop3Client::WaitUntil(const std::function<bool()>& Done) {
  if (!fSocket) throw EError(QStringLiteral("Not connected to the POP server."));
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    Pull();
    if (Done()) return;
    if (fSocket->state() == QAbstractSocket::UnconnectedState) throw EError(ConnectionError());
    const qint64 left = fTimeOutMS - elapsed.elapsed();
    if (left <= 0) {
      fSocket->abort();
      throw EError(QStringLiteral("Read timed out."));
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(fSocket.get(), &QSslSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(fSocket.get(), &QSslSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(fSocket.get(), &QSslSocket::encrypted, &loop, &QEventLoop::quit);
    QObject::connect(fSocket.get(), &QSslSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(fSocket.get(), &QSslSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(fSocket.get(), &QSslSocket::stateChanged, &loop, &QEventLoop::quit);
    timer.start(int(left));
    loop.exec();
  }
}

QByteArray TPop3Client::ReadLine() {
  qsizetype eol = -1;
  WaitUntil([&] {
    eol = fBuffer.indexOf('\n');
    if (eol < 0 && fBuffer.size() > kMaxLineLength)
      throw EError(QStringLiteral("The POP server sent an over-long line."));
    return eol >= 0;
  });
  QByteArray line = fBuffer.left(eol);
  fBuffer.remove(0, eol + 1);
  if (line.endsWith('\r')) line.chop(1);
  return line;
}

void TPop3Client::Send(const QByteArray& Command) {
  if (!Connected()) throw EError(ConnectionError());
  // A line break in a setting would smuggle in a command of its own.
  if (Command.contains('\r') || Command.contains('\n') || Command.contains('\0'))
    throw EError(QStringLiteral("A POP command may not hold line breaks."));
  // The password never reaches the log.
  Log(QStringLiteral("POP"), Command.startsWith("PASS ") ? QStringLiteral("SENT:PASS *~*~*~*")
                                                         : QStringLiteral("SENT:") + QString::fromUtf8(Command));
  fSocket->write(Command + "\r\n");
}

QByteArray TPop3Client::ReadReply(const QByteArray& Command) {
  const QByteArray line = ReadLine();
  Log(QStringLiteral("POP"), QStringLiteral("RECV:") + QString::fromUtf8(line));
  if (line.startsWith("+OK")) return line.mid(3).trimmed();
  if (line.startsWith("-ERR")) throw EError(QString::fromUtf8(line));
  throw EError(QStringLiteral("Unexpected reply of the POP server to %1: %2")
                   .arg(QString::fromUtf8(Command.left(Command.indexOf(' ') < 0 ? Command.size() : Command.indexOf(' '))),
                        QString::fromUtf8(line.left(200))));
}

QByteArray TPop3Client::Command(const QByteArray& Command) {
  Send(Command);
  return ReadReply(Command);
}

QByteArray TPop3Client::ReadMultiLine(qint64 Limit) {
  // The answer ends at a line that holds only "."; lines of any length are
  // taken, the whole answer is bounded by Limit.
  qsizetype end = -1;       // start of the final "." line
  qsizetype after = -1;     // first byte after it
  qsizetype scanned = 0;
  WaitUntil([&] {
    const qsizetype limit = std::min<qsizetype>(fBuffer.size(), Limit + 3);
    for (qsizetype at = std::max<qsizetype>(0, scanned - 3); at < limit; ++at) {
      if (fBuffer[at] != '.' || (at > 0 && fBuffer[at - 1] != '\n')) continue;
      if (at + 1 < fBuffer.size() && fBuffer[at + 1] == '\n') {
        end = at;
        after = at + 2;
      } else if (at + 2 < fBuffer.size() && fBuffer[at + 1] == '\r' && fBuffer[at + 2] == '\n') {
        end = at;
        after = at + 3;
      }
      if (end >= 0) return true;
    }
    scanned = limit;
    if (fBuffer.size() > Limit + 3) TooLarge(Limit);
    return false;
  });
  QByteArray data;
  data.reserve(end + 16);
  qsizetype pos = 0;
  while (pos < end) {
    qsizetype eol = fBuffer.indexOf('\n', pos);
    if (eol < 0 || eol >= end) eol = end - 1;
    qsizetype lineEnd = eol;
    if (lineEnd > pos && fBuffer[lineEnd - 1] == '\r') --lineEnd;
    const qsizetype from = fBuffer[pos] == '.' ? pos + 1 : pos;  // dot-stuffing undone
    data.append(fBuffer.constData() + from, lineEnd - from);
    data += "\r\n";
    pos = eol + 1;
  }
  fBuffer.remove(0, after);
  if (data.size() > Limit) TooLarge(Limit);
  Log(QStringLiteral("POP"), QStringLiteral("RECV:%1 bytes").arg(data.size()));
  return data;
}

void TPop3Client::TooLarge(qint64 Limit) {
  Abort();
  throw EError(QStringLiteral("The message is larger than %1 bytes.").arg(Limit));
}

QString PlainLoginRefusal(const QString& Host) {
  return QStringLiteral("The password for the POP server %1 would travel in plain text, so the program does not log "
                        "in. Set the account's security to SSL/TLS (port 995) or to STARTTLS in the account's "
                        "settings.")
      .arg(Host.trimmed());
}

void TPop3Client::Connect(const TPopSettings& Settings) {
  const QString tag = QStringLiteral("Pop_Connect");
  if (Connected()) {
    Log(tag, QStringLiteral("Disconnect"));
    Disconnect();
  }
  Abort();
  fSocket = std::make_unique<QSslSocket>();
  fBuffer.clear();
  fSocketError.clear();
  fClosed = false;
  QObject::connect(fSocket.get(), &QSslSocket::errorOccurred, [this](QAbstractSocket::SocketError Error) {
    if (Error == QAbstractSocket::RemoteHostClosedError) fClosed = true;
    QString text = fSocket->errorString();
    const QList<QSslError> tlsErrors = fSocket->sslHandshakeErrors();
    for (const QSslError& e : tlsErrors) text += QStringLiteral("; ") + e.errorString();
    fSocketError = text;
  });

  const bool useTls = Settings.SSLMethod >= 1;
  const bool implicitTls = useTls && Settings.Port == fImplicitTlsPort;
  // The password goes in plain text only to a server on this computer.
  const QHostAddress literal(Settings.Host.trimmed());
  if (!useTls && !literal.isNull() && !IsSmtpAuthAllowed(false, literal)) throw EError(PlainLoginRefusal(Settings.Host));
  if (useTls) {
    Log(tag, QStringLiteral("Enabling SSL: ") + SSLMethodName(Settings.SSLMethod));
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Whatever version the setting names, nothing older than TLS 1.2 is spoken.
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!fExtraCa.isEmpty()) config.addCaCertificates(fExtraCa);
    fSocket->setSslConfiguration(config);
    fSocket->setPeerVerifyName(Settings.Host);
  }
  Log(tag, QStringLiteral("Connecting to Pop Server: %1 (%2, %3 Sec)")
               .arg(Settings.Host, Settings.Username)
               .arg(fTimeOutMS / 1000));
  if (implicitTls)
    fSocket->connectToHostEncrypted(Settings.Host, quint16(Settings.Port));
  else
    fSocket->connectToHost(Settings.Host, quint16(Settings.Port));
  try {
    WaitUntil([&] { return Connected() && (!implicitTls || fSocket->isEncrypted()); });
    Log(QStringLiteral("POP"), QStringLiteral("Connected"));
    ReadReply("greeting");
    if (useTls && !implicitTls) {
      try {
        Command("STLS");
      } catch (const EError& e) {
        throw EError(QStringLiteral("The POP server does not offer TLS: ") + e.MessageText());
      }
      // Whatever came after the go-ahead reply was sent before TLS, by the
      // server or by someone in between: it must not be read as a reply inside TLS.
      fBuffer.clear();
      fSocket->readAll();
      fSocket->startClientEncryption();
      WaitUntil([&] { return fSocket->isEncrypted(); });
    }
    if (useTls && !fSocket->isEncrypted()) throw EError(QStringLiteral("TLS could not be started."));
    if (!fSocket->isEncrypted() && !IsSmtpAuthAllowed(false, fSocket->peerAddress()))
      throw EError(PlainLoginRefusal(Settings.Host));
    Command("USER " + Settings.Username.toUtf8());
    AddLogSecret(Settings.Password);
    Command("PASS " + Settings.Password.toUtf8());
  } catch (...) {
    Abort();
    throw;
  }
}

void TPop3Client::Stat(int& Count, qint64& Size) {
  const QList<QByteArray> fields = Command("STAT").split(' ');
  bool countOk = false, sizeOk = false;
  Count = fields.value(0).toInt(&countOk);
  Size = fields.value(1).toLongLong(&sizeOk);
  if (!countOk || !sizeOk || Count < 0 || Size < 0) throw EError(QStringLiteral("Unreadable reply to STAT."));
}

qint64 TPop3Client::ListSize(int Number) {
  const QList<QByteArray> fields = Command("LIST " + QByteArray::number(Number)).split(' ');
  bool ok = false;
  const qint64 size = fields.value(1).toLongLong(&ok);
  if (!ok || size < 0) throw EError(QStringLiteral("Unreadable reply to LIST."));
  return size;
}

QMap<int, qint64> TPop3Client::List() {
  Command("LIST");
  QMap<int, qint64> sizes;
  for (const QByteArray& line : ReadMultiLine(kMaxLineLength * 64).split('\n')) {
    const QList<QByteArray> fields = line.trimmed().split(' ');
    bool numberOk = false, sizeOk = false;
    const int number = fields.value(0).toInt(&numberOk);
    const qint64 size = fields.value(1).toLongLong(&sizeOk);
    if (numberOk && sizeOk) sizes.insert(number, size);
  }
  return sizes;
}

bool TPop3Client::Uidl(QMap<int, QByteArray>& IDs) {
  IDs.clear();
  Send("UIDL");
  const QByteArray line = ReadLine();
  Log(QStringLiteral("POP"), QStringLiteral("RECV:") + QString::fromUtf8(line));
  if (line.startsWith("-ERR")) return false;
  if (!line.startsWith("+OK")) throw EError(QStringLiteral("Unexpected reply of the POP server to UIDL: %1").arg(QString::fromUtf8(line.left(200))));
  for (const QByteArray& entry : ReadMultiLine(kMaxLineLength * 64).split('\n')) {
    const QList<QByteArray> fields = entry.trimmed().split(' ');
    bool numberOk = false;
    const int number = fields.value(0).toInt(&numberOk);
    // RFC 1939: 1 to 70 printable characters.
    const QByteArray id = fields.value(1);
    if (numberOk && number > 0 && !id.isEmpty() && id.size() <= 70) IDs.insert(number, id);
  }
  return true;
}

QByteArray TPop3Client::Retrieve(int Number) {
  Command("RETR " + QByteArray::number(Number));
  return ReadMultiLine(fMaxMessageSize);
}

void TPop3Client::Delete(int Number) { Command("DELE " + QByteArray::number(Number)); }

void TPop3Client::Quit() {
  Command("QUIT");
  Log(QStringLiteral("POP"), QStringLiteral("Disconnected"));
  fSocket->disconnectFromHost();
  Abort();
}

void TPop3Client::Disconnect() {
  try {
    if (Connected()) Quit();
  } catch (const std::exception&) {
  }
  Abort();
}

void TPop3Client::Cancel() {
  if (fSocket) fSocket->abort();
}

void TPop3Client::Abort() {
  if (!fSocket) return;
  fSocket->disconnect();
  fSocket->abort();
  fSocket.reset();
  fBuffer.clear();
}

void Pop_Connect(TPop3Client& Client, const TPopSettings& Settings, int TimeOutMS) {
  Client.SetTimeOut(TimeOutMS);
  Client.Connect(Settings);
}

void Pop_Disconnect(TPop3Client& Client) { Client.Disconnect(); }
