/*
 * Drives the openssl command through the steps of a small certificate authority inside a temporary
 * folder. The constructor makes the authority's key and self-signed certificate, then the server's
 * key and request, and signs that request with the authority's key. Each step reads files the
 * earlier ones left, so their order is fixed. The accessors only name or load those files, whose
 * paths are good as long as the object lives.
 */
#include "testsupport/mail/TestCertificateAuthority.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

#include "testsupport/TempDir.h"

namespace qvt::test {

namespace {

// Blocks until the command ends, at most 60 s. Both output channels are merged so that the
// exception carries openssl's own messages.
void RunOpenssl(const QString& Folder, const QStringList& Arguments) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("openssl"));
  if (program.isEmpty()) throw std::runtime_error("openssl not found");
  QProcess p;
  p.setWorkingDirectory(Folder);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, Arguments);
  // waitForFinished() also fails when the program could not start. The exit status is tested first
  // because the exit code means nothing after a crash.
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error("openssl " + Arguments.join(' ').toStdString() + " failed: " +
                             p.readAll().toStdString());
}

void WriteText(const QString& Path, const QByteArray& Text) {
  QFile f(Path);
  // Comparing the size and flushing turn a short or failed write into an exception here, not into
  // a puzzling openssl error later.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Text) != Text.size() || !f.flush())
    throw std::runtime_error("cannot write " + Path.toStdString());
  f.close();
}

QByteArray ReadText(const QString& Path) {
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + Path.toStdString());
  return f.readAll();
}

}  // namespace

TestCertificateAuthority::TestCertificateAuthority(const QString& CommonName, const QStringList& ExtraServerNames)
    : fDir(std::make_unique<TempDir>()) {
  const QString dir = QString::fromStdString(fDir->path().string());
  // -nodes leaves the key without a passphrase, so servers can load it unattended.
  const QStringList ecKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  // -x509 makes a self-signed certificate at once. CA:TRUE and keyCertSign mark it as one that may
  // issue others, which verifying clients require.
  RunOpenssl(dir, QStringList{"req", "-x509"} + ecKey +
                      QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=" + CommonName,
                                  "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                  "keyUsage=critical,keyCertSign,cRLSign"});
  RunOpenssl(dir, QStringList{"req"} + ecKey +
                      QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"});
  QString names = QStringLiteral("DNS:localhost,IP:127.0.0.1");
  for (const QString& name : ExtraServerNames) names += ",DNS:" + name;
  // The request carries no extensions, so the signing step takes them from this file. Without the
  // subjectAltName entries a client that checks names would refuse the certificate.
  WriteText(dir + "/server.ext",
            "basicConstraints=CA:FALSE\n"
            "keyUsage=critical,digitalSignature,keyEncipherment\n"
            "extendedKeyUsage=serverAuth\n"
            "subjectAltName=" + names.toUtf8() + "\n");
  RunOpenssl(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                   "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
  WriteText(dir + "/server-with-key.pem", ReadText(dir + "/server.pem") + ReadText(dir + "/server.key"));
}

TestCertificateAuthority::~TestCertificateAuthority() = default;

QString TestCertificateAuthority::CaCertificateFile() const { return QString::fromStdString(fDir->file("ca.pem")); }

QString TestCertificateAuthority::ServerCertificateFile() const {
  return QString::fromStdString(fDir->file("server.pem"));
}

QString TestCertificateAuthority::ServerKeyFile() const { return QString::fromStdString(fDir->file("server.key")); }

QString TestCertificateAuthority::ServerCertificateAndKeyFile() const {
  return QString::fromStdString(fDir->file("server-with-key.pem"));
}

QList<QSslCertificate> TestCertificateAuthority::CaCertificates() const {
  return QSslCertificate::fromPath(CaCertificateFile(), QSsl::Pem);
}

}  // namespace qvt::test
