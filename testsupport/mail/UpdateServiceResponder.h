#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <memory>
#include <stdexcept>

#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/PythonMail.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace qvt::test {

// The stand-in of the program's update service: the Python responder of this
// folder (update_service_responder.py) on a loopback port with stunnel
// before it, presenting a server certificate of Ca.
class UpdateServiceResponder {
public:
  explicit UpdateServiceResponder(const TestCertificateAuthority& Ca) : fBackend(new Backend()) {
    fTls = std::make_unique<StunnelServer>(Ca, fBackend->Port());
  }

  // The https origin the program is pointed at.
  QString Url() const { return QStringLiteral("https://127.0.0.1:%1").arg(fTls->Port()); }
  // The plain port behind the TLS.
  quint16 BackendPort() const { return fBackend->Port(); }
  // The body of every following answer.
  void SetReply(const QByteArray& Body) const { Write("reply.html", Body); }
  // Whether requests are held for 60 s before their answer.
  void SetStalled(bool Stalled) const {
    if (Stalled) Write("stall", "1");
    else QFile::remove(fBackend->Folder() + "/stall");
  }
  // The path and query of each request received, in order.
  QStringList Requests() const {
    QFile f(fBackend->Folder() + "/requests.txt");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  void ClearRequests() const { QFile::remove(fBackend->Folder() + "/requests.txt"); }

private:
  class Backend : public TestServerProcess {
  public:
    Backend() {
      const quint16 port = FreeLoopbackPort();
      Start(DebianPython(),
            {MailSupportScript("update_service_responder.py"), "--port", QString::number(port), "--dir", Folder()},
            "127.0.0.1", port);
    }
  };
  void Write(const QString& Name, const QByteArray& Body) const {
    QSaveFile f(fBackend->Folder() + "/" + Name);
    if (!f.open(QIODevice::WriteOnly) || f.write(Body) != Body.size() || !f.commit())
      throw std::runtime_error("cannot write the responder's file");
  }

  std::unique_ptr<Backend> fBackend;
  std::unique_ptr<StunnelServer> fTls;
};

}  // namespace qvt::test
