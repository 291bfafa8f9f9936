/*
 * Lets a second start pass its arguments to the copy already running, over a local socket. The
 * sender connects, writes one encoded message and waits for a single answer byte. The receiver
 * collects the bytes of each connection until the decoder calls the message whole, answers, and
 * then emits the arguments. Both ends check the user ID of the other before any argument is
 * exchanged. Encoder and decoder share the same limits, so they must be changed together.
 */
#include "mainwindow/OneInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/AsciiCase.h"
#include "foundation/DebugLogHook.h"
#include "platform/SpecialFolders.h"

namespace {

const QByteArray kMagic = QByteArrayLiteral("QVT1");
const char kAccepted = 'A';
constexpr int kConnectionTimeoutMs = 10000;
// The bytes received so far are kept as a property on the socket itself, so each connection has
// its own buffer and it goes away with the socket.
const char* const kBufferProperty = "qvtHandOver";

void AppendNumber(QByteArray& Out, quint32 N) {
  char b[4];
  qToLittleEndian(N, b);
  Out.append(b, 4);
}

// Moves At forward only on success. Fewer than 4 bytes left means that more may still arrive.
bool ReadNumber(const QByteArray& In, qsizetype& At, quint32& N) {
  if (In.size() - At < 4) return false;
  N = qFromLittleEndian<quint32>(In.constData() + At);
  At += 4;
  return true;
}

// The folder must exist, belong to this user and grant nothing to group or others: mode 0700
// passes, 0750 fails because 0750 & 077 is 050.
bool IsPrivateFolder(const QByteArray& Path) {
  struct stat st;
  return !Path.isEmpty() && stat(Path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}

}  // namespace

// For the single argument "a" the message is 13 bytes: 4 of magic, 4 for the count 1, 4 for the
// length 1, and the letter. Arguments beyond the limit are dropped, and the length limit counts
// UTF-8 bytes, not characters.
QByteArray EncodeHandOver(const QStringList& Params) {
  QByteArray out = kMagic;
  const qsizetype count = std::min<qsizetype>(Params.size(), TOneInstance::kMaxParams);
  AppendNumber(out, quint32(count));
  for (qsizetype i = 0; i < count; ++i) {
    const QByteArray utf8 = Params[i].toUtf8().left(TOneInstance::kMaxParamBytes);
    AppendNumber(out, quint32(utf8.size()));
    out.append(utf8);
  }
  return out;
}

bool DecodeHandOver(const QByteArray& Data, QStringList& Params, bool& Complete) {
  Params.clear();
  Complete = false;
  // A short beginning such as "QV" passes this test and fails the next one. A wrong magic also
  // leaves Complete false, so ReadHandOver tests the magic again itself.
  if (!kMagic.startsWith(Data.left(kMagic.size()))) return false;
  if (Data.size() < kMagic.size()) return false;
  qsizetype at = kMagic.size();
  quint32 count = 0;
  if (!ReadNumber(Data, at, count)) return false;
  // An excessive count can't be mended by more data, so Complete is set to tell the caller to stop
  // waiting.
  if (count > quint32(TOneInstance::kMaxParams)) {
    Complete = true;
    return false;
  }
  for (quint32 i = 0; i < count; ++i) {
    quint32 len = 0;
    if (!ReadNumber(Data, at, len)) return false;
    if (len > quint32(TOneInstance::kMaxParamBytes)) {
      Complete = true;
      return false;
    }
    // The subtraction can't overflow, whereas adding len to at would have to be guarded.
    if (Data.size() - at < qsizetype(len)) return false;
    Params.append(QString::fromUtf8(Data.constData() + at, len));
    at += len;
  }
  Complete = true;
  // Bytes after the last argument make the message malformed, not partial.
  return at == Data.size();
}

bool PeerIsOwnUser(qintptr SocketDescriptor) {
  struct ucred cred;
  socklen_t len = sizeof(cred);
  // The kernel reports these credentials, so the peer can't choose them in its message. A failed
  // call counts as a foreign user.
  if (getsockopt(int(SocketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
    return false;
  return cred.uid == getuid();
}

bool OneInstanceCheckInstances(const QStringList& Args) {
  // Indexes 1 to 4 are looked at, in any letter case, so "/new" counts too.
  for (qsizetype i = 1; i < std::min<qsizetype>(Args.size(), 5); ++i)
    if (AsciiUpper(Args[i]) == QLatin1String("/NEW")) return true;
  return false;
}

// The socket lies in a private folder, so it takes no access options of its
// own: with them the server would be bound elsewhere and renamed into place,
// replacing the socket of a copy that is already listening.
TOneInstance::TOneInstance(QObject* Owner) : QObject(Owner), fServer(new QLocalServer(this)) {
  connect(fServer, &QLocalServer::newConnection, this, &TOneInstance::NewConnection);
}

TOneInstance::~TOneInstance() = default;

QString TOneInstance::ServerPath() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const QString folder = IsPrivateFolder(runtime) ? QString::fromLocal8Bit(runtime) : GetUserTempFolder();
  return QDir(folder).filePath(QStringLiteral("QvtDesk.socket"));
}

bool TOneInstance::HandOver(const QStringList& Params, int TimeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(ServerPath());
  if (!socket.waitForConnected(TimeoutMs)) return false;
  if (!PeerIsOwnUser(socket.socketDescriptor())) {
    AddToDebugLog(QStringLiteral("OneInstance"), QStringLiteral("The running copy belongs to another user"));
    return false;
  }
  socket.write(EncodeHandOver(Params));
  if (!socket.waitForBytesWritten(TimeoutMs)) return false;
  // The timeout applies to each wait, so the whole hand-over may take longer than TimeoutMs.
  while (socket.bytesAvailable() < 1)
    if (!socket.waitForReadyRead(TimeoutMs)) return false;
  char answer = 0;
  return socket.read(&answer, 1) == 1 && answer == kAccepted;
}

bool TOneInstance::Listen() {
  const QString path = ServerPath();
  if (fServer->listen(path)) return true;
  // Only an address in use can mean another copy or a leftover file; other errors end the attempt.
  if (fServer->serverError() != QAbstractSocket::AddressInUseError) {
    AddToDebugLog(QStringLiteral("OneInstance"), QStringLiteral("Cannot listen: ") + fServer->errorString());
    return false;
  }
  QLocalSocket probe;
  // The file may be removed only after nobody has answered, otherwise a running copy would lose
  // its socket.
  probe.connectToServer(path);
  if (probe.waitForConnected(1000)) return false;  // another copy answers
  // A socket file left by a copy that ended without removing it.
  QLocalServer::removeServer(path);
  return fServer->listen(path);
}

bool TOneInstance::Listening() const { return fServer->isListening(); }

void TOneInstance::NewConnection() {
  while (QLocalSocket* socket = fServer->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsOwnUser(socket->socketDescriptor())) {
      AddToDebugLog(QStringLiteral("OneInstance"), QStringLiteral("Refused a hand-over from another user"));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Ends a connection that never completes its message. The socket is the timer's context, so
    // the timer does nothing once the socket is deleted.
    QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadHandOver(socket); });
    // Bytes that came before the connection to readyRead would otherwise wait for the next signal.
    if (socket->bytesAvailable() > 0) ReadHandOver(socket);
  }
}

void TOneInstance::ReadHandOver(QLocalSocket* Socket) {
  QByteArray data = Socket->property(kBufferProperty).toByteArray() + Socket->readAll();
  // The largest valid message: 8 + 16 * (4 + 32768) = 524360 bytes. A partial message beyond that
  // is refused.
  constexpr qsizetype kMaxMessage = 8 + kMaxParams * (4 + kMaxParamBytes);
  QStringList params;
  bool complete = false;
  const bool ok = DecodeHandOver(data, params, complete);
  if (!ok && (complete || data.size() > kMaxMessage || !kMagic.startsWith(data.left(kMagic.size())))) {
    AddToDebugLog(QStringLiteral("OneInstance"), QStringLiteral("Refused a malformed hand-over"));
    Socket->abort();
    return;
  }
  if (!ok) {
    Socket->setProperty(kBufferProperty, data);
    return;
  }
  Socket->setProperty(kBufferProperty, QVariant());
  // Later bytes must not start a second decoding, so the signal is cut before the answer goes out.
  disconnect(Socket, &QLocalSocket::readyRead, this, nullptr);
  Socket->write(&kAccepted, 1);
  Socket->flush();
  Socket->disconnectFromServer();
  // Comes last, so the second start has its answer before the receivers of the signal do their
  // work.
  emit InstanceStarted(params);
}
