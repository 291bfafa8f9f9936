#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QString>

#include <functional>
#include <memory>

#include "foundation/ServerSettings.h"

class QSslSocket;

// Receives the protocol log: the tag of the step and its text. A "PASS"
// command is always passed masked.
using TPop3LogHook = std::function<void(const QString& Tag, const QString& Text)>;

// A POP3 client on one connection. Every call waits for its answer while
// pumping the event loop, so windows stay responsive, and gives up after
// the time-out. Failures raise EError with the server's reply or the
// connection's error; a connection the server closed reads "Connection
// Closed Gracefully.".
//
// TLS (SSLMethod above 0) is at least version 1.2 whatever the method asks
// for, the server certificate is verified against the trusted roots and the
// host name, and the user name and password are only sent once TLS is up.
class TPop3Client {
public:
  TPop3Client();
  ~TPop3Client();
  TPop3Client(const TPop3Client&) = delete;
  TPop3Client& operator=(const TPop3Client&) = delete;

  // Time-out of the connection and of each answer, in milliseconds.
  void SetTimeOut(int MS) { fTimeOutMS = MS; }
  // The port on which TLS starts at once instead of by STLS (995).
  void SetImplicitTlsPort(int Port) { fImplicitTlsPort = Port; }
  // Roots trusted besides the system's.
  void SetExtraCaCertificates(const QList<QSslCertificate>& Certificates) { fExtraCa = Certificates; }
  // Largest message Retrieve accepts, in bytes.
  void SetMaxMessageSize(qint64 Bytes) { fMaxMessageSize = Bytes; }
  // Receiver of the protocol log (default: the debug log).
  void SetLogHook(TPop3LogHook Hook) { fLog = std::move(Hook); }

  // Connects (closing an earlier connection first), starts TLS as the
  // settings ask and logs in with USER and PASS. Without TLS only a server
  // on a loopback address gets the password: any other raises EError with
  // PlainLoginRefusal (an address written as such before connecting).
  void Connect(const TPopSettings& Settings);
  bool Connected() const;
  bool IsEncrypted() const;
  // The TLS version in use ('' without TLS).
  QString SessionProtocolName() const;

  // Message count and mailbox size in bytes.
  void Stat(int& Count, qint64& Size);
  // The size of message Number in bytes.
  qint64 ListSize(int Number);
  // Every message number with its size.
  QMap<int, qint64> List();
  // The unique ID of every message by number (UIDL). False, with IDs
  // left empty, when the server does not offer the command.
  bool Uidl(QMap<int, QByteArray>& IDs);
  // The whole message, line breaks as CR LF, dot-stuffing undone.
  QByteArray Retrieve(int Number);
  // Marks the message for deletion when the session ends with QUIT.
  void Delete(int Number);
  // Ends the session with QUIT (carrying out the deletions) and closes.
  void Quit();
  // QUIT when connected, then closes; never raises.
  void Disconnect();
  // Closes at once without QUIT: marked deletions are dropped.
  void Abort();
  // Drops the connection at once, also from inside a wait (a progress
  // window's cancel): the waiting call then fails with the connection's error.
  void Cancel();

private:
  void Log(const QString& Tag, const QString& Text) const;
  void WaitUntil(const std::function<bool()>& Done);
  void Pull();
  QByteArray ReadLine();
  void Send(const QByteArray& Command);
  // Sends a command and gives the text after "+OK".
  QByteArray Command(const QByteArray& Command);
  QByteArray ReadReply(const QByteArray& Command);
  QByteArray ReadMultiLine(qint64 Limit);
  // Drops the connection (the rest of the answer is unwanted) and raises.
  [[noreturn]] void TooLarge(qint64 Limit);
  QString ConnectionError() const;

  std::unique_ptr<QSslSocket> fSocket;
  QByteArray fBuffer;        // received, not yet consumed
  QString fSocketError;      // the last error the socket reported
  bool fClosed = false;      // the peer closed the connection
  int fTimeOutMS = 30000;
  int fImplicitTlsPort = 995;
  qint64 fMaxMessageSize = qint64(256) << 20;
  QList<QSslCertificate> fExtraCa;
  TPop3LogHook fLog;
};

// Connects and logs in with the account's time-out (milliseconds); raises on failure.
void Pop_Connect(TPop3Client& Client, const TPopSettings& Settings, int TimeOutMS);
// Disconnects when connected; errors are swallowed.
void Pop_Disconnect(TPop3Client& Client);
// The refusal of a login that would send the password in plain text (a
// server that is not on this computer, without SSL/TLS or STARTTLS).
QString PlainLoginRefusal(const QString& Host);

