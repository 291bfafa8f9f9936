#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>

namespace qvt::test {

class TestCertificateAuthority;

// A line server on 127.0.0.1 for tests of a client's STARTTLS (SMTP) or STLS
// (POP3) that a real server cannot play: it greets every connection, answers
// each command line by the first rule that fits it, and after the reply of a
// rule marked StartTls starts TLS with the authority's server certificate
// (no authority: such a rule only replies).
// A reply is written in one piece, so bytes a rule adds after the "go ahead"
// line reach the client together with it, as a peer in the middle would
// inject them. It runs on the caller's event loop.
class ScriptedLineServer {
public:
  enum class TWhen { Always, Plain, Tls };
  struct TRule {
    QByteArray Prefix;  // the command starts with it (case-insensitive)
    QByteArray Reply;   // sent as it is
    TWhen When = TWhen::Always;
    bool StartTls = false;
  };
  ScriptedLineServer(const TestCertificateAuthority* Ca, const QByteArray& Greeting, const QList<TRule>& Rules);
  ~ScriptedLineServer();
  ScriptedLineServer(const ScriptedLineServer&) = delete;
  ScriptedLineServer& operator=(const ScriptedLineServer&) = delete;

  quint16 Port() const;
  // Command lines received so far, each as "plain: " or "tls: " and the line.
  QStringList Received() const;

private:
  class TServer;
  std::unique_ptr<TServer> fServer;
};

}  // namespace qvt::test
