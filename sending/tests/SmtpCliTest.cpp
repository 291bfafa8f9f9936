/*
 * Runs the SMTP client against servers on the loopback interface and checks its result codes, its
 * traced dialogue and the messages that arrive. A test points a harness's client at a server with
 * an Address overload, usually fills a default message with Envelope, and then sends it whole or
 * runs single requests in protocol order. Shared servers stand for ordinary delivery, while
 * scripted and hand-made peers fix the exact replies and their timing. In the trace, "> " marks a
 * line sent and "< " a line received. Sink dumps pass through SinkMessage, and through a Python
 * parser where the MIME structure matters, so the client's encoding is judged by other code.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <limits>
#include <stdexcept>
#include <utility>

#include "sending/EmailServerMime.h"
#include "sending/SmtpCli.h"
#include "sending/tests/SmtpClientHarness.h"
#include "testsupport/TempDir.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/PythonMail.h"
#include "testsupport/mail/ScriptedLineServer.h"
#include "testsupport/mail/TestCertificateAuthority.h"

using namespace qvt::test;

namespace {

// The sign-on name set here is expected again after EHLO and HELO and as the domain of the
// Message-ID, so changing it breaks those tests.
void Address(Te_SmtpCli& C, const TestServerProcess& Server) {
  C.Host = Server.Address();
  C.Port = QString::number(Server.Port());
  C.SignOn = QStringLiteral("client.test");
  // In seconds. Tests of the limit itself set their own value, and must do so after this call.
  C.TimeOut = 20;
}

// Must stay in step with the overload above, because the scripted dialogues expect the same "EHLO
// client.test".
void Address(Te_SmtpCli& C, const ScriptedLineServer& Server) {
  C.Host = QStringLiteral("127.0.0.1");
  C.Port = QString::number(Server.Port());
  C.SignOn = QStringLiteral("client.test");
  C.TimeOut = 20;
}

void Envelope(Te_SmtpCli& C) {
  C.FromName = QStringLiteral("Sender <sender@example.org>");
  C.RcptName = QStringList{QStringLiteral("rcpt@example.net")};
  C.HdrFrom = C.FromName;
  C.HdrTo = QStringLiteral("rcpt@example.net");
  C.HdrSubject = QStringLiteral("Test");
  C.MailMessage = QStringList{QStringLiteral("Hello.")};
}

// The message part of a smtp-sink dump: after its own header lines, which
// end with the three-line Received header, and before the empty line it adds.
QByteArray SinkMessage(const QByteArray& Dump) {
  // The leading line feed makes the search match only at the start of a line. In "X-A:
  // 1\nReceived: a\n\tb\n\tc\nDate: ..." it finds index 6, the loop steps to the breaks at 18, 21
  // and 24, and the message starts at 25. Without a Received header, or with fewer than three
  // breaks after it, end is -1 and the whole dump is returned.
  const qsizetype received = Dump.indexOf("\nReceived: ");
  qsizetype end = received;
  for (int i = 0; i < 3 && end >= 0; ++i) end = Dump.indexOf('\n', end + 1);
  QByteArray message = end < 0 ? Dump : Dump.mid(end + 1);
  // Takes off one line feed only: "Hello.\n\n" becomes "Hello.\n", so the message keeps the break
  // of its own last line.
  if (message.endsWith("\n\n")) message.chop(1);
  return message;
}

// Dumps hold bare LF, while the parser is given the line breaks of the wire. The input must not
// contain CR LF already, or it would come out as CR CR LF. The parameter is a copy, so the
// caller's dump stays as it was.
QByteArray Crlf(QByteArray Lf) { return Lf.replace("\n", "\r\n"); }

// Finds a part of a line, where QStringList::contains compares whole lines. The tests choose
// between the two on purpose.
bool Shows(const QStringList& Lines, const QString& Part) {
  for (const QString& l : Lines)
    if (l.contains(Part)) return true;
  return false;
}

}  // namespace

// The answer is the user name, a space and the HMAC-MD5 of the challenge in lower-case hex, keyed
// with the password. The challenge goes in already decoded from Base64 and with its angle
// brackets, which are part of the digested text.
TEST(SmtpClientRoutines, CramMD5AnswerOfTheRfcExample) {
  EXPECT_EQ(CramMD5Response("tim", "tanstaaftanstaaf", "<1896.697170952@postoffice.reston.mci.net>"),
            "tim b913a602c7eda7a495b4e6e7334d3890");
}

TEST(SmtpClientRoutines, AuthOnlyEncryptedOrToLoopback) {
  struct Case {
    bool Encrypted;
    const char* Peer;
    bool Allowed;
  } cases[] = {{false, "127.0.0.1", true},  {false, "127.0.0.5", true}, {false, "::1", true},
               {false, "192.0.2.10", false}, {true, "192.0.2.10", true}, {false, "10.1.2.3", false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsSmtpAuthAllowed(c.Encrypted, QHostAddress(QString::fromLatin1(c.Peer))), c.Allowed) << c.Peer;
}

// The quoted "<John>" shows that the first angle bracket is not necessarily the address. Without
// brackets the first word is taken. In the last case line breaks stand both in the name and inside
// the brackets; one left in the address would end the MAIL or RCPT command early.
TEST(SmtpClientRoutines, EnvelopeAddressFromDisplayTexts) {
  const char* cases[][2] = {{"a@example.org", "a@example.org"},
                            {"John Smith <js@example.org>", "js@example.org"},
                            {"\"Smith, <John>\" <js@example.org>", "js@example.org"},
                            {"'J S' <js@example.org>", "js@example.org"},
                            {"js@example.org John Smith", "js@example.org"},
                            {"<js@example.org>", "js@example.org"},
                            {"Bad\r\nName <js@example.org\r\n>", "js@example.org"}};
  for (const auto& c : cases) EXPECT_EQ(ExtractSmtpAddress(c[0]), c[1]) << c[0];
}

// Misuse is reported by an exception at the call, not by a status code, since no request was
// started that could complete.
TEST(SmtpClient, RequestsOutsideTheirStateThrow) {
  Te_SmtpCli client;
  EXPECT_THROW(client.MailFrom(), ESmtpException);
  EXPECT_THROW(client.Helo(), ESmtpException);
  // Entries of blanks count as no recipient at all, so the request has nothing to send.
  client.RcptName = QStringList{"  ", ""};
  EXPECT_THROW(client.RcptTo(), ESmtpException);
  EXPECT_THROW(client.SetEmailFiles({"/no/such/file.pdf"}), ESmtpException);
  // A path with a %...% field is accepted without the file existing, and blank entries are
  // dropped: two names go in and one remains. The plain missing path refused just before has left
  // nothing in the list.
  EXPECT_NO_THROW(client.SetEmailFiles({"/no/such/%FirstName%.pdf", "  "}));
  EXPECT_EQ(client.EmailFiles(), QStringList{"/no/such/%FirstName%.pdf"});
}

// One message through smtp-sink: headers as RFC 5322 wants them, the body
// dot-stuffed on the wire and back intact in the sink, 8-bit text in
// quoted-printable, no line over 998 characters.
TEST(SmtpClient, DeliversAMessageToTheSink) {
  SmtpSink sink;
  SmtpClientHarness h;
  Address(h.Client, sink);
  Envelope(h.Client);
  h.Client.HdrTo = QStringLiteral("First One <one@example.net>, \"Two, Second\" <two@example.net>");
  // A line break in the subject must not start a new header field. The breaks are removed and the
  // text stays in the subject, which is why "KölnBcc:" is expected further down.
  h.Client.HdrSubject = QString::fromUtf8("Grüße aus Köln\r\nBcc: victim@example.com");
  h.Client.HdrFrom = QString::fromUtf8("Jörg Müller <sender@example.org>");
  const QString longLine(2500, QLatin1Char('y'));
  // Each line has its purpose: a lone dot would end the message if sent as it is, a leading dot
  // has to be doubled, the euro sign does not exist in ISO-8859-1, and 2500 characters exceed the
  // limit of 998 in a line.
  h.Client.MailMessage = QStringList{".", ".leading dot", QString::fromUtf8("Grüße, 5 €"), longLine, "end"};
  h.Client.CharSet = QStringLiteral("iso-8859-1");
  ASSERT_EQ(h.SendMessage(), 0) << h.Client.ErrorMessage().toStdString();
  ASSERT_TRUE(sink.WaitForMessages(1));

  EXPECT_TRUE(Shows(h.Shown, "> ..leading dot"));
  // Compares the whole line, because "> ..leading dot" would satisfy a search for a part as well.
  EXPECT_TRUE(h.Shown.contains("> .."));
  const QByteArray dump = sink.Messages().value(0);
  // The envelope carries the bare address, although the From text has a display name.
  EXPECT_TRUE(dump.contains("X-Mail-Args: <sender@example.org>"));
  // The header is folded at the comma between two recipients, while the comma inside the quoted
  // name is no place to fold.
  EXPECT_TRUE(dump.contains("\nTo: First One <one@example.net>,\n\t\"Two, Second\" <two@example.net>\n"));
  EXPECT_FALSE(dump.contains("\nBcc:"));
  for (const QByteArray& line : dump.split('\n')) EXPECT_LE(line.size(), 998);

  const QJsonObject parsed = ParseMessageWithPython(Crlf(SinkMessage(dump)));
  const QJsonObject headers = parsed.value("headers").toObject();
  EXPECT_EQ(headers.value("Subject").toString(), QString::fromUtf8("Grüße aus KölnBcc: victim@example.com"));
  EXPECT_EQ(headers.value("From").toString(), QString::fromUtf8("Jörg Müller <sender@example.org>"));
  EXPECT_EQ(parsed.value("message_ids").toArray().size(), 1);
  const QJsonObject part = parsed.value("parts").toArray()[0].toObject();
  // The charset asked for cannot carry the euro sign: the text goes in UTF-8.
  EXPECT_EQ(part.value("charset").toString(), "utf-8");
  EXPECT_EQ(part.value("encoding").toString(), "quoted-printable");
  // The payload is compared after decoding, so the soft breaks that quoted-printable puts into the
  // long line are gone again. The last line ends with CR LF too, although the list holds no empty
  // entry after it.
  EXPECT_EQ(QString::fromUtf8(PartPayload(part)),
            ".\r\n.leading dot\r\n" + QString::fromUtf8("Grüße, 5 €") + "\r\n" + longLine + "\r\nend\r\n");
}

TEST(SmtpClient, AsciiBodyGoesAs7BitWithTheAskedCharset) {
  SmtpSink sink;
  SmtpClientHarness h;
  Address(h.Client, sink);
  Envelope(h.Client);
  h.Client.ContentType = smtpHtml;
  h.Client.MailMessage = QStringList{"<p>plain ascii</p>"};
  ASSERT_EQ(h.SendMessage(), 0);
  ASSERT_TRUE(sink.WaitForMessages(1));
  const QByteArray dump = sink.Messages().value(0);
  // No charset is set in this test, so iso-8859-1 is the value in force without a setting. Plain
  // ASCII text leaves it unchanged, unlike the euro sign in the test above, and needs no transfer
  // encoding.
  EXPECT_TRUE(dump.contains("\nContent-Type: text/html; charset=\"iso-8859-1\"\nContent-Transfer-Encoding: 7bit\n"));
  EXPECT_TRUE(dump.contains("\n\n<p>plain ascii</p>\n"));
}

TEST(SmtpClient, MultiLineReplyCompletesOnceOnItsLastLine) {
  SmtpSink sink;
  SmtpClientHarness h;
  Address(h.Client, sink);
  int responses = 0;
  h.Client.OnResponse = [&](const QString&) { ++responses; };
  ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0);
  // The banner has already been counted during Connect; from here on only the lines of the EHLO
  // reply count.
  responses = 0;
  ASSERT_EQ(h.Run(&Te_SmtpCli::Helo), 0);
  // Several lines arrived, yet Run returned once. Had the request ended on the first of them, the
  // others would be left for QUIT to take as its own reply.
  EXPECT_GT(responses, 2);
  EXPECT_TRUE(h.Client.Esmtp());
  EXPECT_EQ(h.LastRequest, smtpHelo);
  EXPECT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
}

// Each stage refused by the sink with a 4xx or 5xx reply: the request of that
// stage fails with that code, the earlier ones succeed.
TEST(SmtpClient, RefusalAtEachStageFailsThatRequestWithItsCode) {
  // EHLO and HELO are refused together, since a refusal of EHLO alone makes the client go on with
  // HELO. The refusals of DATA and of the final dot both belong to the Data request, so two rows
  // name smtpData.
  struct Case {
    const char* Command;
    TSmtpRequest FailingRequest;
  } stages[] = {{"CONNECT", smtpConnect}, {"EHLO,HELO", smtpHelo}, {"MAIL", smtpMailFrom}, {"RCPT", smtpRcptTo},
                {"DATA", smtpData},       {".", smtpData},         {"QUIT", smtpQuit}};
  for (const Case& stage : stages) {
    for (bool soft : {true, false}) {
      // With smtp-sink, -r refuses the named commands softly and -f for good, while -b and -B set
      // the reply texts. Both texts are given each time, so the status tells which kind of refusal
      // was used.
      SmtpSink sink({soft ? "-r" : "-f", stage.Command, "-b", "451 4.3.0 test soft refusal", "-B",
                     "554 5.3.0 test hard refusal"});
      SmtpClientHarness h;
      Address(h.Client, sink);
      Envelope(h.Client);
      const int status = h.SendMessage();
      SCOPED_TRACE(std::string(stage.Command) + (soft ? " soft" : " hard"));
      EXPECT_EQ(status, soft ? 451 : 554);
      // A refused QUIT fails the run as well, even though the message before it was accepted.
      EXPECT_EQ(h.LastRequest, stage.FailingRequest);
      EXPECT_TRUE(h.Client.ErrorMessage().startsWith(QString::number(status)));
    }
  }
}

// The combined Mail request pipelines when the server announces it, and
// ends as the single requests do: each stage refused gives that code.
TEST(SmtpClient, PipelinedMailFailsAtTheStageTheSingleRequestsWould) {
  using TRule = ScriptedLineServer::TRule;
  // Where MAIL or RCPT is refused, the rules after it answer 503 as a real server would. A
  // pipelining client has these replies to read too and must still report the first refusal: in
  // the MAIL row 554, not the 503 that follows it.
  const QByteArray refused = "554 5.3.0 test hard refusal\r\n";
  const struct {
    const char* stage;
    QByteArray mail, rcpt, data;
  } cases[] = {
      {"MAIL", refused, "503 5.5.1 need MAIL\r\n", "503 5.5.1 need RCPT\r\n"},
      {"RCPT", "250 ok\r\n", refused, "503 5.5.1 need RCPT\r\n"},
      {"DATA", "250 ok\r\n", "250 ok\r\n", refused},
      {".", "250 ok\r\n", "250 ok\r\n", "354 go on\r\n"},
  };
  for (const auto& c : cases) {
    for (bool pipelining : {true, false}) {
      SCOPED_TRACE(std::string(c.stage) + (pipelining ? " pipelined" : " one by one"));
      // The two dialogues differ only in the EHLO reply. The rule for the final dot comes into
      // play in the "." row alone, because DATA gets its 354 only there.
      ScriptedLineServer peer(nullptr, "220 scripted.test ESMTP\r\n",
                              {TRule{"EHLO", pipelining ? "250-scripted.test\r\n250 PIPELINING\r\n" : "250 scripted.test\r\n"},
                               TRule{"MAIL", c.mail}, TRule{"RCPT", c.rcpt}, TRule{"DATA", c.data},
                               TRule{".", refused}, TRule{"QUIT", "221 bye\r\n"}});
      SmtpClientHarness h;
      Address(h.Client, peer);
      Envelope(h.Client);
      ASSERT_EQ(h.Run(&Te_SmtpCli::Open), 0);
      EXPECT_EQ(h.Run(&Te_SmtpCli::Mail), 554);
      // The combined request is reported under its own name, not under the stage that failed; the
      // stage shows only in the code and the text.
      EXPECT_EQ(h.LastRequest, smtpMail);
      EXPECT_EQ(h.Client.ErrorMessage(), "554 5.3.0 test hard refusal");
      // In the pipelined MAIL and RCPT rows 503 replies arrive after the refusal, and they must
      // not replace it as the last response.
      EXPECT_EQ(h.Client.LastResponse(), "554 5.3.0 test hard refusal");
      // One by one, nothing follows a refused command; pipelined, RCPT and
      // DATA went out with MAIL.
      const bool late = std::string(c.stage) == "DATA" || std::string(c.stage) == ".";
      EXPECT_EQ(h.Commands.contains("DATA"), pipelining || late);
      // Every reply was taken by its own command: QUIT gets its own.
      EXPECT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
    }
  }
}

// A refused main recipient stops the message even when a further one is
// accepted; DATA is not sent, and MAIL and both RCPTs went out in one write.
TEST(SmtpClient, PipelinedMailWithARefusedMainRecipientSendsNoData) {
  ScriptedLineServer peer(nullptr, "220 scripted.test ESMTP\r\n",
                          {{"EHLO", "250-scripted.test\r\n250 PIPELINING\r\n"},
                           {"MAIL", "250 ok\r\n"},
                           {"RCPT TO:<main@", "550 5.1.1 no such user\r\n"},
                           {"RCPT", "250 ok\r\n"},
                           {"DATA", "354 go on\r\n"},
                           {".", "250 queued\r\n"},
                           {"QUIT", "221 bye\r\n"}});
  SmtpClientHarness h;
  Address(h.Client, peer);
  Envelope(h.Client);
  // With two recipients DATA is held back until the main recipient's reply is known. With a single
  // one, as in the second dialogue below, DATA goes out together with MAIL and RCPT.
  h.Client.RcptName = QStringList{"main@example.net", "copy@example.net"};
  ASSERT_EQ(h.Run(&Te_SmtpCli::Open), 0);
  EXPECT_EQ(h.Run(&Te_SmtpCli::Mail), 550);
  EXPECT_EQ(h.Client.ErrorMessage(), "550 5.1.1 no such user");
  EXPECT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
  EXPECT_EQ(peer.Received(), QStringList({"plain: EHLO client.test", "plain: MAIL FROM:<sender@example.org>",
                                          "plain: RCPT TO:<main@example.net>", "plain: RCPT TO:<copy@example.net>",
                                          "plain: QUIT"}));
  // The pattern passes over "< 250 PIPELINING" from the EHLO reply and finds the answer to MAIL.
  // That answer standing after the second RCPT in the trace shows that the client did not wait
  // between the commands. If no reply matched, the index of -1 would fail the next check.
  const qsizetype firstReply = h.Shown.indexOf(QRegularExpression("^< 250 ok"));
  EXPECT_GT(firstReply, h.Shown.indexOf("> RCPT TO:<copy@example.net>"));

  // A MAIL refused with DATA accepted all the same: the empty message is ended
  // at once and the result is MAIL's refusal.
  ScriptedLineServer lax(nullptr, "220 scripted.test ESMTP\r\n",
                         {{"EHLO", "250-scripted.test\r\n250 PIPELINING\r\n"},
                          {"MAIL", "451 4.3.0 try later\r\n"},
                          {"RCPT", "250 ok\r\n"},
                          {"DATA", "354 go on\r\n"},
                          {".", "554 no valid recipients\r\n"}});
  SmtpClientHarness l;
  Address(l.Client, lax);
  Envelope(l.Client);
  ASSERT_EQ(l.Run(&Te_SmtpCli::Open), 0);
  EXPECT_EQ(l.Run(&Te_SmtpCli::Mail), 451);
  EXPECT_EQ(l.Client.ErrorMessage(), "451 4.3.0 try later");
  // The EHLO line is left out by mid(1). After the 354 the server is waiting for text, so the lone
  // dot is needed to bring the connection back to commands.
  EXPECT_EQ(lax.Received().mid(1), QStringList({"plain: MAIL FROM:<sender@example.org>", "plain: RCPT TO:<rcpt@example.net>",
                                                "plain: DATA", "plain: ."}));
}

namespace {

// A hand-made SMTP peer on 127.0.0.1 announcing PIPELINING. It answers the
// first message's end of data only when the next MAIL arrives, so a client
// that waited for that reply before sending on would stall; every later
// end of data is answered at once. With CloseAtEnd it closes the
// connection at the first end of data instead.
class PipeliningPeer {
public:
  // Port 0 lets the system choose a free port, which Port() then reports. The peer works through
  // signals in the event loop that the client's harness runs, and its handlers hold this, so it
  // has to outlive the connection; the tests declare it before the harness.
  PipeliningPeer(const QByteArray& FirstEnd, bool CloseAtEnd) : fFirstEnd(FirstEnd), fCloseAtEnd(CloseAtEnd) {
    if (!fServer.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen on 127.0.0.1");
    QObject::connect(&fServer, &QTcpServer::newConnection, [this] {
      // The socket is a child of fServer and is deleted with it.
      QTcpSocket* peer = fServer.nextPendingConnection();
      peer->write("220 hand.test ESMTP\r\n");
      QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { Serve(*peer); });
    });
  }
  quint16 Port() const { return fServer.serverPort(); }

private:
  // Splits the input into lines and answers each by its first word. There is no separate state for
  // message text: header and body lines pass the same tests, so a test message must not have a
  // line that begins with one of these command words.
  void Serve(QTcpSocket& Peer) {
    // A read may end in the middle of a line. After "MAIL...\r\nRCPT...\r\nDA" two lines are
    // answered and "DA" waits for the next read. The buffer and the counters belong to the peer,
    // not to the socket, so one peer serves one connection.
    fBuffer += Peer.readAll();
    for (qsizetype eol; (eol = fBuffer.indexOf("\r\n")) >= 0; fBuffer.remove(0, eol + 2)) {
      const QByteArray line = fBuffer.left(eol);
      if (line.startsWith("EHLO")) Peer.write("250-hand.test\r\n250 PIPELINING\r\n");
      if (line.startsWith("MAIL")) {
        // Replies must come in the order of the commands, so the held one goes out before the 250
        // for this MAIL. The exchange empties it, so it is sent once; at the first MAIL it is
        // still empty and nothing is written.
        Peer.write(std::exchange(fHeld, {}));
        Peer.write("250 ok\r\n");
      }
      if (line.startsWith("RCPT")) Peer.write("250 ok\r\n");
      if (line.startsWith("DATA")) Peer.write("354 go on\r\n");
      if (line.startsWith("QUIT")) Peer.write("221 bye\r\n");
      // The continue still runs the loop's remove, so the line just answered leaves the buffer.
      if (line != ".") continue;
      if (fCloseAtEnd) Peer.disconnectFromHost();
      // The first end of data stores its reply for the next MAIL. When the connection is closed
      // instead, no further MAIL arrives and the stored reply is never written.
      if (fEnds++ == 0) fHeld = fFirstEnd;
      else Peer.write("250 queued\r\n");
    }
  }

  QTcpServer fServer;
  // fFirstEnd is the text given by the test; fHeld is the same text while it is owed to the
  // client, and empty otherwise.
  QByteArray fBuffer, fHeld, fFirstEnd;
  bool fCloseAtEnd;
  // Ends of data seen so far; only the first one is treated specially.
  int fEnds = 0;
};

void Address(Te_SmtpCli& C, const PipeliningPeer& Peer) {
  C.Host = QStringLiteral("127.0.0.1");
  C.Port = QString::number(Peer.Port());
  C.SignOn = QStringLiteral("client.test");
  C.TimeOut = 20;
}

}  // namespace

// With DeferDataReply, Mail completes once the message is sent; the next
// Mail's commands follow it before its reply, which is read first and kept
// as that message's outcome, accepted or refused; EndData waits for the
// last one, and no other request runs while a reply is due.
TEST(SmtpClient, DeferredEndOfDataRepliesAreReadAheadOfTheNextMessageAndKeptApart) {
  for (const QByteArray& end : {QByteArray("250 queued first\r\n"), QByteArray("554 5.6.0 refused\r\n")}) {
    SCOPED_TRACE(end.toStdString());
    PipeliningPeer peer(end, false);
    SmtpClientHarness h;
    Address(h.Client, peer);
    Envelope(h.Client);
    h.Client.DeferDataReply = true;
    // A value that is no valid outcome, so a call that failed to set it would show.
    int outcome = -1;
    QString line;
    ASSERT_EQ(h.Run(&Te_SmtpCli::Open), 0);
    // The peer has not answered the final dot yet, so 0 means here that the message was sent, not
    // that it was accepted.
    ASSERT_EQ(h.Run(&Te_SmtpCli::Mail), 0);
    EXPECT_TRUE(h.Client.DataReplyDue());
    EXPECT_FALSE(h.Client.TakeDataReply(outcome, line));
    // The reply still due would arrive ahead of the one to QUIT or RSET, so both are refused
    // before anything is sent.
    EXPECT_THROW(h.Client.Quit(), ESmtpException);
    EXPECT_THROW(h.Client.Rset(), ESmtpException);
    h.Client.RcptName = QStringList{QStringLiteral("second@example.net")};
    // This MAIL is what releases the reply to the first message. The client has to read that reply
    // first and then go on with the replies to its own commands.
    ASSERT_EQ(h.Run(&Te_SmtpCli::Mail), 0);
    ASSERT_TRUE(h.Client.TakeDataReply(outcome, line));
    // An accepted message has outcome 0 and not 250, as with the results of the requests; a
    // refusal gives its code.
    EXPECT_EQ(outcome, end.startsWith("250") ? 0 : 554);
    EXPECT_EQ(line, QString::fromLatin1(end.trimmed()));
    // A refusal of the message before is not the second Mail's error.
    EXPECT_TRUE(h.Client.ErrorMessage().isEmpty());
    // The second message's reply is now the only one due. Once it has been taken, TakeDataReply
    // returns false again, so each outcome is handed out once.
    EXPECT_EQ(h.Run(&Te_SmtpCli::EndData), 0);
    EXPECT_FALSE(h.Client.DataReplyDue());
    ASSERT_TRUE(h.Client.TakeDataReply(outcome, line));
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(line, "250 queued");
    EXPECT_EQ(h.Run(&Te_SmtpCli::EndData), 0);  // nothing due: done at once
    EXPECT_FALSE(h.Client.TakeDataReply(outcome, line));
    EXPECT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
  }

  // Without PIPELINING announced the reply is awaited as always.
  ScriptedLineServer plain(nullptr, "220 scripted.test ESMTP\r\n",
                           {{"EHLO", "250 scripted.test\r\n"},
                            {"MAIL", "250 ok\r\n"},
                            {"RCPT", "250 ok\r\n"},
                            {"DATA", "354 go on\r\n"},
                            {".", "250 queued\r\n"}});
  SmtpClientHarness p;
  Address(p.Client, plain);
  Envelope(p.Client);
  p.Client.DeferDataReply = true;
  ASSERT_EQ(p.Run(&Te_SmtpCli::Open), 0);
  ASSERT_EQ(p.Run(&Te_SmtpCli::Mail), 0);
  EXPECT_FALSE(p.Client.DataReplyDue());
  EXPECT_EQ(p.Client.DataRepliesKnown(), 0);
  // The reply to the final dot already stands in the trace when Mail returns, so the client did
  // wait for it.
  EXPECT_EQ(p.Shown.last(), "< 250 queued");
}

// A reply still due when the server closes the connection becomes that
// message's failure, whether the close came before EndData or while it waited.
TEST(SmtpClient, ADeferredReplyLostToAClosedConnectionIsThatMessagesFailure) {
  PipeliningPeer peer("250 queued\r\n", true);
  SmtpClientHarness h;
  Address(h.Client, peer);
  Envelope(h.Client);
  h.Client.DeferDataReply = true;
  ASSERT_EQ(h.Run(&Te_SmtpCli::Open), 0);
  ASSERT_EQ(h.Run(&Te_SmtpCli::Mail), 0);
  // The result is not checked here; what counts is that the message's outcome is settled when the
  // request returns.
  h.Run(&Te_SmtpCli::EndData);
  // Starts at the value for success, so the check below passes only if TakeDataReply really sets
  // the failure.
  int outcome = 0;
  QString line;
  ASSERT_TRUE(h.Client.TakeDataReply(outcome, line));
  EXPECT_EQ(outcome, SmtpStatusConnectionClosed);
  EXPECT_FALSE(h.Client.DataReplyDue());
}

// Copies personalized for three recipients and sent one after the other over
// one connection reach the sink byte for byte as three separate sends do
// (Date and Message-ID aside): what the client keeps of one body never
// leaks into the next.
TEST(SmtpClient, PersonalizedCopiesOverOneConnectionEqualSeparateSends) {
  // The first body is plain ASCII, the second fits the charset asked for, and the third needs
  // UTF-8 and has a line over the length limit. Consecutive messages therefore differ in charset
  // or encoding, which is where something kept from the last body would show.
  const struct {
    const char* To;
    QStringList Body;
    const char* Charset;
  } copies[] = {
      {"Anna <anna@example.net>", {"Dear Anna,", "", "Our news.", ".a dotted line", "Regards"}, "iso-8859-1"},
      {"Jörg <joerg@example.net>", {"Dear Jörg,", "", "Our news.", ".a dotted line", "Regards"}, "iso-8859-1"},
      {"Eve <eve@example.net>", {"Dear Eve, 5 €", "", "Our news.", QString(1200, 'x'), "Regards"}, "iso-8859-1"},
  };
  const auto prepare = [](Te_SmtpCli& C, const auto& Copy) {
    C.RcptName = QStringList{QString::fromUtf8(Copy.To)};
    C.HdrTo = QString::fromUtf8(Copy.To);
    C.MailMessage.clear();
    const QStringList body = Copy.Body;
    // Lines are asked for by number, starting at 1. For a body of five lines, the requests 1 to 5
    // return text and request 6 sets More to false. The callback owns its copy of the list, so it
    // remains usable after prepare has returned.
    C.OnGetData = [body](int LineNum, QString& Line, int, bool& More) {
      if (LineNum > body.size())
        More = false;
      else
        Line = body[LineNum - 1];
    };
    C.CharSet = QString::fromLatin1(Copy.Charset);
  };
  // Date and Message-ID differ from one send to the next and are dropped. The break added after
  // every piece is added on both sides, so it does not affect the comparison.
  const auto normalized = [](const QByteArray& Dump) {
    QByteArray out;
    for (const QByteArray& line : SinkMessage(Dump).split('\n'))
      if (!line.startsWith("Date: ") && !line.startsWith("Message-ID: ")) out += line + '\n';
    return out;
  };
  SmtpSink together;
  {
    SmtpClientHarness h;
    Address(h.Client, together);
    Envelope(h.Client);
    ASSERT_EQ(h.Run(&Te_SmtpCli::Open), 0);
    for (const auto& copy : copies) {
      prepare(h.Client, copy);
      ASSERT_EQ(h.Run(&Te_SmtpCli::Mail), 0) << h.Client.ErrorMessage().toStdString();
    }
    ASSERT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
  }
  // The option -p keeps smtp-sink from announcing PIPELINING, so the separate sends get one reply
  // per command and are compared with the combined requests on the other sink.
  SmtpSink apart({"-p"});
  for (const auto& copy : copies) {
    SmtpClientHarness h;
    Address(h.Client, apart);
    Envelope(h.Client);
    prepare(h.Client, copy);
    ASSERT_EQ(h.SendMessage(), 0);
  }
  ASSERT_TRUE(together.WaitForMessages(3));
  ASSERT_TRUE(apart.WaitForMessages(3));
  QList<QByteArray> a, b;
  for (const QByteArray& m : together.Messages()) a << normalized(m);
  for (const QByteArray& m : apart.Messages()) b << normalized(m);
  // The order of the dumps says nothing about the order of arrival, so both lists are sorted
  // before they are compared.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
  ASSERT_EQ(a.size(), 3);
  // Equal lists could still be wrong in the same way, so the two encodings are looked for as well:
  // UTF-8 for the body with the euro sign, and J=F6rg, the ISO-8859-1 byte of "ö"; in UTF-8 it
  // would read J=C3=B6rg.
  EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](const QByteArray& m) { return m.contains("charset=\"utf-8\""); }));
  EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](const QByteArray& m) { return m.contains("J=F6rg"); }));
}

// A body of some megabytes, written in pieces as the system takes them,
// arrives whole and in order, and the message after it on the same
// connection follows it.
TEST(SmtpClient, LargeBodyArrivesWholeBeforeTheNextMessage) {
  QStringList body;
  for (int i = 0; i < 60000; ++i)  // about 3.5 MB
    body << QStringLiteral("Line %1 of a body of some megabytes.").arg(i, 6, 10, QLatin1Char('0'));
  SmtpSink sink;
  {
    SmtpClientHarness h;
    Address(h.Client, sink);
    Envelope(h.Client);
    ASSERT_EQ(h.Run(&Te_SmtpCli::Open), 0);
    h.Client.MailMessage = body;
    ASSERT_EQ(h.Run(&Te_SmtpCli::Mail), 0) << h.Client.ErrorMessage().toStdString();
    h.Client.MailMessage = QStringList{"The small one."};
    ASSERT_EQ(h.Run(&Te_SmtpCli::Mail), 0) << h.Client.ErrorMessage().toStdString();
    ASSERT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
  }
  ASSERT_TRUE(sink.WaitForMessages(2));
  QList<QByteArray> messages = sink.Messages();
  // The larger message comes first, whatever order the sink lists them in.
  std::sort(messages.begin(), messages.end(), [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
  int next = 0;
  bool inOrder = true;
  // Counts through the numbered lines and skips the header. The test of next against the size
  // keeps surplus lines from reading past the list, and the final count shows that none is missing
  // at the end.
  for (const QByteArray& line : SinkMessage(messages.value(0)).split('\n')) {
    if (!line.startsWith("Line ")) continue;
    inOrder = inOrder && next < body.size() && line == body[next].toLatin1();
    ++next;
  }
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(next, body.size());
  EXPECT_FALSE(messages.value(0).contains("The small one."));
  EXPECT_TRUE(SinkMessage(messages.value(1)).contains("\nThe small one.\n"));
}

// Only EHLO is refused, so the greeting succeeds with HELO and the session goes on without
// extensions.
TEST(SmtpClient, EhloRefusedFallsBackToHelo) {
  SmtpSink sink({"-f", "EHLO", "-B", "502 5.5.2 no EHLO"});
  SmtpClientHarness h;
  Address(h.Client, sink);
  Envelope(h.Client);
  EXPECT_EQ(h.SendMessage(), 0);
  EXPECT_FALSE(h.Client.Esmtp());
  EXPECT_TRUE(h.Commands.contains("HELO client.test"));
}

// A greeting that refuses service makes Connect itself fail with the server's code and text,
// although the TCP connection was made.
TEST(SmtpClient, BannerRefusalClosesTheConnection) {
  PythonSmtpServer::TOptions options;
  options.Banner = QStringLiteral("554 5.3.2 not accepting mail");
  PythonSmtpServer server(options);
  SmtpClientHarness h;
  Address(h.Client, server);
  EXPECT_EQ(h.Run(&Te_SmtpCli::Connect), 554);
  EXPECT_EQ(h.Client.ErrorMessage(), "554 5.3.2 not accepting mail");
}

// The option -W delays the reply to MAIL by 60 seconds, far beyond the limit of one. The
// connection is given up as well, because a late reply would otherwise be taken for the answer to
// a later command.
TEST(SmtpClient, StalledServerTimesOut) {
  SmtpSink sink({"-W", "MAIL:60"});
  SmtpClientHarness h;
  Address(h.Client, sink);
  Envelope(h.Client);
  h.Client.TimeOut = 1;
  EXPECT_EQ(h.SendMessage(), SmtpStatusTimedOut);
  EXPECT_EQ(h.LastRequest, smtpMailFrom);
  EXPECT_FALSE(h.Client.Connected());
}

// No setting waits for ever: a time-out of 0 or below takes the default, and
// a huge one stays a positive limit.
TEST(SmtpClient, EveryTimeOutSettingLimitsAStalledReply) {
  EXPECT_EQ(Te_SmtpCli().TimeOut, SmtpDefaultTimeOut);
  EXPECT_GT(SmtpDefaultTimeOut, 0);
  SmtpSink sink({"-W", "MAIL:60"});
  // The limit is kept in milliseconds in an int. The largest setting cannot be multiplied by 1000
  // there, so it is cut to whole seconds that fit: 2147483647 becomes 2147483000.
  const struct {
    int setting, limitMs;
  } cases[] = {{0, SmtpDefaultTimeOut * 1000}, {-5, SmtpDefaultTimeOut * 1000}, {3, 3000},
               {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() / 1000 * 1000}};
  for (const auto& c : cases) {
    SmtpClientHarness h;
    Address(h.Client, sink);
    Envelope(h.Client);
    h.Client.TimeOut = c.setting;
    ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0);
    ASSERT_EQ(h.Run(&Te_SmtpCli::Helo), 0);
    // Called directly and not through Run, which would wait for completion; the timer has to be
    // looked at while the request is pending.
    h.Client.MailFrom();  // the sink stalls before its reply
    // Relies on the time-out timer being a QTimer child of the client. A further timer child could
    // be found in its place.
    QTimer* limit = h.Client.findChild<QTimer*>();
    ASSERT_NE(limit, nullptr);
    EXPECT_TRUE(limit->isActive()) << c.setting;
    EXPECT_EQ(limit->interval(), c.limitMs) << c.setting;
    h.Client.Abort();
  }
}

// The port is one that was found free, so nothing listens there and the system refuses the
// connection at once.
TEST(SmtpClient, RefusedConnectionReportsTheSocketError) {
  SmtpClientHarness h;
  h.Client.Host = "127.0.0.1";
  h.Client.Port = QString::number(FreeLoopbackPort());
  EXPECT_EQ(h.Run(&Te_SmtpCli::Connect), SmtpStatusRefused);
}

// The main recipient's reply decides: refusals of later recipients do not
// fail the message, a refusal of the main recipient does.
TEST(SmtpClient, RcptResultIsTheMainRecipientsReply) {
  PythonSmtpServer server({});
  // The server answers 550 to addresses that begin with "reject-". In the last row the placeholder
  // is passed over and never sent, so reject-a becomes the main recipient and its refusal decides.
  struct Case {
    QStringList Recipients;
    int Status;
  } cases[] = {{{"a@example.net", "reject-b@example.net", "c@example.net"}, 0},
               {{"a@example.net", "b@example.net", "reject-c@example.net"}, 0},
               {{"reject-a@example.net", "b@example.net", "c@example.net"}, 550},
               {{SmtpPlaceholderAddress, "reject-a@example.net", "b@example.net"}, 550}};
  for (const Case& c : cases) {
    SmtpClientHarness h;
    Address(h.Client, server);
    Envelope(h.Client);
    h.Client.RcptName = c.Recipients;
    ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0);
    ASSERT_EQ(h.Run(&Te_SmtpCli::Helo), 0);
    ASSERT_EQ(h.Run(&Te_SmtpCli::MailFrom), 0);
    EXPECT_EQ(h.Run(&Te_SmtpCli::RcptTo), c.Status) << c.Recipients.join(",").toStdString();
    EXPECT_FALSE(Shows(h.Commands, SmtpPlaceholderAddress));
    EXPECT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
  }
}

// Every mechanism over a plain loopback connection, with the password never
// shown; PLAIN with an empty authorization identity.
TEST(SmtpClient, AuthenticatesWithEachMechanism) {
  PythonSmtpServer::TOptions options;
  options.User = QStringLiteral("user@example.org");
  // The password has a character outside ASCII, so both sides must agree on its UTF-8 bytes for
  // the login to succeed.
  options.Password = QString::fromUtf8("s3cret-pässword");
  PythonSmtpServer server(options);
  struct Case {
    TSmtpAuthType Type;
    const char* Used;
  } cases[] = {{smtpAuthPlain, "PLAIN"}, {smtpAuthLogin, "LOGIN"}, {smtpAuthCramMD5, "CRAM-MD5"},
               {smtpAuthAutoSelect, "CRAM-MD5"}};
  // The server serves all the cases, so its journal keeps growing; this count picks the entry of
  // the attempt just made.
  int attempts = 0;
  for (const Case& c : cases) {
    for (bool right : {true, false}) {
      SmtpClientHarness h;
      Address(h.Client, server);
      h.Client.AuthType = c.Type;
      h.Client.Username = options.User;
      h.Client.Password = right ? options.Password : QStringLiteral("wrong");
      ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0);
      ASSERT_EQ(h.Run(&Te_SmtpCli::Helo), 0);
      EXPECT_EQ(h.Run(&Te_SmtpCli::Auth), right ? 0 : 535) << c.Used;
      ++attempts;
      const QString expected = QStringLiteral("AUTH %1 plain %2").arg(c.Used, right ? "ok" : "failed");
      // The filter's trailing space leaves out the PLAIN-AUTHZID entries, which would shift the
      // index.
      EXPECT_EQ(server.Journal().filter("AUTH ").value(attempts - 1), expected);
      const QString password = h.Client.Password;
      for (const QStringList* log : {&h.Shown, &h.Commands})
        for (const QString& line : *log) {
          // The password could show in three forms: as it is, in Base64 as LOGIN sends it, and
          // inside PLAIN's single Base64 text of NUL, user, NUL and password. Wrong passwords are
          // checked in the same way.
          EXPECT_FALSE(line.contains(password)) << line.toStdString();
          EXPECT_FALSE(line.contains(QString::fromLatin1(password.toUtf8().toBase64()))) << line.toStdString();
          EXPECT_FALSE(line.contains(QString::fromLatin1(QByteArray('\0' + options.User.toUtf8() + '\0' + password.toUtf8()).toBase64())));
        }
    }
  }
  // The entry ends right after the space because no authorization identity was sent.
  EXPECT_TRUE(server.Journal().contains("PLAIN-AUTHZID "));
}

// The option -e makes smtp-sink greet without ESMTP. The greeting still succeeds, but there are no
// extensions, so AUTH ends with the client's own 500 text.
TEST(SmtpClient, AuthWithoutEsmtpOrTypeFailsLocally) {
  SmtpSink sink({"-e"});
  SmtpClientHarness h;
  Address(h.Client, sink);
  h.Client.AuthType = smtpAuthPlain;
  ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0);
  ASSERT_EQ(h.Run(&Te_SmtpCli::Helo), 0);
  EXPECT_EQ(h.Run(&Te_SmtpCli::Auth), 500);
  EXPECT_EQ(h.Client.ErrorMessage(), "500 ESMTP not supported.");
}

class SmtpClientTls : public ::testing::Test {
protected:
  // A server with user "u" and password "p" offering STARTTLS with Ca's certificate.
  static PythonSmtpServer::TOptions AuthAndTls(const TestCertificateAuthority& Ca) {
    // The options hold a pointer to the authority, so it has to live as long as they are in use.
    // The fixture's members outlive the servers created inside a test.
    PythonSmtpServer::TOptions options;
    options.User = "u";
    options.Password = "p";
    options.Tls = &Ca;
    return options;
  }
  TestCertificateAuthority fCa;
  // Signs certificates that are well formed but do not lead to the authority the client trusts in
  // most of these tests.
  TestCertificateAuthority fOtherCa{QStringLiteral("Untrusted Test CA")};
};

TEST_F(SmtpClientTls, StartTlsWhenOfferedThenAuthAndMail) {
  PythonSmtpServer server(AuthAndTls(fCa));
  SmtpClientHarness h;
  Address(h.Client, server);
  Envelope(h.Client);
  h.Client.CaCertificates = fCa.CaCertificates();
  h.Client.AuthType = smtpAuthPlain;
  h.Client.Username = "u";
  h.Client.Password = "p";
  ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0);
  // Helo does the upgrade itself: the greeting, STARTTLS, the handshake and the second greeting
  // are one request, so the connection is already encrypted when it returns. No TlsMode is set,
  // which means that an offer is enough.
  ASSERT_EQ(h.Run(&Te_SmtpCli::Helo), 0) << h.Client.ErrorMessage().toStdString();
  EXPECT_TRUE(h.Client.Encrypted());
  EXPECT_TRUE(h.Commands.contains("STARTTLS"));
  ASSERT_EQ(h.Run(&Te_SmtpCli::Auth), 0);
  ASSERT_EQ(h.Run(&Te_SmtpCli::MailFrom), 0);
  ASSERT_EQ(h.Run(&Te_SmtpCli::RcptTo), 0);
  ASSERT_EQ(h.Run(&Te_SmtpCli::Data), 0);
  ASSERT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
  EXPECT_TRUE(server.Journal().contains("AUTH PLAIN tls ok"));
  EXPECT_TRUE(server.Journal().contains("MAIL tls sender@example.org rcpt@example.net"));
}

// Replies injected after the go-ahead to STARTTLS, before the handshake, are
// not read as the answer to the EHLO sent inside TLS.
TEST_F(SmtpClientTls, RepliesSentBeforeTheTlsHandshakeAreDiscarded) {
  using When = ScriptedLineServer::TWhen;
  for (const QByteArray& injected : {QByteArray("250 INJECTED\r\n"), QByteArray("250-AUTH INJECTED\r\n250 INJECTED\r\n"),
                                    QByteArray("250 INJECTED")}) {
    // The two EHLO rules differ in the stage at which they apply, and the rule marked true is the
    // one after which the peer changes to TLS. The injected bytes go out right behind the 220. The
    // third variant has no line end, so as a leftover it would be joined to the first line read
    // inside TLS.
    ScriptedLineServer peer(&fCa, "220 scripted.test ESMTP\r\n",
                            {{"EHLO", "250-scripted.test\r\n250 STARTTLS\r\n", When::Plain},
                             {"STARTTLS", "220 go ahead\r\n" + injected, When::Plain, true},
                             {"EHLO", "250-scripted.test\r\n250 AUTH LOGIN\r\n", When::Tls},
                             {"QUIT", "221 bye\r\n", When::Tls}});
    SmtpClientHarness h;
    QStringList responses;
    h.Client.OnResponse = [&](const QString& Line) { responses << Line; };
    Address(h.Client, peer);
    h.Client.TlsMode = smtpTlsRequired;
    h.Client.CaCertificates = fCa.CaCertificates();
    ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0);
    ASSERT_EQ(h.Run(&Te_SmtpCli::Helo), 0) << h.Client.ErrorMessage().toStdString();
    EXPECT_TRUE(h.Client.Encrypted());
    // The second variant offers a mechanism of its own; only the one announced inside TLS may be
    // listed.
    EXPECT_EQ(h.Client.AuthMechanisms(), QStringList{"LOGIN"}) << injected.toStdString();
    EXPECT_EQ(h.Client.LastResponse(), "250 AUTH LOGIN");
    EXPECT_EQ(responses.filter("INJECTED"), QStringList()) << injected.toStdString();
    EXPECT_EQ(h.Shown.filter("INJECTED"), QStringList());
    EXPECT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
    EXPECT_EQ(peer.Received(), QStringList({"plain: EHLO client.test", "plain: STARTTLS", "tls: EHLO client.test", "tls: QUIT"}));
  }
}

TEST_F(SmtpClientTls, UntrustedCertificateIsRefused) {
  PythonSmtpServer server(AuthAndTls(fOtherCa));
  SmtpClientHarness h;
  Address(h.Client, server);
  h.Client.CaCertificates = fCa.CaCertificates();
  ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0);
  EXPECT_EQ(h.Run(&Te_SmtpCli::Helo), SmtpStatusTlsFailed);
  // Neither a fallback nor a continuation in plain text follows: the failed check ends the
  // connection.
  EXPECT_FALSE(h.Client.Connected());
}

// Opportunistic delivery without AUTH: a certificate that fails the check
// leads to a new plain connection; with AUTH it does not.
TEST_F(SmtpClientTls, PlainFallbackOnlyWithoutAuth) {
  PythonSmtpServer server(AuthAndTls(fOtherCa));
  {
    SmtpClientHarness h;
    Address(h.Client, server);
    Envelope(h.Client);
    h.Client.CaCertificates = fCa.CaCertificates();
    h.Client.PlainFallback = true;
    // The journal entry says "plain", so the message went over a new connection without TLS. A
    // result of 0 alone would not show that.
    EXPECT_EQ(h.SendMessage(), 0) << h.Client.ErrorMessage().toStdString();
    EXPECT_TRUE(server.Journal().contains("MAIL plain sender@example.org rcpt@example.net"));
  }
  {
    SmtpClientHarness h;
    Address(h.Client, server);
    h.Client.CaCertificates = fCa.CaCertificates();
    h.Client.PlainFallback = true;
    // A login would send the password, so here the failed certificate check stays an error even
    // with PlainFallback set.
    h.Client.AuthType = smtpAuthLogin;
    ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0);
    EXPECT_EQ(h.Run(&Te_SmtpCli::Helo), SmtpStatusTlsFailed);
  }
}

TEST_F(SmtpClientTls, RequiredTlsFailsWhenNotOffered) {
  SmtpSink sink;
  SmtpClientHarness h;
  Address(h.Client, sink);
  h.Client.TlsMode = smtpTlsRequired;
  // Connect still succeeds, since the missing offer can only be seen in the reply to EHLO.
  ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0);
  EXPECT_EQ(h.Run(&Te_SmtpCli::Helo), 530);
}

TEST_F(SmtpClientTls, ImplicitTlsThroughStunnel) {
  SmtpSink sink;
  // The tunnel ends TLS and passes the plain dialogue on to the sink, which knows nothing of the
  // encryption.
  StunnelServer tunnel(fCa, sink.Port());
  {
    SmtpClientHarness h;
    Address(h.Client, tunnel);
    Envelope(h.Client);
    h.Client.TlsMode = smtpTlsImplicit;
    h.Client.CaCertificates = fCa.CaCertificates();
    ASSERT_EQ(h.Run(&Te_SmtpCli::Connect), 0) << h.Client.ErrorMessage().toStdString();
    // With implicit TLS the handshake is part of Connect. Encryption is therefore there before the
    // greeting, and the wrong authority below fails at Connect and not at Helo.
    EXPECT_TRUE(h.Client.Encrypted());
    ASSERT_EQ(h.Run(&Te_SmtpCli::Helo), 0);
    ASSERT_EQ(h.Run(&Te_SmtpCli::MailFrom), 0);
    ASSERT_EQ(h.Run(&Te_SmtpCli::RcptTo), 0);
    ASSERT_EQ(h.Run(&Te_SmtpCli::Data), 0);
    EXPECT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
    EXPECT_TRUE(sink.WaitForMessages(1));
  }
  {
    SmtpClientHarness h;
    Address(h.Client, tunnel);
    h.Client.TlsMode = smtpTlsImplicit;
    h.Client.CaCertificates = fOtherCa.CaCertificates();
    EXPECT_EQ(h.Run(&Te_SmtpCli::Connect), SmtpStatusTlsFailed);
  }
}

// The extra header text is split at CR LF: each line arrives as a header
// line of its own, without CR, LF and NUL; an empty line cannot end the
// header early, and a line that is no field nor a continuation is left out.
TEST(SmtpClient, ExtraHeaderLinesArriveOneByOne) {
  struct Case {
    QString extra;
    QStringList arrive;   // header lines after Priority, in order
    QStringList absent;   // texts that must not be in the header
  };
  // Only CR LF separates lines; a lone LF or CR is removed, so "one\ntwo\rthree" arrives as
  // "onetwothree". The tab line continues the field before it. A fold at the very start has no
  // extra field to continue and is dropped, as it would otherwise extend the header line above it.
  const Case cases[] = {
      {QStringLiteral("X-Mailer-UID: 42\r\nFeedback-ID: a:b:7"), {"X-Mailer-UID: 42", "Feedback-ID: a:b:7"}, {}},
      {QStringLiteral("X-One: 1\r\n\r\nX-Two: 2\r\n"), {"X-One: 1", "X-Two: 2"}, {}},
      {QStringLiteral("X-Lf: one\ntwo\rthree\r\n\tfolded tail"), {"X-Lf: onetwothree", "\tfolded tail"}, {}},
      {QString("X-Nul: a") + QChar(0) + QStringLiteral("b\r\nNot a field\r\n: empty name"), {"X-Nul: ab"},
       {"Not a field", ": empty name"}},
      {QStringLiteral(" leading fold\r\nX-After: 1"), {"X-After: 1"}, {"leading fold"}},
  };
  for (const Case& c : cases) {
    SmtpSink sink;  // one sink per case: its dumps are not listed in arrival order
    SmtpClientHarness h;
    Address(h.Client, sink);
    Envelope(h.Client);
    // Puts a known line directly before the extra ones, so the test can find where they begin.
    h.Client.HdrPriority = smtpPriorityNormal;
    h.Client.ExtraHeader = c.extra;
    h.Client.MailMessage = {QStringLiteral("Body line.")};
    ASSERT_EQ(h.SendMessage(), 0);
    ASSERT_TRUE(sink.WaitForMessages(1));
    const QString message = QString::fromUtf8(SinkMessage(sink.Messages().value(0)));
    // The first empty line ends the header. In the case with an empty line in the extra text, a
    // header cut short would push X-Two into the body, which the last check compares in full.
    const qsizetype end = message.indexOf("\n\n");
    ASSERT_GT(end, 0);
    const QStringList header = message.left(end).split('\n');
    const qsizetype priority = header.indexOf("Priority: Normal");
    ASSERT_GE(priority, 0) << message.toStdString();
    EXPECT_EQ(header.mid(priority + 1, c.arrive.size()), c.arrive) << message.toStdString();
    for (const QString& text : c.absent) EXPECT_FALSE(message.left(end).contains(text)) << text.toStdString();
    EXPECT_EQ(message.mid(end + 2).trimmed(), "Body line.") << message.toStdString();
  }
}

// The message's own lines reach the trace only while it wants them; the
// dialogue is traced either way and the message arrives the same.
TEST(SmtpClient, MessageLinesAreTracedOnlyWhenAsked) {
  SmtpSink sink;
  for (const bool wanted : {true, false}) {
    SmtpClientHarness h;
    Address(h.Client, sink);
    Envelope(h.Client);
    h.Client.MailMessage = {QStringLiteral("Body line one."), QStringLiteral("Body line two.")};
    h.Client.DisplayData = [wanted] { return wanted; };
    ASSERT_EQ(h.SendMessage(), 0);
    // The harness records the trace, so what is absent from Shown was never reported, though it
    // was sent.
    EXPECT_EQ(h.Shown.contains("> Body line two."), wanted) << h.Shown.join("\n").toStdString();
    EXPECT_EQ(Shows(h.Shown, "> Subject: Test"), wanted);
    // DATA and the final dot are commands of the dialogue and not message lines, so they are
    // traced in both rounds.
    EXPECT_TRUE(h.Shown.contains("> DATA"));
    EXPECT_TRUE(h.Shown.contains("> ."));
  }
  ASSERT_TRUE(sink.WaitForMessages(2));
  // Only the bodies are compared, because Date and Message-ID differ between two sends. It does
  // not matter which dump comes first.
  const auto body = [](const QByteArray& Dump) {
    const QByteArray m = SinkMessage(Dump);
    return m.mid(m.indexOf("\n\n") + 2);
  };
  EXPECT_EQ(body(sink.Messages().value(0)), body(sink.Messages().value(1)));
  EXPECT_TRUE(body(sink.Messages().value(1)).contains("Body line two."));
}

// Header set: read receipt, mailer lines, priority; exactly one Message-ID
// also when the MIME header block brings its own.
TEST(SmtpClient, HeaderBlock) {
  SmtpSink sink;
  SmtpClientHarness h;
  Address(h.Client, sink);
  Envelope(h.Client);
  h.Client.RRR = true;
  h.Client.XMailer = QStringLiteral("Microsoft Outlook Express 6.00.2800.1437");
  h.Client.HdrPriority = smtpPriorityHigh;
  // Whole fields are allowed in the extra header text, so its second line stays a field of its
  // own, unlike a line break inside the subject.
  h.Client.ExtraHeader = QStringLiteral("X-Campaign: 7\r\nBcc: injected@example.com");
  ASSERT_EQ(h.SendMessage(), 0);
  const QStringList& lines = h.Client.HeaderLines();
  // The part after the @ is the client's SignOn name.
  EXPECT_EQ(lines.filter(QRegularExpression("^Message-ID: <[a-z]{12}\\$[0-9]+\\$[^@>]+@client\\.test>$")).size(), 1);
  EXPECT_TRUE(lines.contains("Disposition-Notification-To:Sender <sender@example.org>"));
  EXPECT_TRUE(lines.contains("X-MimeOLE: Produced By Microsoft MimeOLE V6.00.2800.1409"));
  EXPECT_TRUE(lines.contains("X-Priority: 2"));
  EXPECT_TRUE(lines.contains("Priority: urgent"));
  EXPECT_TRUE(lines.contains("X-Campaign: 7"));
  EXPECT_TRUE(lines.contains("Bcc: injected@example.com"));
  EXPECT_TRUE(lines.filter(QRegularExpression("^Date: [A-Z][a-z]{2}, \\d{1,2} [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d GMT$")).size() == 1);

  TEmailServerMime mime;
  mime.SetMessageID("example.org");
  mime.SetPlainText("plain");
  // The texts and the Message-ID domain are set before Build, and the header block and the text
  // are read after it.
  mime.SetHtmlText("<p>html</p>");
  mime.Build();
  SmtpClientHarness m;
  Address(m.Client, sink);
  Envelope(m.Client);
  m.Client.RRR = true;
  m.Client.ContentType = smtpMultiPart;
  // The block brings its own Message-ID, so the client must not add a second. The search below
  // ignores case, as header names do, and would find a differently spelled one too.
  m.Client.MultiPartHeader = mime.HeaderBlock();
  m.Client.MailMessage = QString::fromLatin1(mime.Text()).split("\r\n");
  ASSERT_EQ(m.SendMessage(), 0);
  ASSERT_TRUE(sink.WaitForMessages(2));
  EXPECT_EQ(m.Client.HeaderLines().filter(QRegularExpression("^Message-ID:", QRegularExpression::CaseInsensitiveOption)).size(), 1);
  for (const QByteArray& dump : sink.Messages()) {
    const QJsonObject parsed = ParseMessageWithPython(Crlf(SinkMessage(dump)));
    EXPECT_EQ(parsed.value("message_ids").toArray().size(), 1);
    // The sink also holds the first, single-part message, and the checks that follow apply to the
    // multipart one only.
    if (!dump.contains("multipart/alternative")) continue;
    const QJsonArray parts = parsed.value("parts").toArray();
    // The parser lists the multipart container as a part, so the plain and HTML texts are at 1 and
    // 2.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(PartPayload(parts[1].toObject()), "plain");
    EXPECT_EQ(PartPayload(parts[2].toObject()), "<p>html</p>");
  }
}

TEST(SmtpClient, AttachmentsOfASinglePartMessage) {
  TempDir dir;
  const QString path = QString::fromStdString(dir.file("notes.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Appending the literal stops at its NUL, which leaves 1001 bytes. The length of 1002 also
    // writes the terminating NUL of the array, so the file ends in FF 00, as the expected value at
    // the end spells out. The block then closes the file before the client reads it.
    f.write(QByteArray(1000, 'n') + "\xff\x00", 1002);
  }
  SmtpSink sink;
  SmtpClientHarness h;
  Address(h.Client, sink);
  Envelope(h.Client);
  h.Client.SetEmailFiles({path});
  ASSERT_EQ(h.SendMessage(), 0);
  ASSERT_TRUE(sink.WaitForMessages(1));
  const QJsonArray parts = ParseMessageWithPython(Crlf(SinkMessage(sink.Messages().value(0)))).value("parts").toArray();
  ASSERT_EQ(parts.size(), 3);
  EXPECT_EQ(parts[0].toObject().value("type").toString(), "multipart/mixed");
  EXPECT_EQ(PartPayload(parts[1].toObject()), "Hello.\r\n");
  // Only the file name is sent, not the folder it was read from.
  EXPECT_EQ(parts[2].toObject().value("filename").toString(), "notes.txt");
  EXPECT_EQ(PartPayload(parts[2].toObject()), QByteArray(1000, 'n') + QByteArray("\xff\x00", 2));
}

TEST(SmtpClient, CombinedRequestsAndAbort) {
  PythonSmtpServer::TOptions options;
  options.User = "u";
  options.Password = "p";
  PythonSmtpServer server(options);
  SmtpClientHarness h;
  Address(h.Client, server);
  Envelope(h.Client);
  h.Client.AuthType = smtpAuthAutoSelect;
  h.Client.Username = "u";
  h.Client.Password = "p";
  ASSERT_EQ(h.Run(&Te_SmtpCli::Open), 0);
  // Combined requests report their own name when they complete, not that of the last step inside
  // them.
  EXPECT_EQ(h.LastRequest, smtpOpen);
  ASSERT_EQ(h.Run(&Te_SmtpCli::Mail), 0);
  EXPECT_EQ(h.LastRequest, smtpMail);
  ASSERT_EQ(h.Run(&Te_SmtpCli::Quit), 0);
  EXPECT_EQ(server.Messages().size(), 1);

  SmtpSink stalled({"-W", "MAIL:60"});
  SmtpClientHarness a;
  Address(a.Client, stalled);
  Envelope(a.Client);
  ASSERT_EQ(a.Run(&Te_SmtpCli::Open), 0);
  a.Client.OnCommand = [&](const QString& C) {
    // Abort comes from a timer, not from within the callback, so it strikes while the client is
    // waiting for the delayed reply and not in the middle of sending the command.
    if (C.startsWith("MAIL FROM")) QTimer::singleShot(50, [&] { a.Client.Abort(); });
  };
  EXPECT_EQ(a.Run(&Te_SmtpCli::Mail), SmtpStatusAborted);
  EXPECT_EQ(a.Client.ErrorMessage(), "426 Operation aborted.");
  // After an abort the client is back in its ready state, not left with a request under way.
  EXPECT_EQ(a.Client.State(), smtpReady);
}
