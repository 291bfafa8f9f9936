/*
 * Runs a private Dovecot for a test out of one temporary folder. The constructor writes the
 * configuration, starts the process and polls both ports; when Dovecot is absent or does not come
 * up, it leaves a text in fError and does not throw, so callers check Started first. Users and
 * messages are plain files in that folder, which the other methods write and count without talking
 * to the server. AddUser has to come before AddMessage for the same user, because it creates the
 * maildir.
 */
#include "testsupport/mail/DovecotServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <filesystem>

#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include "testsupport/mail/TestCertificateAuthority.h"

namespace {

bool WriteFile(const QString& Path, const QByteArray& Data) {
  QFile f(Path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Data) == Data.size() && f.flush();
}

// A completed TCP connection is enough, so for the TLS port this says nothing about the handshake
// or the certificate.
bool Listening(int Port) {
  QTcpSocket s;
  s.connectToHost(QStringLiteral("127.0.0.1"), quint16(Port));
  const bool ok = s.waitForConnected(200);
  s.abort();
  return ok;
}

}  // namespace

int FreeLoopbackPort() {
  // Port 0 lets the system choose. The listener closes when it leaves scope, after the number has
  // been read; a failed listen returns 0.
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
  return server.serverPort();
}

DovecotServer::DovecotServer(const qvt::test::TestCertificateAuthority& Authority) {
  const QString dovecot = QStringLiteral("/usr/sbin/dovecot");
  if (!QFileInfo::exists(dovecot)) {
    fError = QStringLiteral("dovecot is not installed");
    return;
  }
  // Under /tmp rather than the test's private temporary folder: Dovecot's
  // unprivileged processes must be able to reach this folder.
  char tmpl[] = "/tmp/qvt-dovecot-XXXXXX";
  // mkdtemp replaces the X characters in place and creates the folder with access for its owner
  // only.
  if (!mkdtemp(tmpl)) {
    fError = QStringLiteral("mkdtemp failed");
    return;
  }
  fRoot = QString::fromLocal8Bit(tmpl);
  const QString root = fRoot;
  for (const char* sub : {"run", "state", "mail"}) QDir(root).mkpath(QString::fromLatin1(sub));
  const passwd* user = getpwuid(getuid());
  const group* grp = getgrgid(getgid());
  QString userName = QString::fromLocal8Bit(user ? user->pw_name : "root");
  QString groupName = QString::fromLocal8Bit(grp ? grp->gr_name : "root");
  QString loginUser = userName;
  if (getuid() == 0) {
    // Dovecot refuses to run its login processes as root: they take the
    // package's unprivileged users, which must reach the sockets in here.
    // Authentication stays with the current user, who owns the password file.
    loginUser = QStringLiteral("dovenull");
    userName = QStringLiteral("dovecot");
    groupName = QStringLiteral("dovecot");
    // Search permission alone lets the package's users pass through to paths they know without
    // listing the folder.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup |
                                    QFile::ExeOther);
    if (const passwd* mail = getpwnam("dovecot")) {
      fMailUid = int(mail->pw_uid);
      fMailGid = int(mail->pw_gid);
    }
  }
  // Run as user 1000, fMailUid is still -1, so mail belongs to 1000 and HandOver does nothing. Run
  // as root, the ids of the dovecot user apply if that user exists.
  const int mailUid = fMailUid >= 0 ? fMailUid : int(getuid());
  const int mailGid = fMailGid >= 0 ? fMailGid : int(getgid());
  HandOver(root + "/mail");
  fPlainPort = FreeLoopbackPort();
  // The first port has already been released, so the system may offer the same number again.
  fTlsPort = FreeLoopbackPort();
  while (fTlsPort == fPlainPort) fTlsPort = FreeLoopbackPort();
  // The password file exists from the start, still empty; AddUser appends to it later.
  WriteFile(root + "/passwd", QByteArray());
  // The first arg call fills %1 to %9 in a single pass, the second the remaining %10 and %11. %u
  // is no Qt place marker and stays for Dovecot, which puts the user name there. %11 is the
  // current user's real name, since userName has been changed to dovecot when running as root.
  const QString config = QStringLiteral(R"(base_dir = %1/run
state_dir = %1/state
log_path = %1/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = yes
ssl_cert = <%2
ssl_key = <%3
ssl_min_protocol = TLSv1.2
disable_plaintext_auth = no
auth_mechanisms = plain
auth_failure_delay = 0
auth_verbose = yes
first_valid_uid = 0
first_valid_gid = 0
default_internal_user = %4
default_internal_group = %5
default_login_user = %10
mail_location = maildir:%1/mail/%u
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u %1/passwd
}
userdb {
  driver = static
  args = uid=%6 gid=%7 home=%1/mail/%u
}
service pop3-login {
  chroot =
  inet_listener pop3 {
    address = 127.0.0.1
    port = %8
  }
  inet_listener pop3s {
    address = 127.0.0.1
    port = %9
    ssl = yes
  }
}
service anvil {
  chroot =
  # No growing delay after repeated failed logins from one address.
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}
service auth {
  user = %11
}
)")
                             .arg(root, Authority.ServerCertificateFile(), Authority.ServerKeyFile(), userName,
                                  groupName, QString::number(mailUid), QString::number(mailGid),
                                  QString::number(fPlainPort), QString::number(fTlsPort))
                             .arg(loginUser, QString::fromLocal8Bit(user ? user->pw_name : "root"));
  WriteFile(root + "/dovecot.conf", config.toUtf8());
  fProcess.setProcessChannelMode(QProcess::MergedChannels);
  // -F keeps Dovecot in the foreground, so fProcess is the master process itself and its state and
  // signals apply to the server.
  fProcess.start(dovecot, {QStringLiteral("-F"), QStringLiteral("-c"), root + "/dovecot.conf"});
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 15000) {
    if (fProcess.state() == QProcess::NotRunning) break;
    if (Listening(fPlainPort) && Listening(fTlsPort)) {
      fStarted = true;
      return;
    }
    // Serves as the pause between two polls, but returns early when the process ends and lets
    // QProcess notice that without an event loop.
    fProcess.waitForFinished(100);
  }
  QFile log(root + "/dovecot.log");
  // Reached after an early exit or after 15 seconds. Console output and log are joined, as a
  // configuration error may show up before the log exists.
  fError = QString::fromUtf8(fProcess.readAll()) +
           (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString());
}

DovecotServer::~DovecotServer() {
  if (fProcess.state() != QProcess::NotRunning) {
    // The process has to be gone before the folder is removed, or it could still write there. It
    // gets 5 seconds to end its own children before it is killed.
    fProcess.terminate();
    if (!fProcess.waitForFinished(5000)) {
      fProcess.kill();
      fProcess.waitForFinished(2000);
    }
  }
  if (!fRoot.isEmpty()) {
    // With an error code remove_all reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(fRoot.toStdString(), ec);
  }
}

void DovecotServer::HandOver(const QString& Path) const {
  // The id is set only when root found the dovecot user; otherwise the files already have the
  // right owner.
  if (fMailUid < 0) return;
  if (::chown(Path.toLocal8Bit().constData(), uid_t(fMailUid), gid_t(fMailGid)) != 0) return;
}

void DovecotServer::AddUser(const QString& User, const QString& Password) {
  const QString file = fRoot + "/passwd";
  QFile f(file);
  if (f.open(QIODevice::Append)) f.write((User + ":{PLAIN}" + Password + "\n").toUtf8());
  HandOver(MailDir(User));
  QDir().mkpath(MailDir(User));
  HandOver(MailDir(User));
  // The current user creates these folders, so each is handed over after it exists; mail processes
  // with another id could not move or delete messages in them otherwise.
  for (const char* sub : {"new", "cur", "tmp"}) {
    QDir().mkpath(MailDir(User) + "/" + sub);
    HandOver(MailDir(User) + "/" + sub);
  }
}

QString DovecotServer::MailDir(const QString& User) const { return fRoot + "/mail/" + User; }

void DovecotServer::AddMessage(const QString& User, int Order, const QByteArray& Message) {
  // Order 7 gives "1765790007.M0007P1.localhost:2,", where the empty list after "2," means no
  // maildir flags. The same Order used twice for a user overwrites the first message.
  const QString name = QStringLiteral("%1/cur/%2.M%3P1.localhost:2,")
                           .arg(MailDir(User))
                           .arg(1765790000 + Order)
                           .arg(Order, 4, 10, QLatin1Char('0'));
  WriteFile(name, Message);
  HandOver(name);
}

int DovecotServer::MessageCount(const QString& User) const {
  // Files in tmp are left out, because a maildir keeps unfinished deliveries there.
  int count = 0;
  for (const char* sub : {"new", "cur"})
    count += int(QDir(MailDir(User) + "/" + sub).entryList(QDir::Files).size());
  return count;
}

QString DovecotServer::LogText() const {
  QFile log(fRoot + "/dovecot.log");
  return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}
