#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace qvt::test {

class TempDir;
class TestCertificateAuthority;

// A TCP port on Address that nothing listens on at the moment of the call.
quint16 FreeLoopbackPort(const QString& Address = QStringLiteral("127.0.0.1"));

// A server program started by a test on a loopback address and stopped when
// the object goes. Start waits until the port accepts connections and throws
// std::runtime_error when the program fails or does not listen within 20 s.
class TestServerProcess {
public:
  virtual ~TestServerProcess();
  TestServerProcess(const TestServerProcess&) = delete;
  TestServerProcess& operator=(const TestServerProcess&) = delete;

  QString Address() const { return fAddress; }
  quint16 Port() const { return fPort; }
  // A private folder for the server's files, removed with the object.
  QString Folder() const;

protected:
  TestServerProcess();
  void Start(const QString& Program, const QStringList& Arguments, const QString& Address, quint16 Port);

private:
  std::unique_ptr<TempDir> fDir;
  std::unique_ptr<QProcess> fProcess;
  QString fAddress;
  quint16 fPort = 0;
};

// smtp-sink: accepts every message and writes each to a file of its own.
// ExtraArguments are smtp-sink options, for example {"-f", "RCPT"} to refuse
// RCPT with a 5xx reply, {"-r", "MAIL"} for a 4xx reply, {"-W", "MAIL:30"} to
// stall before answering MAIL. AUTH is not announced.
class SmtpSink : public TestServerProcess {
public:
  // Port 0 takes a free one.
  explicit SmtpSink(const QStringList& ExtraArguments = {}, const QString& Address = QStringLiteral("127.0.0.1"),
                    bool Dump = true, quint16 Port = 0);
  // The messages received so far as written by smtp-sink: its own X-Client-Addr,
  // X-Mail-Args, X-Rcpt-Args and Received lines, then header and body as
  // received (dot-stuffing removed), lines ending LF.
  QList<QByteArray> Messages() const;
  // Waits (running the event loop) until Count messages arrived or 20 s passed.
  bool WaitForMessages(int Count) const;
};

// The Python SMTP server of this folder: AUTH with one user, STARTTLS with a
// certificate of the given authority, a journal of AUTH attempts and mail.
class PythonSmtpServer : public TestServerProcess {
public:
  struct TOptions {
    QString User;                            // '' offers no AUTH
    QString Password;
    QString Mechanisms = QStringLiteral("PLAIN,LOGIN,CRAM-MD5");
    const TestCertificateAuthority* Tls = nullptr;  // offers STARTTLS when set
    QString Banner;                          // answers every connection with this line and closes
    bool Pipelining = false;                 // EHLO announces PIPELINING
    QString Address = QStringLiteral("127.0.0.1");
    quint16 Port = 0;                        // 0 takes a free one
  };
  explicit PythonSmtpServer(const TOptions& Options);
  // "AUTH <mechanism> <tls|plain> <ok|failed>", "PLAIN-AUTHZID <id>",
  // "MAIL <tls|plain> <from> <recipients>" lines so far.
  QStringList Journal() const;
  // "EHLO <name>" lines, one per session greeted.
  QStringList Sessions() const;
  // The messages received so far as the client sent them (dot-stuffing removed).
  QList<QByteArray> Messages() const;
};

// stunnel in server mode: TLS from the first byte on its own port, passing
// the plain stream on to Backend on the same loopback address.
class StunnelServer : public TestServerProcess {
public:
  StunnelServer(const TestCertificateAuthority& Ca, quint16 BackendPort,
                const QString& Address = QStringLiteral("127.0.0.1"));
};

// dnsmasq answering on a loopback port for the names it is given only:
// every other name under "test" is NXDOMAIN, and nothing is forwarded.
class DnsmasqServer : public TestServerProcess {
public:
  struct TMx {
    QString Domain, Exchanger;
    int Preference;
  };
  struct THost {
    QString Name, Address;
  };
  DnsmasqServer(const QList<TMx>& MxRecords, const QList<THost>& Hosts);
};

}  // namespace qvt::test
