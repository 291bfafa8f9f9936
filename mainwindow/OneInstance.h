#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running copy per user: the first copy listens on a local socket of
// the user's own, a second start hands its arguments to it and ends. The
// socket lies in a folder only the user can enter, and both sides accept a
// peer only when it runs as the same user.
class TOneInstance : public QObject {
  Q_OBJECT
public:
  explicit TOneInstance(QObject* Owner = nullptr);
  ~TOneInstance() override;

  // The socket's path: "QvtDesk.socket" in $XDG_RUNTIME_DIR when that is the
  // user's own private folder, else in the user's private temporary folder.
  static QString ServerPath();

  // Hands Params to a running copy; true when it took them. Waits at most
  // TimeoutMs for each step.
  static bool HandOver(const QStringList& Params, int TimeoutMs = 5000);
  // Starts listening; false when another copy already listens.
  bool Listen();
  bool Listening() const;

  // The arguments of a hand-over: at most this many, each at most this long.
  static constexpr int kMaxParams = 16;
  static constexpr int kMaxParamBytes = 32768;

signals:
  // A second start's arguments.
  void InstanceStarted(const QStringList& Params);

private:
  void NewConnection();
  void ReadHandOver(QLocalSocket* Socket);

  QLocalServer* fServer;
};

// IgnoreInstance: "/NEW" is among the first four arguments (Args[0] is the
// program), so this start runs as a further copy.
bool OneInstanceCheckInstances(const QStringList& Args);

// The wire form of a hand-over: "QVT1", the count, then each argument's
// UTF-8 length and bytes (32-bit little-endian numbers). Decode is false for
// anything malformed or beyond the limits above, and for a partial message
// (Complete tells the two apart).
QByteArray EncodeHandOver(const QStringList& Params);
bool DecodeHandOver(const QByteArray& Data, QStringList& Params, bool& Complete);

// Whether the peer of a connected local socket runs as this process's user.
bool PeerIsOwnUser(qintptr SocketDescriptor);
