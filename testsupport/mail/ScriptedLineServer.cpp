/*
 * Plays a line-based server whose answers come from a list of rules. Each accepted connection gets
 * its own socket and buffer; incoming bytes are cut into lines, each line is recorded in the one
 * list shared by all connections, and the rules are tried in order. Nothing runs in a thread of
 * its own, so the caller's event loop must turn for connections and replies to make progress.
 */
#include "testsupport/mail/ScriptedLineServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <stdexcept>

#include "testsupport/mail/TestCertificateAuthority.h"

namespace qvt::test {

class ScriptedLineServer::TServer : public QTcpServer {
public:
  TServer(const TestCertificateAuthority* Ca, const QByteArray& Greeting, const QList<TRule>& Rules)
      : fGreeting(Greeting), fRules(Rules), fTls(Ca != nullptr) {
    if (Ca) {
      QFile cert(Ca->ServerCertificateFile()), key(Ca->ServerKeyFile());
      if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the test server certificate");
      fConfig = QSslConfiguration::defaultConfiguration();
      fConfig.setLocalCertificate(QSslCertificate(cert.readAll()));
      // The key is read as an EC key, the kind TestCertificateAuthority makes.
      fConfig.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
      fConfig.setPeerVerifyMode(QSslSocket::VerifyNone);
    }
    // Port 0 lets the system pick a free port, which Port() then reports.
    if (!listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen on 127.0.0.1");
  }

  QStringList Received;

protected:
  void incomingConnection(qintptr Descriptor) override {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(Descriptor)) {
      delete socket;
      return;
    }
    if (fTls) socket->setSslConfiguration(fConfig);
    // Held by the lambda below, so an unfinished line survives between reads and lines of two
    // connections never mix.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] { Serve(*socket, *buffer); });
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(fGreeting);
  }

private:
  void Serve(QSslSocket& Socket, QByteArray& Buffer) {
    Buffer += Socket.readAll();
    qsizetype eol;
    while ((eol = Buffer.indexOf('\n')) >= 0) {
      const QByteArray line = Buffer.left(eol).trimmed();
      Buffer.remove(0, eol + 1);
      const bool tls = Socket.isEncrypted();
      Received << (tls ? "tls: " : "plain: ") + QString::fromUtf8(line);
      for (const TRule& rule : fRules) {
        // A rule for the other state is skipped: Plain on an encrypted socket, Tls on an
        // unencrypted one. Always passes in both.
        if (rule.When == (tls ? TWhen::Plain : TWhen::Tls)) continue;
        if (!line.toUpper().startsWith(rule.Prefix.toUpper())) continue;
        Socket.write(rule.Reply);
        if (rule.StartTls && fTls) {
          // Drops what the client sent in plain text after this command, so it is not served later
          // as if it had come through TLS. The reply was written before the handshake starts and
          // so still leaves unencrypted.
          Buffer.clear();
          Socket.startServerEncryption();
          return;
        }
        // One reply per line. A line that fits no rule is recorded but gets no answer.
        break;
      }
    }
  }

  QByteArray fGreeting;
  QList<TRule> fRules;
  bool fTls;
  QSslConfiguration fConfig;
};

ScriptedLineServer::ScriptedLineServer(const TestCertificateAuthority* Ca, const QByteArray& Greeting,
                                       const QList<TRule>& Rules)
    : fServer(std::make_unique<TServer>(Ca, Greeting, Rules)) {}

ScriptedLineServer::~ScriptedLineServer() = default;

quint16 ScriptedLineServer::Port() const { return fServer->serverPort(); }

QStringList ScriptedLineServer::Received() const { return fServer->Received; }

}  // namespace qvt::test
