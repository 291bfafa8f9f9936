/*
 * Runs TPop3Client against a Dovecot server and, for faults that such a server does not produce on
 * demand, against small scripted or faulty servers on the local host. The fixture shares one
 * server and one certificate authority among its tests and gives each test its own mailbox, client
 * and log. The tests judge a session by what the client returned or threw, by the order and
 * content of the log lines, and by the number of messages left on the server.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "foundation/Exceptions.h"
#include "incoming/MimeMessage.h"
#include "incoming/Pop3Client.h"
#include "incoming/RetrievalAccounts.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/ScriptedLineServer.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace {

// bodyBytes is a lower limit for the whole message, headers included, not for the body. Whole
// lines of 43 bytes are added until it is reached; the default of 40 adds none. Equal arguments
// give equal bytes, so tests can rebuild a message to compare it.
QByteArray Message(int n, int bodyBytes = 40) {
  QByteArray m = "From: Sender " + QByteArray::number(n) + " <s" + QByteArray::number(n) +
                 "@example.org>\r\nTo: list@example.net\r\nSubject: Message " + QByteArray::number(n) +
                 "\r\nMessage-ID: <" + QByteArray::number(n) + "@example.org>\r\n\r\n";
  // A line that starts with a dot must survive dot-stuffing.
  m += ".subscribe news\r\n";
  while (m.size() < bodyBytes) m += "Line of text for the body of the message.\r\n";
  return m;
}

// The client's protocol log, kept for inspection.
struct LogLines {
  QStringList lines;
  TPop3LogHook Hook() {
    // The hook keeps the address of this object, so the object must stay where it is while the
    // client logs.
    return [this](const QString& tag, const QString& text) { lines << tag + ": " + text; };
  }
  // Gives the position of the first line that contains the part, or -1. Tests compare positions to
  // prove an order and expect -1 to prove that something was not sent or logged.
  qsizetype IndexOf(const QString& part) const {
    for (qsizetype i = 0; i < lines.size(); ++i)
      if (lines[i].contains(part)) return i;
    return -1;
  }
};

// Relays one client connection to the server; after the client has asked
// for a message, passes only CutAfter bytes of the answer and then either
// closes both sides (Drop) or passes nothing more (Stall).
class CuttingProxy {
public:
  enum class Mode { Drop, Stall };
  CuttingProxy(int TargetPort, qint64 CutAfter, Mode M) : fTarget(TargetPort), fCutAfter(CutAfter), fMode(M) {
    // Port 0 lets the system pick a free port, which Port() then reports. The proxy works through
    // signals in the test's own thread, so it relays only while events are processed there, during
    // the client's calls.
    fServer.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&fServer, &QTcpServer::newConnection, [this] { Accept(); });
  }
  int Port() const { return fServer.serverPort(); }

private:
  void Accept() {
    fClient = fServer.nextPendingConnection();
    fUpstream = new QTcpSocket(&fServer);
    fUpstream->connectToHost(QHostAddress::LocalHost, quint16(fTarget));
    QObject::connect(fClient, &QTcpSocket::readyRead, [this] {
      const QByteArray data = fClient->readAll();
      // Counting starts with the first RETR, so greeting and login pass whole. The check needs the
      // command at the start of a block, which holds as long as the client waits for each answer
      // before it sends the next command.
      if (data.startsWith("RETR")) fRetrieving = true;
      if (!fCut) fUpstream->write(data);
    });
    QObject::connect(fUpstream, &QTcpSocket::readyRead, [this] {
      QByteArray data = fUpstream->readAll();
      // After the cut, data from the server is read and thrown away.
      if (fCut) return;
      if (fRetrieving) {
        // With a limit of 5000, a first block of 4096 bytes leaves room for 904. The next block is
        // shortened to that and sets the cut.
        const qint64 room = fCutAfter - fPassed;
        if (data.size() >= room) {
          data.truncate(room);
          fCut = true;
        }
        fPassed += data.size();
      }
      fClient->write(data);
      // In Stall mode both connections stay open and the client just hears nothing more.
      if (fCut && fMode == Mode::Drop) {
        // The bytes up to the cut must reach the client before the close, or the connection would
        // not break in the middle of a message.
        fClient->flush();
        fClient->disconnectFromHost();
        // The server loses its client without a QUIT, so it must not carry out deletions marked
        // earlier.
        fUpstream->abort();
      }
    });
  }

  QTcpServer fServer;
  QTcpSocket* fClient = nullptr;
  QTcpSocket* fUpstream = nullptr;
  int fTarget;
  qint64 fCutAfter;
  Mode fMode;
  bool fRetrieving = false;
  bool fCut = false;
  qint64 fPassed = 0;
};

// A POP server that greets, refuses every command but QUIT and records
// what it was sent.
class RefusingServer {
public:
  RefusingServer() {
    fServer.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&fServer, &QTcpServer::newConnection, [this] {
      QTcpSocket* s = fServer.nextPendingConnection();
      s->write("+OK ready\r\n");
      QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
        const QByteArray data = s->readAll();
        received += data;
        // Gives one reply for each block received, which suits a client that sends one command at
        // a time.
        s->write(data.startsWith("QUIT") ? "+OK bye\r\n" : "-ERR not offered\r\n");
      });
    });
  }
  int Port() const { return fServer.serverPort(); }
  QByteArray received;

private:
  QTcpServer fServer;
};

class Pop3ClientTest : public ::testing::Test {
protected:
  // Runs once for all tests of the class. The passwords follow the pattern "pw-" plus user name,
  // which Settings() relies on.
  static void SetUpTestSuite() {
    authority = new qvt::test::TestCertificateAuthority();
    server = new DovecotServer(*authority);
    for (int n = 1; n <= kUsers; ++n) server->AddUser(QStringLiteral("user%1").arg(n), QStringLiteral("pw-user%1").arg(n));
  }
  static void TearDownTestSuite() {
    // Reverse order of creation: the server was built from the authority.
    delete server;
    delete authority;
  }
  void SetUp() override {
    ASSERT_TRUE(server->Started()) << server->StartError().toStdString();
    // userCount is never set back, so one process can run at most kUsers tests of this class. When
    // this check fails, the test body does not run.
    ASSERT_LT(userCount, kUsers);
    user = QStringLiteral("user%1").arg(++userCount);
    // Without this the client would refuse the certificate of the test server.
    client.SetExtraCaCertificates(authority->CaCertificates());
    // On this port TLS starts at once; on another port an encrypted session begins in plain text
    // and sends STLS.
    client.SetImplicitTlsPort(server->TlsPort());
    client.SetTimeOut(10000);
    client.SetLogHook(log.Hook());
  }
  void TearDown() override {
    // Adds the server's own log to the output of a failed test.
    if (HasFailure()) ADD_FAILURE() << server->LogText().toStdString();
  }
  TPopSettings Settings(int sslMethod, int port) const {
    return MakePopSettings("127.0.0.1", user, "pw-" + user, sslMethod, port);
  }
  TPopSettings Plain() const { return Settings(0, server->PlainPort()); }

  static constexpr int kUsers = 20;  // one fresh mailbox for each test
  static qvt::test::TestCertificateAuthority* authority;
  static DovecotServer* server;
  static int userCount;
  QString user;
  TPop3Client client;
  LogLines log;
};

qvt::test::TestCertificateAuthority* Pop3ClientTest::authority = nullptr;
DovecotServer* Pop3ClientTest::server = nullptr;
int Pop3ClientTest::userCount = 0;

}  // namespace

TEST_F(Pop3ClientTest, PlainLoginRetrievesAMailboxAndDeletesOnlyAfterQuit) {
  for (int n = 1; n <= 3; ++n) server->AddMessage(user, n, Message(n, 300 * n));
  client.Connect(Plain());
  EXPECT_FALSE(client.IsEncrypted());
  int count = 0;
  qint64 size = 0;
  client.Stat(count, size);
  EXPECT_EQ(count, 3);
  const QMap<int, qint64> sizes = client.List();
  ASSERT_EQ(sizes.size(), 3);
  // The total reported by STAT must equal the sum of the sizes from LIST.
  EXPECT_EQ(sizes[1] + sizes[2] + sizes[3], size);
  EXPECT_EQ(client.ListSize(2), sizes[2]);
  QMap<int, QByteArray> ids;
  ASSERT_TRUE(client.Uidl(ids));
  ASSERT_EQ(ids.size(), 3);
  EXPECT_NE(ids[1], ids[2]);
  EXPECT_NE(ids[2], ids[3]);
  for (int n = 1; n <= 3; ++n) {
    const QByteArray raw = client.Retrieve(n);
    EXPECT_EQ(raw, Message(n, 300 * n));
    EXPECT_EQ(ParseMimeMessage(raw).Subject, QStringLiteral("Message %1").arg(n));
  }
  client.Delete(1);
  client.Delete(3);
  client.Abort();  // a session that does not end with QUIT deletes nothing
  EXPECT_EQ(server->MessageCount(user), 3);

  client.Connect(Plain());
  client.Delete(1);
  client.Delete(3);
  // DELE only marks a message. The mailbox still counts three until QUIT carries the deletions
  // out.
  EXPECT_EQ(server->MessageCount(user), 3);
  client.Quit();
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(server->MessageCount(user), 1);
  client.Connect(Plain());
  client.Stat(count, size);
  EXPECT_EQ(count, 1);
  // A new session numbers the remaining messages from 1, so the former message 2 is now the first.
  EXPECT_EQ(ParseMimeMessage(client.Retrieve(1)).Subject, "Message 2");
  Pop_Disconnect(client);
  // The second call meets a client that is already disconnected and must do nothing.
  Pop_Disconnect(client);
}

TEST_F(Pop3ClientTest, LongLinesAndDottedLinesSurviveAndTheSizeCapHolds) {
  QByteArray message = Message(1);
  // A line with a single dot would end the reply if the dots were not doubled on the wire and
  // restored by the client. The long line checks that no line length limit cuts the text.
  message += QByteArray(200000, 'x') + "\r\n..\r\n.\r\n.end\r\n";
  server->AddMessage(user, 1, message);
  client.Connect(Plain());
  EXPECT_EQ(client.Retrieve(1), message);
  // The message has more than 200000 bytes, so the same retrieval now has to fail.
  client.SetMaxMessageSize(10000);
  try {
    client.Retrieve(1);
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "The message is larger than 10000 bytes.");
  }
  // The connection is given up, since the unread rest of the message would otherwise be taken for
  // the answer to the next command.
  EXPECT_FALSE(client.Connected());
}

TEST_F(Pop3ClientTest, WrongPasswordIsRefusedWithTheServersReply) {
  TPopSettings s = Plain();
  s.Password = "wrong";
  try {
    client.Connect(s);
    FAIL() << "logged in with a wrong password";
  } catch (const EError& e) {
    // The error text is the server's own reply, passed on to the caller.
    EXPECT_TRUE(e.MessageText().startsWith("-ERR")) << e.MessageText().toStdString();
    EXPECT_TRUE(e.MessageText().contains("Authentication failed")) << e.MessageText().toStdString();
  }
  EXPECT_FALSE(client.Connected());
}

TEST_F(Pop3ClientTest, TlsByStlsAndImplicitlyIsAtLeastVersionOneTwoWhateverTheSettingAsks) {
  server->AddMessage(user, 1, Message(1));
  struct Case {
    int method;
    bool implicit;
  };
  // Auto, SSL and TLS each run once over STLS on the plain port and once with TLS from the first
  // byte.
  for (const Case c : {Case{2, false}, Case{3, false}, Case{4, false}, Case{2, true}, Case{3, true}, Case{4, true}}) {
    // Cleared for each round, so the positions below belong to this session alone.
    log.lines.clear();
    client.Connect(Settings(c.method, c.implicit ? server->TlsPort() : server->PlainPort()));
    EXPECT_TRUE(client.IsEncrypted());
    // Even the setting named SSL must not lead to an older protocol.
    EXPECT_TRUE(client.SessionProtocolName() == "TLS 1.2" || client.SessionProtocolName() == "TLS 1.3")
        << client.SessionProtocolName().toStdString();
    EXPECT_EQ(client.Retrieve(1), Message(1));
    client.Quit();
    // Over STLS the upgrade must come before the user name. On the TLS port the command must not
    // appear at all.
    const qsizetype stls = log.IndexOf("SENT:STLS");
    const qsizetype userLine = log.IndexOf("SENT:USER");
    ASSERT_GE(userLine, 0);
    if (c.implicit)
      EXPECT_EQ(stls, -1);
    else
      EXPECT_TRUE(stls >= 0 && stls < userLine);
    // The log shows a mask in place of the password, and the next check makes sure that the
    // password itself is nowhere in it.
    EXPECT_GE(log.IndexOf("SENT:PASS *~*~*~*"), 0);
    EXPECT_EQ(log.IndexOf("pw-" + user), -1) << log.lines.join("\n").toStdString();
    EXPECT_GE(log.IndexOf("Enabling SSL: "), 0);
  }
}

TEST_F(Pop3ClientTest, AServerCertificateOfAnUnknownAuthorityIsRefusedBeforeLogin) {
  qvt::test::TestCertificateAuthority other(QStringLiteral("Other Test CA"));
  // Takes the place of the authority set in SetUp, so the server's certificate now has an unknown
  // issuer.
  client.SetExtraCaCertificates(other.CaCertificates());
  for (const int port : {server->PlainPort(), server->TlsPort()}) {
    log.lines.clear();
    EXPECT_THROW(client.Connect(Settings(4, port)), EError);
    EXPECT_FALSE(client.Connected());
    // The refusal has to come before the login, so neither name nor password leaves the client.
    EXPECT_EQ(log.IndexOf("SENT:USER"), -1);
    EXPECT_EQ(log.IndexOf("SENT:PASS"), -1);
  }
}

TEST_F(Pop3ClientTest, LineBreaksInTheSettingsSendNothing) {
  server->AddMessage(user, 1, Message(1));
  TPopSettings s = Plain();
  // Sent as it stands, the line break would end the USER line and make DELE 1 a command of its
  // own.
  s.Username = user + "\r\nDELE 1";
  EXPECT_THROW(client.Connect(s), EError);
  EXPECT_EQ(log.IndexOf("SENT:USER"), -1);
  s = Plain();
  // A bare LF must be refused as well, not just CR LF.
  s.Password += "\nQUIT";
  EXPECT_THROW(client.Connect(s), EError);
  EXPECT_EQ(log.IndexOf("SENT:PASS"), -1);
  EXPECT_EQ(server->MessageCount(user), 1);
}

TEST_F(Pop3ClientTest, NoCredentialsAreSentWhenTheServerRefusesTls) {
  RefusingServer refusing;
  try {
    // Method 4 on a port other than the implicit TLS port makes the client ask for STLS, which
    // this server refuses.
    client.Connect(MakePopSettings("127.0.0.1", "someone", "secret-pw", 4, refusing.Port()));
    FAIL();
  } catch (const EError& e) {
    EXPECT_TRUE(e.MessageText().startsWith("The POP server does not offer TLS: -ERR")) << e.MessageText().toStdString();
  }
  // STLS is all the server ever received: the client does not fall back to a login in plain text.
  EXPECT_EQ(refusing.received, QByteArray("STLS\r\n"));
}

// Replies injected after "+OK" to STLS, before the handshake, are not read
// as the answers to the commands sent inside TLS.
TEST_F(Pop3ClientTest, RepliesSentBeforeTheTlsHandshakeAreDiscarded) {
  using qvt::test::ScriptedLineServer;
  // Covers one whole line, two lines and a line without an end. If it were kept, the unfinished
  // one would run into the first reply inside TLS.
  for (const QByteArray& injected : {QByteArray("-ERR INJECTED\r\n"), QByteArray("+OK INJECTED\r\n-ERR INJECTED\r\n"),
                                    QByteArray("-ERR INJECTED")}) {
    log.lines.clear();
    ScriptedLineServer peer(authority, "+OK ready\r\n",
                            {{"STLS", "+OK begin TLS\r\n" + injected, ScriptedLineServer::TWhen::Plain, true},
                             {"USER", "+OK user\r\n", ScriptedLineServer::TWhen::Tls},
                             {"PASS", "-ERR wrong password\r\n", ScriptedLineServer::TWhen::Tls}});
    try {
      client.Connect(MakePopSettings("127.0.0.1", "someone", "secret-pw", 4, peer.Port()));
      ADD_FAILURE() << "the wrong password was taken";
    } catch (const EError& e) {
      // The refusal of the password is the expected end. Getting exactly this text shows that each
      // command was matched with its own reply.
      EXPECT_EQ(e.MessageText(), "-ERR wrong password") << injected.toStdString();
    }
    // Also proves the channel: name and password arrive only after TLS has started.
    EXPECT_EQ(peer.Received(), QStringList({"plain: STLS", "tls: USER someone", "tls: PASS secret-pw"}))
        << injected.toStdString();
    EXPECT_EQ(log.IndexOf("INJECTED"), -1) << log.lines.join("\n").toStdString();
  }
}

TEST_F(Pop3ClientTest, AMessageOverTheSizeLimitStaysOnTheServer) {
  server->AddMessage(user, 1, Message(1, 500));
  server->AddMessage(user, 2, Message(2, 3000));
  server->AddMessage(user, 3, Message(3, 700));
  TRetrievalAccounts accounts;
  // The limit is in kilobytes of 1024 bytes. Messages 1 and 3 stay below it, message 2 with at
  // least 3000 bytes does not.
  accounts.PopMaxMessageSize = 1;
  client.Connect(Plain());
  const QMap<int, qint64> sizes = client.List();
  QStringList read;
  for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
    // The size from LIST decides before anything is fetched, so the large message is neither
    // retrieved nor deleted.
    if (accounts.IsPopMessageTooLarge(it.value())) continue;
    read << ParseMimeMessage(client.Retrieve(it.key())).Subject;
    client.Delete(it.key());
  }
  client.Quit();
  EXPECT_EQ(read, QStringList({"Message 1", "Message 3"}));
  EXPECT_EQ(server->MessageCount(user), 1);
  client.Connect(Plain());
  EXPECT_EQ(ParseMimeMessage(client.Retrieve(1)).Subject, "Message 2");
  client.Quit();
}

TEST_F(Pop3ClientTest, ADroppedConnectionMidMessageEndsTheSessionAndKeepsTheMailbox) {
  server->AddMessage(user, 1, Message(1, 20000));
  server->AddMessage(user, 2, Message(2));
  CuttingProxy proxy(server->PlainPort(), 5000, CuttingProxy::Mode::Drop);
  client.Connect(Settings(0, proxy.Port()));
  // Marked before the connection breaks. Since no QUIT follows, both messages must still be there
  // at the end.
  client.Delete(2);
  try {
    client.Retrieve(1);
    FAIL();
  } catch (const EError& e) {
    EXPECT_TRUE(e.MessageText().toUpper().contains("GRACEFULLY")) << e.MessageText().toStdString();
  }
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(server->MessageCount(user), 2);
}

TEST_F(Pop3ClientTest, AServerThatStallsMidMessageTimesOut) {
  server->AddMessage(user, 1, Message(1, 20000));
  CuttingProxy proxy(server->PlainPort(), 5000, CuttingProxy::Mode::Stall);
  client.Connect(Settings(0, proxy.Port()));
  // Set after the login, so connecting keeps its 10 seconds and only the stalled read ends after
  // 1.5. The new value must apply to the open connection.
  client.SetTimeOut(1500);
  try {
    client.Retrieve(1);
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Read timed out.");
  }
  EXPECT_FALSE(client.Connected());
}

TEST(Pop3Sizes, LimitInKilobytes) {
  TRetrievalAccounts accounts;
  accounts.PopMaxMessageSize = 0;  // no limit
  EXPECT_FALSE(accounts.IsPopMessageTooLarge(1 << 30));
  accounts.PopMaxMessageSize = 100;
  // 100 KB are 102400 bytes. That exact size is still accepted; one byte more is too large.
  EXPECT_FALSE(accounts.IsPopMessageTooLarge(102400));
  EXPECT_TRUE(accounts.IsPopMessageTooLarge(102401));
}

TEST(Pop3Names, SSLMethodNames) {
  EXPECT_EQ(SSLMethodName(0), "None (0)");
  EXPECT_EQ(SSLMethodName(2), "Auto (2)");
  EXPECT_EQ(SSLMethodName(3), "SSL (3)");
  EXPECT_EQ(SSLMethodName(4), "TLS (4)");
  // A number without a name is still shown, so an odd stored value can be recognised.
  EXPECT_EQ(SSLMethodName(7), "Unknown (7)");
}
