#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <memory>


namespace qvt::test {
class TestCertificateAuthority;
}

// A Dovecot POP3 server of its own on 127.0.0.1, run in the foreground as
// the current user from a configuration written into a temporary folder: a
// password file, one maildir per user filled by the test, a plain listener
// that offers STLS and an implicit-TLS listener, both with the server
// certificate of the given authority. Stopped and removed with the object.
class DovecotServer {
public:
  explicit DovecotServer(const qvt::test::TestCertificateAuthority& Authority);
  ~DovecotServer();
  DovecotServer(const DovecotServer&) = delete;
  DovecotServer& operator=(const DovecotServer&) = delete;

  // Whether the server could be started (dovecot installed and listening).
  bool Started() const { return fStarted; }
  QString StartError() const { return fError; }
  // The server's log so far, for failure messages.
  QString LogText() const;
  int PlainPort() const { return fPlainPort; }
  int TlsPort() const { return fTlsPort; }

  // Users are best added before the first login: Dovecot may not notice a
  // password file that changes within the same second.
  void AddUser(const QString& User, const QString& Password);
  // Drops a message file into the user's maildir; messages sort by Order.
  void AddMessage(const QString& User, int Order, const QByteArray& Message);
  // The number of messages in the user's maildir.
  int MessageCount(const QString& User) const;

private:
  QString MailDir(const QString& User) const;
  // Gives a file or folder to the user the mail processes run as.
  void HandOver(const QString& Path) const;

  QString fRoot;  // the server's private folder
  int fMailUid = -1;  // owner of the maildirs when they are not the current user's
  int fMailGid = -1;
  QProcess fProcess;
  bool fStarted = false;
  QString fError;
  int fPlainPort = 0;
  int fTlsPort = 0;
};

// A free TCP port on 127.0.0.1 (bound and released at once).
int FreeLoopbackPort();
