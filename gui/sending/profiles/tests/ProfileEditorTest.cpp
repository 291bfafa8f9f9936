#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QMenu>
#include <QTest>

#include "foundation/IniFile.h"
#include "gui/sending/fraAmazonSettings.h"
#include "gui/sending/profiles/SendingProfileEditor.h"
#include "gui/sending/profiles/dlgSendingProfileEdit.h"
#include "gui/sending/profiles/tests/ProfileWindowsFixture.h"
#include "sending/AmazonSesEndpoint.h"
#include "gui/sending/direct/DirectDeliveryServices.h"
#include "sending/mailsend/MailSendHooks.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/TestCertificateAuthority.h"

using namespace qvt::test;

namespace {

using P = TProfilePage;

class ProfileEditor : public ProfileWindowsFixture {
protected:
  // Writes profiles (ID, method, name, host) as the profiles file's sections.
  void WriteProfiles(const QList<std::tuple<int, int, QString>>& Rows) {
    TMemIniFile ini(File("Accounts.ini"));
    ini.WriteString("Settings", "SendingProfileCount", QString::number(Rows.size()));
    for (int i = 0; i < Rows.size(); ++i) {
      const QString section = SendingProfileSectionName(i + 1);
      ini.WriteString(section, "ID", QString::number(std::get<0>(Rows[i])));
      ini.WriteString(section, "SendingMethod", QString::number(std::get<1>(Rows[i])));
      ini.WriteString(section, "ProfileName", std::get<2>(Rows[i]));
      ini.WriteString(section, "SMTP_Host", "smtp.example.org");
    }
    ini.UpdateFile();
  }
  static TSendingProfile SmtpProfile(const QString& Host, int Port, int SSLMethod) {
    TSendingProfile p;
    p.ID = 4711;
    p.SendingMethod = pmSmtp;
    p.SenderAddress = TSmtpAddress{"Ann", "ann@example.org"};
    p.SmtpSettings = MakeSmtpSettings(Host, 1, "u", "p", SSLMethod, Port, 30, 1);
    return p;
  }
  static QStringList ComboTexts(const QComboBox* Combo) {
    QStringList texts;
    for (int i = 0; i < Combo->count(); ++i) texts << Combo->itemText(i);
    return texts;
  }
};

}  // namespace

TEST_F(ProfileEditor, WizardMakesAnSmtpProfileStoredWithItsPasswordProtected) {
  bool walked = false;
  OnModal<TdlgSendingProfileEdit>([&](TdlgSendingProfileEdit& d) {
    EXPECT_EQ(d.ActivePage(), P::Method);
    EXPECT_EQ(d.lblHeading->text(), "Create Sending Profile");
    EXPECT_FALSE(d.btnPrevious->isEnabled());
    Screenshot(d, "wizard-method");
    d.rdbSMTP->click();
    d.btnNext->click();
    EXPECT_EQ(d.ActivePage(), P::Smtp);
    // A failed page check stays on the page.
    d.btnNext->click();
    EXPECT_EQ(d.ActivePage(), P::Smtp);
    EXPECT_EQ(boxes.value(0), "Specify your SMTP server.");
    QTest::keyClicks(d.edtSMTPHost, "127.0.0.1");
    d.edtSMTPPort->setValue(2525);
    d.rdbAuthLogon->click();
    QTest::keyClicks(d.edtSMTPUsername, "ann");
    QTest::keyClicks(d.edtSMTPPassword, "s3cret-Pass");
    EXPECT_EQ(d.edtSMTPPassword->echoMode(), QLineEdit::Password);
    Screenshot(d, "wizard-smtp");
    d.btnNext->click();
    EXPECT_EQ(d.ActivePage(), P::Details);
    EXPECT_TRUE(d.btnFinish->isVisible());
    EXPECT_FALSE(d.btnNext->isVisible());
    d.edtEmailAddress->clear();
    QTest::keyClicks(d.edtEmailAddress, "ann@example.org");
    QTest::keyClicks(d.edtEmailName, "Ann");
    Screenshot(d, "wizard-details");
    d.btnFinish->click();
    walked = true;
  });
  TSendingProfile profile;
  ASSERT_TRUE(SendingProfiles().AddProfile(profile));
  ASSERT_TRUE(walked);
  EXPECT_EQ(stores, 1);

  const QString text = Read(File("Accounts.ini"));
  EXPECT_FALSE(text.contains("s3cret-Pass")) << text.toStdString();
  TMemIniFile ini(File("Accounts.ini"));
  EXPECT_EQ(ini.ReadString("Sending_Profile_1", "SMTP_Host", ""), "127.0.0.1");
  EXPECT_FALSE(ini.ReadString("Sending_Profile_1", "SMTP_PasswordX", "").isEmpty());
  TSendingProfile back;
  ASSERT_TRUE(SendingProfiles().LoadProfile(profile.ID, back));
  EXPECT_TRUE(back.ProfileName.isEmpty());  // the name keeps following the default
  EXPECT_EQ(back.SmtpSettings.Password, "s3cret-Pass");
  EXPECT_EQ(back.SmtpSettings.Authentication, 1);
  EXPECT_EQ(back.SmtpSettings.Port, 2525);
  EXPECT_EQ(back.SendingMethod, pmSmtp);
  EXPECT_EQ(GetSmtpAddressEmail(back.SenderAddress), "ann@example.org");
  EXPECT_EQ(GetSmtpAddressEmail(SendingProfiles().DefaultEmailAddress), "ann@example.org");
}

TEST_F(ProfileEditor, WizardWithTheDefaultSoftwareGoesFromMethodToDetailsAndBack) {
  TdlgSendingProfileEdit d(true, {});
  TSendingProfile p;
  p.Clear(TSmtpAddress{"Ann", "ann@example.org"});
  p.SendingMethod = pmDefaultSoftware;
  d.DisplayProfile(p, true);
  d.show();
  EXPECT_EQ(d.GetSelectedMethod(), pmDefaultSoftware);
  d.btnNext->click();
  EXPECT_EQ(d.ActivePage(), P::Details);
  d.btnPrevious->click();
  EXPECT_EQ(d.ActivePage(), P::Method);
  d.btnNext->click();
  d.btnFinish->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  for (int i = 0; i < kProfilePageCount; ++i) {
    d.SetActivePage(P(i));
    Screenshot(d, QStringLiteral("wizard-page-%1").arg(i));
  }
}

TEST_F(ProfileEditor, DialogModeShowsTheMethodsTabsAndSwitchesPortsOnlyOnceShown) {
  TdlgSendingProfileEdit d(false, {});
  d.DisplayProfile(SmtpProfile("smtp.example.org", 25, 0), true);
  EXPECT_EQ(d.ActivePage(), P::Details);
  EXPECT_TRUE(d.pgcPages->isTabVisible(int(P::Smtp)));
  EXPECT_FALSE(d.pgcPages->isTabVisible(int(P::InternalServer)));
  d.cmbSMTPEncryption->setCurrentIndex(1);
  emit d.cmbSMTPEncryption->activated(1);
  EXPECT_EQ(d.edtSMTPPort->value(), 25);  // not yet shown
  d.show();
  const struct {
    int startPort, index, port;
  } cases[] = {{25, 1, 465}, {465, 0, 25}, {587, 1, 587}, {587, 2, 587}};
  for (const auto& c : cases) {
    d.edtSMTPPort->setValue(c.startPort);
    d.cmbSMTPEncryption->setCurrentIndex(c.index);
    emit d.cmbSMTPEncryption->activated(c.index);
    EXPECT_EQ(d.edtSMTPPort->value(), c.port) << c.startPort << " " << c.index;
  }
  // Several connections are offered with encryption and keep it.
  EXPECT_TRUE(d.chkMultipleConnections->isEnabled());
  d.chkMultipleConnections->setChecked(true);
  d.spnConnectionCount->setValue(8);
  TSendingProfile out;
  d.CollectProfile(out);
  EXPECT_EQ(out.SmtpSettings.ThreadCount, 8);
  EXPECT_EQ(out.SmtpSettings.SSLMethod, 4);
  for (int i = 0; i < kProfilePageCount; ++i) {
    d.SetActivePage(P(i));
    Screenshot(d, QStringLiteral("dialog-page-%1").arg(i));
  }
}

TEST_F(ProfileEditor, AnAmazonSmtpHostOpensOnTheAmazonSmtpPage) {
  ResetAmazonSesEndpoint();
  loadedSettings.UseApiForAmazonSending = true;
  TdlgSendingProfileEdit d(false, loadedSettings);
  TSendingProfile p = SmtpProfile("email-smtp.eu-west-1.amazonaws.com", 587, 4);
  p.SmtpSettings.Username = "AKIAEXAMPLE";
  d.DisplayProfile(p, true);
  EXPECT_TRUE(d.rdbAmazon->isChecked());
  EXPECT_EQ(d.GetSelectedMethod(), pmAmazonSmtp);
  EXPECT_TRUE(d.pgcPages->isTabVisible(int(P::AmazonSmtp)));
  EXPECT_EQ(d.edtAmazonSMTPHost->text(), "email-smtp.eu-west-1.amazonaws.com");
  EXPECT_EQ(d.edtAmazonSMTPUsername->text(), "AKIAEXAMPLE");
  EXPECT_TRUE(d.edtSMTPHost->text().isEmpty());
  TSendingProfile out;
  d.CollectProfile(out);
  EXPECT_EQ(out.SendingMethod, pmAmazonSmtp);
  EXPECT_EQ(out.SmtpSettings.Authentication, 1);
  EXPECT_FALSE(d.Settings().UseApiForAmazonSending);
}

TEST_F(ProfileEditor, AQueryInterfaceProfileEditsItsKeysAndLimitsInTheSesFrame) {
  loadedSettings.UseApiForAmazonSending = true;
  loadedSettings.AmazonMaxRecipPerSecond = 7;
  loadedSettings.AmazonMaxRecipientsPerDay = 5000;
  TdlgSendingProfileEdit d(false, loadedSettings);
  TSendingProfile p = SmtpProfile("", 25, 0);
  p.SendingMethod = pmAmazonApi;
  p.AmazonApiSettings = {"AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG", "ann@example.org"};
  d.DisplayProfile(p, true);
  EXPECT_EQ(d.GetSelectedMethod(), pmAmazonApi);
  EXPECT_EQ(d.fraAmazonSettings->edtAccessKeyId->text(), "AKIAIOSFODNN7EXAMPLE");
  EXPECT_EQ(d.fraAmazonSettings->edtSecretAccessKey->echoMode(), QLineEdit::Password);
  EXPECT_EQ(d.fraAmazonSettings->edtVerifiedAddress->text(), "ann@example.org");
  EXPECT_EQ(d.fraAmazonSettings->edtMaxRecipPerSecond->value(), 7);
  EXPECT_EQ(d.fraAmazonSettings->edtMaxRecipientsPerDay->value(), 5000);

  // OK runs the frame's key check and stays on its page.
  d.fraAmazonSettings->edtAccessKeyId->setText("short");
  d.show();
  d.SetActivePage(P::Details);
  d.btnOK->click();
  EXPECT_EQ(d.ActivePage(), P::AmazonApi);
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.last().startsWith("You do not appear to have specified a valid Access Key ID."));
  EXPECT_NE(d.result(), QDialog::Accepted);

  d.fraAmazonSettings->edtAccessKeyId->setText("AKIANEWKEY1234567890");
  d.fraAmazonSettings->edtMaxRecipPerSecond->setValue(9);
  TSendingProfile out;
  d.CollectProfile(out);
  EXPECT_EQ(out.AmazonApiSettings.AccessKeyId, "AKIANEWKEY1234567890");
  EXPECT_EQ(out.AmazonApiSettings.SecretAccessKey, "wJalrXUtnFEMI/K7MDENG");
  EXPECT_EQ(d.Settings().AmazonMaxRecipPerSecond, 9);
  EXPECT_EQ(d.Settings().AmazonMaxRecipientsPerDay, 5000);
  // A copied profile's keys replace the typed ones only on the frame's page.
  d.SetActivePage(P::Details);
  TSendingProfile other = p;
  other.AmazonApiSettings.AccessKeyId = "AKIAOTHERPROFILE0000";
  d.DisplayProfile(other, false);
  EXPECT_EQ(d.fraAmazonSettings->edtAccessKeyId->text(), "AKIANEWKEY1234567890");
  d.SetActivePage(P::AmazonApi);
  d.DisplayProfile(other, false);
  EXPECT_EQ(d.fraAmazonSettings->edtAccessKeyId->text(), "AKIAOTHERPROFILE0000");
}

TEST_F(ProfileEditor, OKChecksShowTheirPageAndCancelStoresNothing) {
  WriteProfiles({{101, 4, "Relay"}, {202, 5, "Direct"}});
  {
    TdlgSendingProfileEdit d(false, {});
    TSendingProfile p = SmtpProfile("", 25, 0);
    p.SenderAddress = TSmtpAddress();
    d.DisplayProfile(p, true);
    d.show();
    d.SetActivePage(P::Smtp);
    d.btnOK->click();
    EXPECT_EQ(d.ActivePage(), P::Details);
    EXPECT_EQ(boxes.value(0), "You have not specified an e-mail address.");
    d.edtEmailAddress->setText("ann@example.org");
    d.btnOK->click();
    EXPECT_EQ(d.ActivePage(), P::Smtp);
    EXPECT_EQ(boxes.value(1), "Specify your SMTP server.");
    EXPECT_NE(d.result(), QDialog::Accepted);
  }
  // The final-attempt list never offers a profile of the internal server.
  TdlgSendingProfileEdit d(false, {});
  TSendingProfile p = SmtpProfile("", 25, 0);
  p.SendingMethod = pmInternalServer;
  p.InternalServerSettings.MaxSendAttempts = 0;
  d.DisplayProfile(p, true);
  EXPECT_EQ(ComboTexts(d.cmbFinalAttemptProfile), QStringList({"Relay", "New Sending Profile..."}));
  EXPECT_FALSE(d.chkFinalAttempt->isEnabled());
  d.spnRetryCount->setValue(2);
  EXPECT_TRUE(d.chkFinalAttempt->isEnabled());
  EXPECT_FALSE(d.cmbFinalAttemptProfile->isEnabled());
  // The announced name defaults to the machine's; a custom one must be a host name.
  EXPECT_TRUE(d.rdbHeloDefault->isChecked());
  d.edtHeloName->clear();
  QTest::keyClicks(d.edtHeloName, "not a host");
  EXPECT_TRUE(d.rdbHeloCustom->isChecked());
  d.show();
  boxes.clear();
  d.btnOK->click();
  EXPECT_EQ(d.ActivePage(), P::InternalServer);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("valid host name"));

  // OK stores the program-wide settings as loaded unless changed; Cancel stores none.
  loadedSettings.PersistentMultiSMTPSend = true;
  loadedSettings.AmazonHeaderMessageTags = "tag=1";
  OnModal<TdlgSendingProfileEdit>([](TdlgSendingProfileEdit& e) { e.accept(); });
  TSendingProfile kept = SmtpProfile("smtp.example.org", 25, 0);
  EXPECT_TRUE(EditSendingProfile(kept));
  EXPECT_EQ(stores, 1);
  EXPECT_TRUE(storedSettings.PersistentMultiSMTPSend);
  EXPECT_EQ(storedSettings.AmazonHeaderMessageTags, "tag=1");
  stores = 0;
  OnModal<TdlgSendingProfileEdit>([](TdlgSendingProfileEdit& e) {
    e.chkPersistentConnections->setChecked(true);
    e.reject();
  });
  TSendingProfile edited = SmtpProfile("smtp.example.org", 25, 0);
  EXPECT_FALSE(EditSendingProfile(edited));
  EXPECT_EQ(stores, 0);
}

TEST_F(ProfileEditor, PopAccountWithoutPopSettingsStoresNoAuthentication) {
  TdlgSendingProfileEdit d(false, {});
  d.DisplayProfile(SmtpProfile("smtp.example.org", 25, 0), true);
  d.rdbAuthPOP->setChecked(true);
  EXPECT_FALSE(d.btnPOPSettings->isEnabled());  // the POP dialog is not installed here
  TSendingProfile out;
  d.CollectProfile(out);
  EXPECT_EQ(out.SmtpSettings.Authentication, 0);
  d.SetPopSettings(MakePopSettings("pop.example.org", "ann", "pw", 0, 110));
  d.CollectProfile(out);
  EXPECT_EQ(out.SmtpSettings.Authentication, 2);
}

TEST_F(ProfileEditor, TheDefaultNameFollowsUntilTheNameIsTyped) {
  TdlgSendingProfileEdit d(false, {});
  TSendingProfile p = SmtpProfile("smtp.example.org", 25, 0);
  ASSERT_TRUE(p.IsDefaultName());
  d.DisplayProfile(p, true);
  EXPECT_TRUE(d.DefaultNameFlag());
  TSendingProfile out;
  d.CollectProfile(out);
  EXPECT_EQ(out.ProfileName, "");
  QTest::keyClicks(d.edtProfileName, "X");
  EXPECT_FALSE(d.DefaultNameFlag());
  d.CollectProfile(out);
  EXPECT_FALSE(out.ProfileName.isEmpty());
}

TEST_F(ProfileEditor, CopyMenuTakesAnotherProfilesSettingsAndRefusesAMissingOne) {
  WriteProfiles({{101, 4, "A profile with a name longer than thirty characters"}});
  TdlgSendingProfileEdit d(false, {});
  TSendingProfile p = SmtpProfile("", 25, 0);
  d.DisplayProfile(p, true);
  ASSERT_EQ(d.ActiveCopyMenu()->actions().size(), 1);
  EXPECT_EQ(d.ActiveCopyMenu()->actions()[0]->text(), "Copy settings from: A profile with a name longe...");
  d.ActiveCopyMenu()->actions()[0]->trigger();
  EXPECT_EQ(d.edtSMTPHost->text(), "smtp.example.org");
  try {
    d.CopyFromProfile(999);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Profile not found!");
  }
}

TEST_F(ProfileEditor, SendTestReachesAnSmtpServerOverStartTlsWithAuth) {
  TestCertificateAuthority ca;
  PythonSmtpServer::TOptions o;
  o.User = "ann";
  o.Password = "pw";
  o.Mechanisms = "PLAIN";
  o.Tls = &ca;
  PythonSmtpServer server(o);
  module->SubmissionPort = server.Port();
  module->CaCertificates = ca.CaCertificates();
  TdlgSendingProfileEdit d(false, {});
  TSendingProfile p = SmtpProfile("127.0.0.1", server.Port(), 4);
  p.SmtpSettings.Username = "ann";
  p.SmtpSettings.Password = "pw";
  d.DisplayProfile(p, true);
  d.show();
  d.btnSendTest->click();
  EXPECT_TRUE(server.Journal().contains("AUTH PLAIN tls ok")) << server.Journal().join("\n").toStdString();
  ASSERT_EQ(server.Messages().size(), 1);
  EXPECT_TRUE(server.Journal().filter("MAIL tls").value(0).contains("rcpt@example.net"));

  // An untrusted certificate is refused with a message and nothing is sent.
  TestCertificateAuthority other(QStringLiteral("Untrusted Test CA"));
  o.Tls = &other;
  PythonSmtpServer untrusted(o);
  module->SubmissionPort = untrusted.Port();
  d.edtSMTPPort->setValue(untrusted.Port());
  boxes.clear();
  d.btnSendTest->click();
  EXPECT_TRUE(untrusted.Messages().isEmpty());
  EXPECT_TRUE(boxes.join("\n").contains("Unable to connect with SSL.")) << boxes.join("\n").toStdString();
}

TEST_F(ProfileEditor, SendTestReachesAnImplicitTlsTunnel) {
  TestCertificateAuthority ca;
  SmtpSink sink;
  StunnelServer tunnel(ca, sink.Port());
  module->SubmissionPort = 587;
  module->CaCertificates = ca.CaCertificates();
  TdlgSendingProfileEdit d(false, {});
  TSendingProfile p = SmtpProfile("127.0.0.1", tunnel.Port(), 3);
  p.SmtpSettings.Authentication = 0;
  d.DisplayProfile(p, true);
  d.show();
  d.btnSendTest->click();
  EXPECT_TRUE(sink.WaitForMessages(1)) << boxes.join("\n").toStdString();
}

TEST_F(ProfileEditor, SendTestOfAnAmazonSmtpProfileLogsOnThroughImplicitTls) {
  TestCertificateAuthority ca;
  PythonSmtpServer::TOptions o;
  o.User = "AKIASMTP";
  o.Password = "smtp-secret";
  o.Mechanisms = "LOGIN";
  PythonSmtpServer server(o);
  StunnelServer tunnel(ca, server.Port());
  module->SubmissionPort = 587;
  module->CaCertificates = ca.CaCertificates();
  TdlgSendingProfileEdit d(false, {});
  TSendingProfile p;
  p.ID = 77;
  p.SendingMethod = pmAmazonSmtp;
  p.SenderAddress = TSmtpAddress{"Ann", "ann@example.org"};
  p.SmtpSettings = MakeSmtpSettings("127.0.0.1", 1, "AKIASMTP", "smtp-secret", 4, tunnel.Port(), 30, 1);
  d.DisplayProfile(p, true);
  d.show();
  EXPECT_EQ(d.GetSelectedMethod(), pmAmazonSmtp);
  EXPECT_EQ(d.edtAmazonSMTPPort->value(), tunnel.Port());
  d.btnSendTest->click();
  EXPECT_TRUE(server.Journal().contains("AUTH LOGIN plain ok")) << server.Journal().join("\n").toStdString()
                                                               << boxes.join("\n").toStdString();
  EXPECT_EQ(server.Messages().size(), 1);
}

TEST_F(ProfileEditor, SendTestOfTheInternalServerReachesTheRecipientsExchanger) {
  const quint16 port = FreeLoopbackPort("127.0.0.2");
  DnsmasqServer dns({{"b.test", "mx.b.test", 10}}, {{"mx.b.test", "127.0.0.2"}});
  SmtpSink sink({}, "127.0.0.2", true, port);
  TDirectDeliveryOptions options;
  options.SettingsFolder = Folder();
  options.DeliveryPort = QString::number(port);
  options.DnsPort = dns.Port();
  options.ConnectRetry = false;
  TDirectDeliveryServices services;
  services.MailSend = [this] { return module.get(); };
  services.Options = [options] { return options; };
  InstallDirectDeliveryServices(services);
  testAddress = "member@b.test";
  TdlgSendingProfileEdit d(false, {});
  TSendingProfile p;
  p.ID = 55;
  p.SendingMethod = pmInternalServer;
  p.SenderAddress = TSmtpAddress{"Ann", "ann@example.org"};
  p.InternalServerSettings.DnsServer = dns.Address();
  p.InternalServerSettings.HeloName = "mail.example.org";
  d.DisplayProfile(p, true);
  d.show();
  EXPECT_TRUE(d.chkCustomDns->isChecked());
  EXPECT_TRUE(d.rdbHeloCustom->isChecked());
  d.btnSendTest->click();
  SetDeliveryWindowSendHook({});
  ASSERT_TRUE(sink.WaitForMessages(1)) << boxes.join("\n").toStdString();
  EXPECT_TRUE(sink.Messages()[0].contains("member@b.test"));
}
