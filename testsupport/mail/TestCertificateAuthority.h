#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <memory>

namespace qvt::test {

class TempDir;

// A throw-away certificate authority for tests of TLS clients, made with the
// openssl command in a private temporary folder that is removed with the
// object. It issues one server certificate (EC P-256, valid two days) for
// "localhost" and 127.0.0.1, so servers started on loopback can present it.
// A test trusts the authority by handing CaCertificates() to its client; a
// second authority gives a certificate that client must refuse.
//
// Construction throws std::runtime_error when openssl fails.
class TestCertificateAuthority {
public:
  // CommonName names the authority in its certificate; ExtraServerNames are
  // host names the server certificate carries besides localhost.
  explicit TestCertificateAuthority(const QString& CommonName = QStringLiteral("Quorvant Test CA"),
                                    const QStringList& ExtraServerNames = {});
  ~TestCertificateAuthority();
  TestCertificateAuthority(const TestCertificateAuthority&) = delete;
  TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

  // PEM file of the authority's own certificate.
  QString CaCertificateFile() const;
  // PEM files of the server certificate and its unencrypted private key.
  QString ServerCertificateFile() const;
  QString ServerKeyFile() const;
  // The server certificate followed by its key in one PEM file (for servers
  // that take both from one file).
  QString ServerCertificateAndKeyFile() const;
  // The authority's certificate, to be added to a client's trusted roots.
  QList<QSslCertificate> CaCertificates() const;

private:
  std::unique_ptr<TempDir> fDir;  // holds every file of the authority
};

}  // namespace qvt::test
