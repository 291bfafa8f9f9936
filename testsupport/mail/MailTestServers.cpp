/*
 * Starts the helper servers of the mail tests, each as a child process with its own temporary
 * folder. A derived constructor chooses a port, prepares arguments or a configuration file and
 * ends by calling Start, which returns once the port accepts a connection. Failures throw, so an
 * object that was constructed had a listening server. What a server received is read back from the
 * files it writes into its folder, not over a connection.
 */
#include "testsupport/mail/MailTestServers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <stdexcept>

#include "testsupport/TempDir.h"
#include "testsupport/mail/PythonMail.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace qvt::test {

namespace {

// Only the given folders are searched, not PATH, and a missing program throws here with its name.
QString Program(const QString& Name, const QStringList& Folders = {"/usr/sbin", "/usr/bin"}) {
  const QString found = QStandardPaths::findExecutable(Name, Folders);
  if (found.isEmpty()) throw std::runtime_error(Name.toStdString() + " not found");
  return found;
}

// The result follows the file names in sorted order. An empty filter list matches every file, a
// missing folder gives an empty list, and a file that cannot be opened is left out.
QList<QByteArray> ReadFiles(const QString& Folder, const QStringList& Filters) {
  QList<QByteArray> out;
  const QStringList names = QDir(Folder).entryList(Filters, QDir::Files, QDir::Name);
  for (const QString& name : names) {
    QFile f(Folder + "/" + name);
    if (f.open(QIODevice::ReadOnly)) out << f.readAll();
  }
  return out;
}

void WriteFile(const QString& Path, const QByteArray& Text) {
  QFile f(Path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Text) != Text.size() || !f.flush())
    throw std::runtime_error("cannot write " + Path.toStdString());
}

}  // namespace

// Test programs run in parallel, and two of them may be told the same free
// port between its release here and their server's start. A port is taken
// only with a lock on its name, held until the program ends, which the
// other programs respect.
quint16 FreeLoopbackPort(const QString& Address) {
  const QByteArray folder = QDir::tempPath().toLocal8Bit() + "/qvt-test-ports";
  ::mkdir(folder.constData(), 0700);
  // The listener stays bound until the end of the attempt, so the lock is taken while the system
  // cannot give the port to anyone else. A port whose lock is held elsewhere costs one of the 100
  // attempts.
  for (int attempt = 0; attempt < 100; ++attempt) {
    QTcpServer server;
    if (!server.listen(QHostAddress(Address), 0)) throw std::runtime_error("no free port on " + Address.toStdString());
    const quint16 port = server.serverPort();
    const QByteArray name = folder + "/" + QByteArray::number(port);
    // O_CLOEXEC keeps the servers started later from inheriting the lock. flock belongs to the
    // opened file, not to the process, so a second call in this program that is offered the same
    // port is refused as well.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return port;  // no lock folder: take the port as before
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return port;  // fd stays open: the lock lasts the program
    ::close(fd);
  }
  throw std::runtime_error("no unclaimed port on " + Address.toStdString());
}

TestServerProcess::TestServerProcess() : fDir(std::make_unique<TempDir>()) {}

TestServerProcess::~TestServerProcess() {
  // This also runs when a derived constructor throws, since the base is complete by then. fProcess
  // is null if that happened before Start; a server that ran but never listened is stopped here.
  // The folder goes afterwards, with the members.
  if (fProcess && fProcess->state() != QProcess::NotRunning) {
    fProcess->terminate();
    if (!fProcess->waitForFinished(5000)) {
      fProcess->kill();
      fProcess->waitForFinished(5000);
    }
  }
}

QString TestServerProcess::Folder() const { return QString::fromStdString(fDir->path().string()); }

void TestServerProcess::Start(const QString& Program, const QStringList& Arguments, const QString& Address,
                              quint16 Port) {
  fAddress = Address;
  fPort = Port;
  fProcess = std::make_unique<QProcess>();
  // Error output appears among the test's own, while standard output goes to a file, so no unread
  // pipe can fill up and block the server.
  fProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  fProcess->setStandardOutputFile(Folder() + "/stdout.txt");
  // The server ends with the test program, also when that crashes.
  fProcess->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // The death signal set above is tied to the thread that starts the child, so Start belongs on a
  // thread that lives as long as the server is needed.
  fProcess->start(Program, Arguments);
  if (!fProcess->waitForStarted(10000)) throw std::runtime_error("cannot start " + Program.toStdString());
  QDeadlineTimer deadline(20000);
  while (!deadline.hasExpired()) {
    if (fProcess->state() == QProcess::NotRunning)
      throw std::runtime_error(Program.toStdString() + " ended at start");
    QTcpSocket probe;
    // The probe is a real connection, which the server sees open and close without any data. Each
    // try may take 500 ms, followed by a 50 ms pause so that refused connections do not make a
    // busy loop.
    probe.connectToHost(Address, Port);
    if (probe.waitForConnected(500)) {
      probe.abort();
      return;
    }
    QThread::msleep(50);
  }
  throw std::runtime_error(Program.toStdString() + " does not listen");
}

SmtpSink::SmtpSink(const QStringList& ExtraArguments, const QString& Address, bool Dump, quint16 Port) {
  // A port given by the caller is used as it is, without the lock that FreeLoopbackPort takes.
  const quint16 port = Port ? Port : FreeLoopbackPort(Address);
  QStringList args = {"-a"};
  const QString dumps = Folder() + "/messages";
  if (Dump) {
    // smtp-sink writes into this folder but does not create it. Without Dump the folder is
    // missing, so Messages is empty and WaitForMessages(1) runs into its time limit.
    QDir().mkpath(dumps);
    args << "-d" << dumps + "/%Y%m%d%H%M%S.";
  }
  // smtp-sink run by the super-user must be told whose rights to take.
  if (geteuid() == 0) args << "-u" << "root";
  // The options must precede the address; the last argument, 64, is the listen backlog smtp-sink
  // requires.
  args << ExtraArguments << Address + ":" + QString::number(port) << "64";
  Start(Program("smtp-sink"), args, Address, port);
}

QList<QByteArray> SmtpSink::Messages() const { return ReadFiles(Folder() + "/messages", {}); }

bool SmtpSink::WaitForMessages(int Count) const {
  // Events are processed between the checks so that a client living in this thread can go on
  // sending while the test waits. More than Count messages also satisfy it; a timeout returns
  // false and does not throw.
  QDeadlineTimer deadline(20000);
  while (!deadline.hasExpired()) {
    if (QDir(Folder() + "/messages").entryList(QDir::Files).size() >= Count) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  return false;
}

PythonSmtpServer::PythonSmtpServer(const TOptions& Options) {
  const quint16 port = Options.Port ? Options.Port : FreeLoopbackPort(Options.Address);
  QDir().mkpath(Folder() + "/messages");
  // The dump folder and the journal path are the places Messages and Journal read from, so they
  // have to change together.
  QStringList args = {MailSupportScript(QStringLiteral("smtp_test_server.py")), "--host", Options.Address, "--port",
                      QString::number(port), "--dump-dir", Folder() + "/messages", "--journal",
                      Folder() + "/journal.txt"};
  if (!Options.User.isEmpty())
    args << "--user" << Options.User << "--password" << Options.Password << "--mechanisms" << Options.Mechanisms;
  if (Options.Tls) args << "--cert" << Options.Tls->ServerCertificateFile() << "--key" << Options.Tls->ServerKeyFile();
  if (!Options.Banner.isEmpty()) args << "--banner" << Options.Banner;
  if (Options.Pipelining) args << "--pipelining";
  Start(DebianPython(), args, Options.Address, port);
}

QStringList PythonSmtpServer::Journal() const {
  // The whole file is read again on each call; a journal that does not exist yet counts as empty.
  QFile f(Folder() + "/journal.txt");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList PythonSmtpServer::Sessions() const {
  // The name is the journal's path with ".sessions" added, so it follows the --journal argument.
  QFile f(Folder() + "/journal.txt.sessions");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QList<QByteArray> PythonSmtpServer::Messages() const { return ReadFiles(Folder() + "/messages", {"*.eml"}); }

StunnelServer::StunnelServer(const TestCertificateAuthority& Ca, quint16 BackendPort, const QString& Address) {
  const quint16 port = FreeLoopbackPort(Address);
  const QString config = Folder() + "/stunnel.conf";
  // Staying in the foreground keeps stunnel the very process that the destructor stops, and the
  // empty pid setting avoids a pid file. Lines above [smtps] are global, those below belong to
  // that service. The backend must listen on the same Address.
  WriteFile(config, "foreground = yes\n"
                    "pid =\n"
                    "debug = 0\n"
                    "[smtps]\n"
                    "accept = " + Address.toUtf8() + ":" + QByteArray::number(port) + "\n"
                    "connect = " + Address.toUtf8() + ":" + QByteArray::number(BackendPort) + "\n"
                    "cert = " + Ca.ServerCertificateFile().toUtf8() + "\n"
                    "key = " + Ca.ServerKeyFile().toUtf8() + "\n");
  Start(Program("stunnel4"), {config}, Address, port);
}

DnsmasqServer::DnsmasqServer(const QList<TMx>& MxRecords, const QList<THost>& Hosts) {
  const QString address = QStringLiteral("127.0.0.1");
  const quint16 port = FreeLoopbackPort(address);
  // The empty configuration, --no-resolv and --no-hosts keep the machine's own DNS settings out of
  // the answers. An MX record for a.test with exchanger mx.a.test and preference 10 becomes
  // "--mx-host=a.test,mx.a.test,10".
  QStringList args = {"--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv", "--no-hosts", "--no-poll",
                      "--bind-interfaces", "--listen-address=" + address, "--port=" + QString::number(port),
                      "--pid-file=" + Folder() + "/dnsmasq.pid", "--local=/test/"};
  for (const TMx& mx : MxRecords)
    args << "--mx-host=" + mx.Domain + "," + mx.Exchanger + "," + QString::number(mx.Preference);
  for (const THost& host : Hosts) args << "--host-record=" + host.Name + "," + host.Address;
  // Start probes over TCP, which works here because dnsmasq serves DNS on TCP as well as UDP.
  Start(Program("dnsmasq"), args, address, port);
}

}  // namespace qvt::test
