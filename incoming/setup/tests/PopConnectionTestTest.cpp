/*
 * Runs TestPopConnection against local servers and checks the outcome, the message count and the
 * message box. One Dovecot server serves the whole suite of the fixture, and the table test varies
 * encryption, password, trust and port against it. The cancel test uses a scripted server and a
 * progress window of its own instead. The log listener and the progress window factory are set
 * through global hooks, so a test that sets one clears it again.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "foundation/DebugLogHook.h"
#include "foundation/ProgressWindow.h"
#include "incoming/Pop3Client.h"
#include "incoming/setup/PopConnectionTest.h"
#include "foundation/tests/MessageRecorder.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/ScriptedLineServer.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace {

class PopConnectionTestRun : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The server is built from the authority, so the authority is made first and deleted last.
    authority = new qvt::test::TestCertificateAuthority();
    server = new DovecotServer(*authority);
    server->AddUser("tester", "pw-tester");
    // Three messages, the number that the successful cases expect to be reported.
    for (int n = 1; n <= 3; ++n)
      server->AddMessage("tester", n, "From: a@example.org\r\nSubject: m" + QByteArray::number(n) + "\r\n\r\nText\r\n");
  }
  static void TearDownTestSuite() {
    delete server;
    delete authority;
  }
  // The server starts once for the suite, but each test looks at it: a failed start then shows the
  // server's own error and skips the test body.
  void SetUp() override { ASSERT_TRUE(server->Started()) << server->StartError().toStdString(); }
  // The server log is added only to a failed test, so a passing run stays short.
  void TearDown() override {
    if (HasFailure()) ADD_FAILURE() << server->LogText().toStdString();
  }

  // Static, because SetUpTestSuite runs before there is a fixture object.
  static inline qvt::test::TestCertificateAuthority* authority = nullptr;
  static inline DovecotServer* server = nullptr;
};

}  // namespace

TEST_F(PopConnectionTestRun, ReportsTheMessageCountOrTheReasonOfFailure) {
  struct Case {
    const char* name;
    int sslMethod;
    int port;
    QString password;
    bool trustAuthority;
    TPopTestOutcome outcome;
    const char* shownPart;
  };
  const int refusedPort = FreeLoopbackPort();
  // Method 0 stays unencrypted and 4 begins on the same plain port and then changes to TLS, while
  // 3 uses the TLS port from the start. The failing rows each change one thing, such as the
  // password or the trust in the authority, so the expected text points to that cause.
  const Case cases[] = {
      {"plain loopback", 0, server->PlainPort(), "pw-tester", true, TPopTestOutcome::Connected, "It contains 3 messages."},
      {"STLS", 4, server->PlainPort(), "pw-tester", true, TPopTestOutcome::Connected, "It contains 3 messages."},
      {"implicit TLS", 3, server->TlsPort(), "pw-tester", true, TPopTestOutcome::Connected, "It contains 3 messages."},
      {"wrong password", 0, server->PlainPort(), "wrong", true, TPopTestOutcome::Failed,
       "An error was encountered accessing your POP Server: "},
      {"untrusted certificate", 3, server->TlsPort(), "pw-tester", false, TPopTestOutcome::Failed, "certificate"},
      {"refused port", 0, refusedPort, "pw-tester", true, TPopTestOutcome::Failed, "refused"},
  };
  QStringList log;
  // The listener refers to the local log, so it has to be removed before the test returns.
  SetDebugLogListenerForTests([&](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
  for (const Case& c : cases) {
    MessageRecorder box;
    TPop3Client client;
    // Left out for the untrusted row, where the server's certificate then has no known issuer and
    // the connection must fail.
    if (c.trustAuthority) client.SetExtraCaCertificates(authority->CaCertificates());
    client.SetImplicitTlsPort(server->TlsPort());
    const TPopTestResult r =
        TestPopConnection(nullptr, MakePopSettings("127.0.0.1", "tester", c.password, c.sslMethod, c.port), 10, client);
    EXPECT_EQ(r.Outcome, c.outcome) << c.name << ": " << r.ErrorText.toStdString();
    // An ASSERT, because the checks below read texts[0].
    ASSERT_EQ(box.texts.size(), 1) << c.name;
    EXPECT_TRUE(box.texts[0].contains(c.shownPart, Qt::CaseInsensitive)) << c.name << ": " << box.texts[0].toStdString();
    EXPECT_FALSE(box.texts[0].contains("pw-tester")) << c.name;
    if (c.outcome == TPopTestOutcome::Connected) {
      EXPECT_EQ(r.MessageCount, 3) << c.name;
      EXPECT_TRUE(box.texts[0].startsWith("Quorvant successfully connected to your POP Server account.")) << c.name;
    }
  }
  SetDebugLogListenerForTests({});
  // Shows that the listener received entries at all; with an empty log the password check below
  // would pass without proving anything.
  EXPECT_FALSE(log.filter("TestPopConnection: Start").isEmpty());
  EXPECT_TRUE(log.filter("pw-tester").isEmpty()) << "the password is never logged";
}

TEST_F(PopConnectionTestRun, PlainTextToAHostElsewhereIsRefusedBeforeConnecting) {
  MessageRecorder box;
  TPop3Client client;
  const TPopTestResult r = TestPopConnection(nullptr, MakePopSettings("pop.example.org", "u", "p", 0, 110), 10, client);
  EXPECT_EQ(r.Outcome, TPopTestOutcome::Failed);
  ASSERT_EQ(box.texts.size(), 1);
  EXPECT_TRUE(box.texts[0].contains("plain text")) << box.texts[0].toStdString();
}

namespace {

// The progress window of the test: records its texts and lets the test press Cancel.
class RecordingProgress : public TProgressWindow {
public:
  explicit RecordingProgress(QStringList& Texts) : fTexts(Texts) {}
  void Prepare(bool) override {}
  bool IsShown() const override { return true; }
  void Show() override {}
  void SetTitle(const QString& Title) override { fTexts << Title; }
  // The single shot runs when the event loop next gets control, so OnCancel is not called from
  // inside SetText but while the client is waiting.
  void SetText(const QString& Text) override {
    fTexts << Text;
    // Cancel as soon as the client waits on its connection.
    if (Text == "Connecting to POP Server") QTimer::singleShot(0, [this] { OnCancel(); });
  }
  void SetPosition(int) override {}
  void SetState(TState) override {}

private:
  // A reference to the test's list, because the window is handed over to its user and may be gone
  // when the texts are checked.
  QStringList& fTexts;
};

}  // namespace

TEST(PopConnectionCancel, CancelEndsTheTestQuietly) {
  // Sends a greeting and has no replies scripted, so the test can end early only through Cancel,
  // well before the 30 passed below.
  qvt::test::ScriptedLineServer server(nullptr, "+OK ready\r\n", {});
  QStringList texts;
  SetProgressWindowFactory([&texts] { return std::make_unique<RecordingProgress>(texts); });
  MessageRecorder box;
  TPop3Client client;
  const TPopTestResult r =
      TestPopConnection(nullptr, MakePopSettings("127.0.0.1", "u", "p", 0, server.Port()), 30, client);
  // The factory refers to the local texts and must not outlive them.
  SetProgressWindowFactory({});
  EXPECT_EQ(r.Outcome, TPopTestOutcome::Cancelled) << r.ErrorText.toStdString();
  EXPECT_TRUE(box.texts.isEmpty()) << box.texts.join('|').toStdString();
  // Only the first two texts are fixed; what is shown after the cancel is left open.
  EXPECT_EQ(texts.mid(0, 2), (QStringList{"Testing Connection", "Connecting to POP Server"}));
}
