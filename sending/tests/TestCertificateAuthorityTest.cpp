/*
 * Checks by real TLS handshakes over loopback which peer names and which authorities a client
 * accepts. Server and client live in the same thread, so one event loop drives both ends until the
 * client reports encryption, an error or a timeout. The test varies the name under one authority,
 * then keeps the name and swaps the authority.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <QFile>

#include "testsupport/mail/TestCertificateAuthority.h"

using qvt::test::TestCertificateAuthority;

namespace {

// Whether a client trusting ClientCa completes a handshake with a loopback
// server presenting ServerCa's certificate, under the name PeerName.
bool HandshakeSucceeds(const TestCertificateAuthority& ServerCa, const TestCertificateAuthority& ClientCa,
                       const QString& PeerName) {
  QSslConfiguration serverConfig = QSslConfiguration::defaultConfiguration();
  // value(0) gives a null certificate when the file yields none, so the handshake fails instead of
  // an index running out of range.
  serverConfig.setLocalCertificate(QSslCertificate::fromPath(ServerCa.ServerCertificateFile()).value(0));
  QFile keyFile(ServerCa.ServerKeyFile());
  EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly));
  serverConfig.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
  // The server asks for no client certificate, so the outcome rests on the client's check alone.
  serverConfig.setPeerVerifyMode(QSslSocket::VerifyNone);
  QSslServer server;
  server.setSslConfiguration(serverConfig);
  EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));

  QSslSocket client;
  QSslConfiguration clientConfig = QSslConfiguration::defaultConfiguration();
  // Replaces the default CA list, so that no authority of the system can vouch for the server.
  clientConfig.setCaCertificates(ClientCa.CaCertificates());
  client.setSslConfiguration(clientConfig);
  bool encrypted = false;
  QEventLoop loop;
  QObject::connect(&client, &QSslSocket::encrypted, &loop, [&] { encrypted = true; loop.quit(); });
  QObject::connect(&client, &QSslSocket::errorOccurred, &loop, [&] { loop.quit(); });
  QObject::connect(&client, &QSslSocket::sslErrors, &loop, [&] { loop.quit(); });
  // After 20 s the loop ends with encrypted still false, which counts as a failed handshake.
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.serverPort(), PeerName);
  loop.exec();
  return encrypted;
}

}  // namespace

// The loopback TLS tests rely on the authority's server certificate being
// valid for 127.0.0.1 and localhost under that authority only.
TEST(TestCertificateAuthority, ServerCertificateIsTrustedOnlyUnderItsOwnAuthority) {
  TestCertificateAuthority ca;
  TestCertificateAuthority other(QStringLiteral("Other Test CA"));
  ASSERT_EQ(ca.CaCertificates().size(), 1);
  EXPECT_TRUE(HandshakeSucceeds(ca, ca, QStringLiteral("127.0.0.1")));
  EXPECT_TRUE(HandshakeSucceeds(ca, ca, QStringLiteral("localhost")));
  EXPECT_FALSE(HandshakeSucceeds(ca, ca, QStringLiteral("mail.example.org")));
  EXPECT_FALSE(HandshakeSucceeds(ca, other, QStringLiteral("127.0.0.1")));
}
