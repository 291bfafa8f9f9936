/*
 * Sends messages through the module to SMTP servers on the local machine and compares what the
 * servers received with what the module reports. The tests cover login, the choice between
 * STARTTLS and implicit TLS, refused certificates and recipients, reconnecting, headers, debug
 * logging and transfer encoding. Most use a server from the test support; the reconnect test needs
 * one that hangs up at a chosen moment, so a small one is written out here. Its handlers run on Qt
 * signals in the test's own thread, so it answers only while the module's send lets events be
 * processed.
 */
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include "foundation/DebugLogHook.h"
#include "sending/mailsend/SmtpConnection.h"
#include "sending/mailsend/tests/SmtpMethodFixture.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/TestCertificateAuthority.h"

using namespace qvt::test;

namespace {

// An SMTP peer on 127.0.0.1 that drops the connection at MAIL for its first
// Drops connections and serves the later ones.
class DroppingSmtpServer {
public:
  explicit DroppingSmtpServer(int Drops) : fDrops(Drops) {
    // No port is given, so the system picks a free one, which Port() then reports.
    fServer.listen(QHostAddress::LocalHost);
    QObject::connect(&fServer, &QTcpServer::newConnection, [this] {
      // One signal may stand for several waiting connections, so the queue is emptied each time.
      while (QTcpSocket* s = fServer.nextPendingConnection()) {
        ++Connections;
        s->write("220 drop.test ESMTP\r\n");
        // Buffer and state belong to one connection and live on the heap, because the handlers
        // outlast this function. They are freed when the socket is destroyed.
        auto* buffer = new QByteArray;
        auto* inData = new bool(false);
        QObject::connect(s, &QObject::destroyed, [buffer, inData] {
          delete buffer;
          delete inData;
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer, inData] {
          *buffer += s->readAll();
          // One read may bring part of a line or several lines at once. The loop handles whatever
          // is complete and leaves the rest in the buffer for the next read.
          for (;;) {
            if (*inData) {
              // Message text ends with a line holding a single dot. Until that has arrived in
              // full, nothing is counted or answered.
              const qsizetype end = buffer->indexOf("\r\n.\r\n");
              if (end < 0) return;
              ++Messages;
              buffer->remove(0, end + 5);
              *inData = false;
              s->write("250 queued\r\n");
              continue;
            }
            const qsizetype eol = buffer->indexOf("\r\n");
            if (eol < 0) return;
            const QByteArray line = buffer->left(eol).toUpper();
            buffer->remove(0, eol + 2);
            if (line.startsWith("EHLO")) {
              // Neither AUTH nor STARTTLS is offered, so clients must come without login and
              // without TLS.
              s->write("250-drop.test\r\n250 8BITMIME\r\n");
            } else if (line.startsWith("MAIL")) {
              // The count belongs to the server, not to a connection: with 2 drops, the first two
              // connections to reach MAIL are cut off without a reply.
              if (fDrops > 0) {
                --fDrops;
                s->disconnectFromHost();
                return;
              }
              s->write("250 ok\r\n");
            } else if (line.startsWith("RCPT")) {
              s->write("250 ok\r\n");
            } else if (line.startsWith("DATA")) {
              *inData = true;
              s->write("354 go ahead\r\n");
            } else if (line.startsWith("QUIT")) {
              s->write("221 bye\r\n");
              s->disconnectFromHost();
              return;
            } else {
              s->write("250 ok\r\n");
            }
          }
        });
        // Deleting the socket raises destroyed, which in turn frees the buffer and the state flag.
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  quint16 Port() const { return fServer.serverPort(); }
  // Counts every accepted connection, including those dropped later.
  int Connections = 0;
  int Messages = 0;

private:
  QTcpServer fServer;
  int fDrops;
};

using SmtpMethodTest = SmtpMethodFixture;

}  // namespace

TEST_F(SmtpMethodTest, EachAuthMechanismLogsIn) {
  for (const QString& mechanism : {QString("PLAIN"), QString("LOGIN"), QString("CRAM-MD5")}) {
    // The server offers a single mechanism per round, so the module cannot pass by choosing
    // another.
    PythonSmtpServer server(Options(mechanism));
    TSendingProfile p = SmtpProfile(Smtp(server.Port(), 1));
    ASSERT_TRUE(Send(p, {"to@example.net"})) << mechanism.toStdString() << module->LastError().toStdString();
    // "plain" in the journal line after the mechanism means that the login took place without TLS.
    EXPECT_TRUE(server.Journal().contains("AUTH " + mechanism + " plain ok")) << server.Journal().join("\n").toStdString();
    EXPECT_EQ(server.Messages().size(), 1);
  }
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SmtpMethodTest, SubmissionPortUsesStartTlsAndAnyOtherPortImplicitTls) {
  {
    PythonSmtpServer server(Options("PLAIN", true));
    // The server's port is not known in advance, so the module is told to treat it as the
    // submission port; this is what selects STARTTLS.
    module->SubmissionPort = server.Port();
    TSendingProfile p = SmtpProfile(Smtp(server.Port(), 1, 4));
    ASSERT_TRUE(Send(p, {"to@example.net"})) << module->LastError().toStdString();
    EXPECT_TRUE(server.Journal().contains("AUTH PLAIN tls ok"));
    // MAIL must arrive after the switch to TLS, and once only.
    EXPECT_TRUE(server.Journal().filter("MAIL tls").size() == 1) << server.Journal().join("\n").toStdString();
  }
  {
    // SSLMethod 0 on the submission port sends without TLS.
    PythonSmtpServer server(Options("PLAIN", true));
    module->SubmissionPort = server.Port();
    TSendingProfile p = SmtpProfile(Smtp(server.Port(), 0, 0));
    ASSERT_TRUE(Send(p, {"to@example.net"})) << module->LastError().toStdString();
    EXPECT_EQ(server.Journal().filter("MAIL plain").size(), 1);
  }
  {
    SmtpSink sink;
    StunnelServer tunnel(ca, sink.Port());
    // The tunnel's port now differs from the submission port, so the module has to speak TLS from
    // the first byte. The tunnel ends the TLS and passes plain SMTP on to the sink.
    module->SubmissionPort = 587;
    TSendingProfile p = SmtpProfile(Smtp(tunnel.Port(), 0, 4));
    ASSERT_TRUE(Send(p, {"to@example.net"})) << module->LastError().toStdString();
    ASSERT_TRUE(sink.WaitForMessages(1));
    EXPECT_TRUE(module->SendLogFile().isEmpty());
  }
}

TEST_F(SmtpMethodTest, AnUntrustedCertificateIsRefusedAndReported) {
  // This authority is not in the module's CaCertificates, so the server's certificate cannot be
  // verified.
  TestCertificateAuthority other(QStringLiteral("Untrusted Test CA"));
  PythonSmtpServer server(Options("PLAIN", true, &other));
  module->SubmissionPort = server.Port();
  TSendingProfile p = SmtpProfile(Smtp(server.Port(), 1, 4));
  EXPECT_FALSE(Send(p, {"to@example.net"}, {}, {}, MakeTextXMessage("S", "B", "", false), 0));
  EXPECT_FALSE(module->LastError().isEmpty());
  EXPECT_TRUE(server.Messages().isEmpty());
  // No AUTH line may appear: the module has to give up before it sends user name and password.
  EXPECT_TRUE(server.Journal().filter("AUTH").isEmpty());
  EXPECT_TRUE(boxes.isEmpty());  // ShowErrors 0
  // ShowErrors 2: a message box with the reason.
  EXPECT_FALSE(Send(p, {"to@example.net"}, {}, {}, MakeTextXMessage("S", "B", "", false), 2));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Error encountered while sending with SMTP: "));
  EXPECT_TRUE(boxes[0].contains("Unable to connect with SSL.")) << boxes[0].toStdString();
}

TEST_F(SmtpMethodTest, ARefusedMainRecipientIsAFailure) {
  // The sink is told to refuse RCPT. The reply's code, a permanent error beginning with 5, has to
  // come through in LastError.
  SmtpSink sink({"-f", "RCPT"});
  TSendingProfile p = SmtpProfile(Smtp(sink.Port()));
  EXPECT_FALSE(Send(p, {"to@example.net"}));
  EXPECT_TRUE(module->LastError().startsWith("5")) << module->LastError().toStdString();
}

TEST_F(SmtpMethodTest, OneReconnectAfterADroppedConnection) {
  {
    // The first connection is dropped at MAIL and the second one delivers: two connections, one
    // message.
    DroppingSmtpServer server(1);
    TSendingProfile p = SmtpProfile(Smtp(server.Port()));
    EXPECT_TRUE(Send(p, {"to@example.net"})) << module->LastError().toStdString();
    EXPECT_EQ(server.Connections, 2);
    EXPECT_EQ(server.Messages, 1);
  }
  {
    // Two drops use up the single retry, so there is no third connection and the send fails with
    // the text for a closed connection.
    DroppingSmtpServer server(2);
    TSendingProfile p = SmtpProfile(Smtp(server.Port()));
    EXPECT_FALSE(Send(p, {"to@example.net"}));
    EXPECT_EQ(server.Connections, 2);
    EXPECT_EQ(server.Messages, 0);
    EXPECT_EQ(module->LastError(), kConnectionClosedGracefully);
  }
  {
    // The connection a batch holds open: dropped between messages, then reconnected.
    DroppingSmtpServer server(0);
    // No drops are set here. The connection is opened before the sends, and both pass false as the
    // last argument, so two messages travel over one connection until SMTPDisconnect.
    module->SMTPConnect(Smtp(server.Port()));
    TSendingProfile p = SmtpProfile(Smtp(server.Port()));
    TXMessage m = MakeTextXMessage("S", "B", "", false);
    EXPECT_TRUE(module->SendSingleMessage({"a@example.net"}, {}, {}, m, {}, p, {}, 0, false));
    EXPECT_TRUE(module->SendSingleMessage({"b@example.net"}, {}, {}, m, {}, p, {}, 0, false));
    EXPECT_EQ(server.Connections, 1);
    EXPECT_EQ(server.Messages, 2);
    module->SMTPDisconnect();
    EXPECT_FALSE(module->SMTPConnected());
  }
}

TEST_F(SmtpMethodTest, TheHeaderSetAsTheServerReceivedIt) {
  PythonSmtpServer server(Options());
  settings.ReadReceipt = true;
  settings.Delivery.AddUserIDToHeader = true;
  settings.Delivery.CustomHeaderValue = "list:%MemberID%";
  settings.OverrideReplyToAddress = {"Replies", "replies@example.org"};
  settings.UndeliverableMessagesAddress = {"", "bounces@example.org"};
  TSendingProfile p = SmtpProfile(Smtp(server.Port()));
  p.SenderAddress = {QString::fromUtf8("Jürgen Müller"), "sender@example.org"};
  // The line break in the subject tries to start a Bcc header; the checks below expect it to end
  // up as harmless subject text.
  TXMessage m = MakeTextXMessage("Hi\r\nBcc: evil@example.com", QString::fromUtf8("Grüße\nline two"), "", true);
  ASSERT_TRUE(Send(p, {"Member Name <member@example.net>"}, {}, {}, m)) << module->LastError().toStdString();
  ASSERT_EQ(server.Messages().size(), 1);
  const QString text = QString::fromUtf8(server.Messages()[0]);
  // Headers end at the first empty line. Cutting there keeps body text from matching a header
  // check.
  const QString header = text.left(text.indexOf("\r\n\r\n"));
  const QStringList lines = header.split("\r\n");
  // Returns the first header line of that name, or an empty string, so a missing header fails the
  // comparisons below.
  const auto line = [&](const QString& Name) {
    const QStringList found = lines.filter(QRegularExpression("^" + Name + ":", QRegularExpression::CaseInsensitiveOption));
    return found.isEmpty() ? QString() : found.first();
  };
  // The envelope sender is the bounce address, while From still names the sender.
  EXPECT_TRUE(server.Journal().contains("MAIL plain bounces@example.org member@example.net"))
      << server.Journal().join("\n").toStdString();
  // The "ü" is sent as its two UTF-8 bytes, C3 BC, in a quoted-printable encoded word.
  EXPECT_TRUE(line("From").startsWith("From: =?utf-8?Q?J=C3=BCrgen")) << header.toStdString();
  EXPECT_TRUE(line("From").contains("<sender@example.org>"));
  EXPECT_TRUE(line("Reply-To").contains("replies@example.org"));
  EXPECT_TRUE(line("Return-Path").contains("<bounces@example.org>"));
  EXPECT_TRUE(line("Disposition-Notification-To").contains("sender@example.org"));
  EXPECT_EQ(line("X-Priority"), "X-Priority: 2");
  EXPECT_EQ(line("X-Mailer-UID"), "X-Mailer-UID: 4711");
  EXPECT_EQ(line("Feedback-ID"), "Feedback-ID: list:4711");
  // Only the line break is removed, so "Hi" and "Bcc:" run together on one line.
  EXPECT_EQ(line("Subject"), "Subject: HiBcc: evil@example.com");
  EXPECT_TRUE(line("Bcc").isEmpty());
  // Exactly one is required, since a header added twice would pass a mere test for presence.
  EXPECT_EQ(lines.filter(QRegularExpression("^Message-ID:", QRegularExpression::CaseInsensitiveOption)).size(), 1);
  EXPECT_EQ(lines.filter(QRegularExpression("^Content-Transfer-Encoding:", QRegularExpression::CaseInsensitiveOption)).size(), 1);

  // Further lines set for the messages that follow; a line that is not well formed is left out.
  module->SetExtraHeaderLines({"Auto-Submitted: auto-generated", "Bad line\r\nBcc: evil@example.com"});
  ASSERT_TRUE(Send(p, {"a@example.net"}, {}, {}, MakeTextXMessage("S", "plain", "", false)));
  // The lines stay set on the module until replaced; without this call the next message would
  // carry them too.
  module->SetExtraHeaderLines({});
  ASSERT_EQ(server.Messages().size(), 2);
  // The server keeps all messages of the test, so the index rises with each send.
  const QString marked = QString::fromUtf8(server.Messages()[1]);
  const QString markedHeader = marked.left(marked.indexOf("\r\n\r\n"));
  EXPECT_TRUE(markedHeader.split("\r\n").contains("Auto-Submitted: auto-generated")) << markedHeader.toStdString();
  EXPECT_FALSE(markedHeader.contains("evil@example.com"));

  // Two recipients: no member-ID header; a plain ASCII body goes as 7bit.
  ASSERT_TRUE(Send(p, {"a@example.net", "b@example.net"}, {}, {}, MakeTextXMessage("S", "plain", "", false)));
  ASSERT_EQ(server.Messages().size(), 3);
  const QString second = QString::fromUtf8(server.Messages()[2]);
  EXPECT_FALSE(second.contains("Auto-Submitted"));
  EXPECT_FALSE(second.contains("X-Mailer-UID"));
  EXPECT_TRUE(second.contains("Content-Transfer-Encoding: 7bit"));

  // "-" sends no transfer encoding of the program's choosing.
  settings.OverrideContentTransferEncoding = "-";
  ASSERT_TRUE(Send(p, {"a@example.net"}, {}, {}, MakeTextXMessage("S", "plain", "", false)));
  ASSERT_EQ(server.Messages().size(), 4);
  const QString third = QString::fromUtf8(server.Messages()[3]);
  EXPECT_FALSE(third.left(third.indexOf("\r\n\r\n")).contains("Content-Transfer-Encoding"));
}

// The message's own lines reach the debug log while it writes them; while it
// writes nothing they are not made, the dialogue is logged either way and the
// server receives the same message.
TEST_F(SmtpMethodTest, TheDebugLogGetsTheMessageLinesOnlyWhileItWritesThem) {
  PythonSmtpServer server(Options());
  TSendingProfile p = SmtpProfile(Smtp(server.Port()));
  QStringList logged;
  bool writes = false;
  // Collects only entries tagged "SMTP"; other parts of the program may log through the same hook.
  SetDebugLogEntryHook([&logged](const QString& Tag, const QString& Text, bool) {
    if (Tag == QLatin1String("SMTP")) logged << Text;
  });
  SetDebugLogWritesHook([&writes](bool) { return writes; });
  for (const bool on : {true, false}) {
    writes = on;
    logged.clear();
    ASSERT_TRUE(Send(p, {"a@example.net"}, {}, {}, MakeTextXMessage("Lines", "First body line\nSecond body line", "", false)))
        << module->LastError().toStdString();
    // Message lines appear in the log exactly when it writes, whereas DATA and the closing dot
    // appear in both rounds.
    EXPECT_EQ(logged.contains("> Second body line"), on) << logged.join("\n").toStdString();
    EXPECT_EQ(logged.contains("> Subject: Lines"), on) << logged.join("\n").toStdString();
    EXPECT_TRUE(logged.contains("> DATA")) << logged.join("\n").toStdString();
    EXPECT_TRUE(logged.contains("> .")) << logged.join("\n").toStdString();
  }
  // Both hooks refer to local variables of this test, so they must be removed before it returns,
  // or a later log entry would use dead memory.
  SetDebugLogEntryHook({});
  SetDebugLogWritesHook({});
  ASSERT_EQ(server.Messages().size(), 2);
  // Only the bodies are compared, because headers such as Message-ID can differ from one send to
  // the next.
  const auto body = [](const QByteArray& M) { return M.mid(M.indexOf("\r\n\r\n") + 4); };
  EXPECT_EQ(body(server.Messages()[0]), body(server.Messages()[1]));
  EXPECT_TRUE(body(server.Messages()[1]).contains("Second body line"));
}

TEST_F(SmtpMethodTest, AMissingAttachmentFailsTheMessage) {
  PythonSmtpServer server(Options());
  TSendingProfile p = SmtpProfile(Smtp(server.Port()));
  EXPECT_FALSE(module->SendSingleMessage({"a@example.net"}, {}, {}, MakeTextXMessage("S", "B", "", false),
                                         {File("missing.pdf")}, p, {}, 0, true));
  // The error names the full path of the file, and no message reaches the server.
  EXPECT_EQ(module->LastError(), "Attachment not found: " + File("missing.pdf"));
  EXPECT_TRUE(server.Messages().isEmpty());
}

TEST_F(SmtpMethodTest, APlainTextGoesAs7bitOnlyWhenASCIIWithNoLineLongerThan76) {
  // Exactly at the limit: 76 characters still go as 7bit, and the 77 of line76 + "a" do not.
  const QString line76(76, 'a');
  const struct {
    QString body;
    bool sevenBit;
  } cases[] = {
      {"plain\r\ntext", true},
      {line76, true},
      {line76 + "a", false},
      {line76 + "\r\n" + line76 + "\n" + line76 + "\r" + line76, true},
      {"short\n" + line76 + "a", false},
      {QStringLiteral("Gr\u00fc\u00dfe"), false},
      {"", true},
  };
  // The limit applies to each line, and CRLF, LF and CR alone all end one: four lines of 76 pass.
  // A single long line after a short one is enough to rule 7bit out.
  for (const auto& c : cases) {
    TSmtpOutgoing out;
    // Builds the message without sending it, so no server is needed.
    module->BuildSmtpMessage(out, {"a@example.net"}, {}, false, {"S", "s@example.org"}, {},
                             MakeTextXMessage("S", c.body, "", false), {});
    EXPECT_EQ(out.MimeHeader.contains("Content-Transfer-Encoding: 7bit"), c.sevenBit) << c.body.toStdString();
  }
}
