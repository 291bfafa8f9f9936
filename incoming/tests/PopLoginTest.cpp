/*
 * Runs one SMTP send against a local sink after logging in to a local Dovecot server, then has the
 * login refused, first silently and then with a question. The suite set-up installs the login hook
 * and creates one server, held in static pointers. The inherited module, settings, answer and
 * boxes carry the inputs and the observed results.
 */
#include "incoming/PopLogin.h"
#include "sending/mailsend/MailSendHooks.h"
#include "sending/mailsend/tests/SmtpMethodFixture.h"
#include "testsupport/mail/DovecotServer.h"

using namespace qvt::test;

namespace {

// POP before SMTP: the sending module logs in to the POP account through
// the installed POP login before it sends.
class PopBeforeSmtpTest : public SmtpMethodFixture {
protected:
  static void SetUpTestSuite() {
    InstallPopLoginService();
    authority = new TestCertificateAuthority();
    dovecot = new DovecotServer(*authority);
    dovecot->AddUser("popuser", "pop-secret");
  }
  static void TearDownTestSuite() {
    // The hook outlives this suite unless it is emptied here. The server was built from the
    // authority, so it is deleted first.
    SetPopLoginHook({});
    delete dovecot;
    delete authority;
  }
  static TestCertificateAuthority* authority;
  static DovecotServer* dovecot;
};
TestCertificateAuthority* PopBeforeSmtpTest::authority = nullptr;
DovecotServer* PopBeforeSmtpTest::dovecot = nullptr;

TEST_F(PopBeforeSmtpTest, LogsInToThePopAccountBeforeSending) {
  ASSERT_TRUE(dovecot->Started()) << dovecot->StartError().toStdString();
  module->CaCertificates = authority->CaCertificates();
  module->PopImplicitTlsPort = dovecot->TlsPort();
  SmtpSink sink;
  TSmtpSettings s = Smtp(sink.Port(), 2);
  s.AuthPOP = MakePopSettings("127.0.0.1", "popuser", "pop-secret", 4, dovecot->PlainPort());
  TSendingProfile p = SmtpProfile(s);
  module->SetSendLogFile(File("SendLogs/log.txt"));
  module->AddToSendLog("start", true);
  ASSERT_TRUE(Send(p, {"to@example.net"})) << module->LastError().toStdString() << dovecot->LogText().toStdString();
  EXPECT_TRUE(sink.WaitForMessages(1));
  const QString log = Read(File("SendLogs/log.txt"));
  EXPECT_TRUE(log.contains("Authenticated SMTP sending via POP account: 127.0.0.1")) << log.toStdString();
  EXPECT_FALSE(log.contains("pop-secret"));

  // A refused login: without the question sending goes on; asked, No stops it.
  s.AuthPOP.Password = "wrong";
  settings.POPShowConnectionErrors = false;
  EXPECT_TRUE(module->AuthenticateViaPop(s.AuthPOP, false));
  EXPECT_TRUE(boxes.isEmpty());
  answer = TMessageAnswer::No;
  EXPECT_FALSE(module->AuthenticateViaPop(s.AuthPOP, true));
  // The silent call above left the list empty, so this one box comes from the call that asks.
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("Do you still want to commence delivery"));
  // Interactive through a single send with ShowErrors 2: nothing is sent.
  p = SmtpProfile(s);
  // The profile is rebuilt from s because the first one was made with the right password; the No
  // set above still stands as the answer.
  EXPECT_FALSE(Send(p, {"to@example.net"}, {}, {}, MakeTextXMessage("S", "B", "", false), 2));
  EXPECT_EQ(module->LastError(), "Unable to authenticate sending via POP");
}

}  // namespace
