#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSaveFile>

#include <stdexcept>

#include "sending/AmazonApiSettings.h"
#include "sending/AmazonSesEndpoint.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/PythonMail.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace qvt::test {

// The Python endpoint of the query interface (testsupport/mail/ses_test_endpoint.py)
// on 127.0.0.1 with a certificate of Ca: it checks every request's signature
// with its own code, answers the four actions and keeps each raw message.
class SesTestEndpoint : public TestServerProcess {
public:
  static constexpr const char* kKeyId = "AKIDQUORVANTTEST";
  static constexpr const char* kSecret = "test/Secret+Key=0123456789abcdefEXAMPLE";
  static constexpr const char* kRegion = "us-east-1";

  explicit SesTestEndpoint(const TestCertificateAuthority& Ca) {
    const quint16 port = FreeLoopbackPort();
    Start(DebianPython(),
          {MailSupportScript("ses_test_endpoint.py"), "--port", QString::number(port), "--cert",
           Ca.ServerCertificateFile(), "--key", Ca.ServerKeyFile(), "--key-id", kKeyId, "--secret", kSecret,
           "--region", kRegion, "--dir", Folder()},
          "127.0.0.1", port);
  }

  QString Url() const { return QStringLiteral("https://127.0.0.1:%1").arg(Port()); }
  // The keys the endpoint accepts.
  static TAmazonApiSettings Keys() {
    TAmazonApiSettings k;
    k.AccessKeyId = kKeyId;
    k.SecretAccessKey = kSecret;
    return k;
  }
  // Points the program's endpoint record here, trusting Ca.
  void Use(const TestCertificateAuthority& Ca) const {
    ResetAmazonSesEndpoint();
    AmazonSesEndpoint().Url = Url();
    AmazonSesEndpoint().Region = kRegion;
    AmazonSesEndpoint().ExtraRoots = Ca.CaCertificates();
  }
  // The answers' configuration ("quota", "verified", "refuse").
  void Configure(const QJsonObject& Config) const {
    QSaveFile f(Folder() + "/config.json");
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(Config).toJson()) < 0 || !f.commit())
      throw std::runtime_error("cannot write the endpoint's configuration");
  }
  // One object per request received: action, params, status, error, message.
  QList<QJsonObject> Journal() const {
    QList<QJsonObject> out;
    QFile f(Folder() + "/journal.jsonl");
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
  }
  // The raw message of a journal entry.
  static QByteArray Message(const QJsonObject& Entry) {
    QFile f(Entry.value("message").toString());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// One authority and one endpoint for a whole test suite: a fixture derives
// from this beside its test base and names both suite routines with using.
class SesEndpointSuite {
public:
  static void SetUpTestSuite() {
    ca = new TestCertificateAuthority();
    endpoint = new SesTestEndpoint(*ca);
  }
  static void TearDownTestSuite() {
    delete endpoint;
    delete ca;
    endpoint = nullptr;
    ca = nullptr;
  }

protected:
  inline static TestCertificateAuthority* ca = nullptr;
  inline static SesTestEndpoint* endpoint = nullptr;
};

}  // namespace qvt::test
