#include <gtest/gtest.h>

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QDir>
#include <QJsonArray>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "gui/sending/fraAmazonSettings.h"
#include "sending/SendingLimits.h"
#include "sending/tests/SesTestEndpoint.h"

namespace {

using qvt::test::SesEndpointSuite;
using qvt::test::SesTestEndpoint;

const TSmtpAddress kSender{"Club News", "news@club.example"};

// The frame against the loopback endpoint, every message box answered and
// every debug line kept.
class AmazonSettingsFrameTest : public ::testing::Test, public SesEndpointSuite {
public:
  using SesEndpointSuite::SetUpTestSuite;
  using SesEndpointSuite::TearDownTestSuite;

protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // the question's separators
    endpoint->Use(*ca);
    endpoint->Configure({});
    seen = int(endpoint->Journal().size());
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return answer;
    });
    SetDebugLogListenerForTests([this](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
    frame = std::make_unique<TfraAmazonSettings>(limits);
    TAmazonApiSettings keys = SesTestEndpoint::Keys();
    keys.LastVerifiedSenderAddress = "old@club.example";
    frame->SetApiSettings(keys);
    frame->SetSenderAddress(kSender);
  }
  void TearDown() override {
    frame.reset();
    SetUserMessageHook({});
    SetDebugLogListenerForTests({});
    ResetAmazonSesEndpoint();
    QLocale::setDefault(QLocale::system());
  }
  // The actions of the requests since SetUp, with the verified address of each VerifyEmailAddress.
  QStringList Requests() const {
    QStringList out;
    const QList<QJsonObject> journal = endpoint->Journal();
    for (qsizetype i = seen; i < journal.size(); ++i) {
      const QJsonObject r = journal[i];
      QString line = r.value("action").toString();
      if (line == "VerifyEmailAddress")
        line += " " + r.value("params").toObject().value("EmailAddress").toString();
      out << line;
    }
    return out;
  }

  TAmazonLimits limits;
  std::unique_ptr<TfraAmazonSettings> frame;
  QStringList messages;
  QStringList log;
  TMessageAnswer answer = TMessageAnswer::Yes;
  int seen = 0;
};

TEST_F(AmazonSettingsFrameTest, ShowsTheSettingsAndMasksTheSecret) {
  EXPECT_EQ(frame->edtAccessKeyId->text(), SesTestEndpoint::kKeyId);
  EXPECT_EQ(frame->edtSecretAccessKey->echoMode(), QLineEdit::Password);
  EXPECT_EQ(frame->edtSecretAccessKey->contextMenuPolicy(), Qt::NoContextMenu);
  // Copying does not take the secret out.
  QGuiApplication::clipboard()->setText("before");
  frame->edtSecretAccessKey->selectAll();
  frame->edtSecretAccessKey->copy();
  QTest::keySequence(frame->edtSecretAccessKey, QKeySequence::Copy);
  EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(SesTestEndpoint::kSecret));
  EXPECT_EQ(frame->edtSecretAccessKey->text(), SesTestEndpoint::kSecret);
  // Another sender's verified address shows "None", which is stored empty.
  EXPECT_EQ(frame->edtVerifiedAddress->text(), "None");
  EXPECT_TRUE(frame->edtVerifiedAddress->isReadOnly());
  TAmazonApiSettings back;
  frame->GetApiSettings(back);
  EXPECT_EQ(back.AccessKeyId, SesTestEndpoint::kKeyId);
  EXPECT_EQ(back.SecretAccessKey, SesTestEndpoint::kSecret);
  EXPECT_EQ(back.LastVerifiedSenderAddress, "");
  TAmazonApiSettings noAt = back;
  noAt.LastVerifiedSenderAddress = "nobody";
  frame->SetApiSettings(noAt);
  EXPECT_EQ(frame->edtVerifiedAddress->text(), "None");
  // The limits: shown from and stored into the program's limits.
  EXPECT_EQ(frame->edtMaxRecipPerSecond->value(), 1);
  EXPECT_EQ(frame->edtMaxRecipientsPerDay->value(), 1000);
  frame->edtMaxRecipPerSecond->setValue(7);
  frame->edtMaxRecipientsPerDay->setValue(25000);
  frame->GetApiSettings(back);
  EXPECT_EQ(limits.RecipientsPerSecond, 7);
  EXPECT_EQ(limits.RecipientsPerDay, 25000);
}

TEST_F(AmazonSettingsFrameTest, ValidationChecksTheKeysAndOffersTheVerification) {
  struct Case {
    QString id, secret;
    bool valid;
    QString message;
  };
  for (const Case& c : {Case{"AKID0123456", SesTestEndpoint::kSecret, false, "valid Access Key ID"},
                        Case{"AKID01234567", "short", false, "valid Secret Access Key"},
                        Case{"AKID01234567", "secret012345", true, ""}}) {
    messages.clear();
    frame->edtAccessKeyId->setText(c.id);
    frame->edtSecretAccessKey->setText(c.secret);
    EXPECT_EQ(frame->ValidateApiSettings(false), c.valid) << c.id.toStdString();
    EXPECT_EQ(messages.size(), c.valid ? 0 : 1);
    EXPECT_TRUE(c.valid || messages.value(0).contains(c.message)) << messages.value(0).toStdString();
  }
  EXPECT_TRUE(Requests().isEmpty());
  // Unverified sender, No: fails without a request.
  answer = TMessageAnswer::No;
  messages.clear();
  EXPECT_FALSE(frame->ValidateApiSettings(true));
  EXPECT_EQ(messages, QStringList({"You have not verified your current reply address. Click the \"Verify\" button "
                                   "and then check your email software to complete verification. Do you want to "
                                   "do this now?"}));
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(AmazonSettingsFrameTest, WithoutASenderTheVerificationFails) {
  frame->SetSenderAddress(TSmtpAddress{});
  answer = TMessageAnswer::Yes;
  EXPECT_FALSE(frame->ValidateApiSettings(true));
  EXPECT_FALSE(frame->btnVerifyAddressClick());
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(AmazonSettingsFrameTest, AVerifiedSenderIsShown) {
  endpoint->Configure({{"verified", QJsonArray{"other@club.example", "News@Club.example"}}});
  frame->btnVerifyAddress->click();
  EXPECT_EQ(messages, QStringList({"The email address, news@club.example, has been verified by Amazon.  You can now "
                                   "use it for your sending."}));
  EXPECT_EQ(frame->edtVerifiedAddress->text(), "news@club.example");
  EXPECT_EQ(Requests(), QStringList({"ListVerifiedEmailAddresses"}));
  // Now verified: the validation asks nothing more.
  messages.clear();
  EXPECT_TRUE(frame->ValidateApiSettings(true));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AmazonSettingsFrameTest, AnUnverifiedSenderIsSentForVerification) {
  endpoint->Configure({{"verified", QJsonArray{"other@club.example"}}});
  answer = TMessageAnswer::Yes;
  EXPECT_TRUE(frame->ValidateApiSettings(true));
  EXPECT_EQ(Requests(), QStringList({"ListVerifiedEmailAddresses", "VerifyEmailAddress news@club.example"}));
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].startsWith("Your sender address has now been sent to Amazon."));
  EXPECT_EQ(frame->edtVerifiedAddress->text(), "news@club.example");
}

TEST_F(AmazonSettingsFrameTest, TheQuotaQuestionFillsBothLimits) {
  endpoint->Configure({{"quota", QJsonObject{{"Max24HourSend", "50000.0"},
                                             {"MaxSendRate", "14.0"},
                                             {"SentLast24Hours", "1234.0"}}},
                       {"verified", QJsonArray{"a@club.example", "b@club.example"}}});
  answer = TMessageAnswer::No;
  frame->btnCheckLimits->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0],
            "Your Amazon SES Sending Restrictions:\n\nDaily Sending Limit: 50,000 recipients (Sent: 1,234)\n"
            "Max Sending Rate: 14 / Second\nVerified Sending Addresses: a@club.example,b@club.example\n\n"
            "Do you want use the sending limits?");
  EXPECT_EQ(frame->edtMaxRecipPerSecond->value(), 1);
  EXPECT_EQ(frame->edtMaxRecipientsPerDay->value(), 1000);
  answer = TMessageAnswer::Yes;
  frame->btnCheckLimits->click();
  EXPECT_EQ(frame->edtMaxRecipPerSecond->value(), 14);
  EXPECT_EQ(frame->edtMaxRecipientsPerDay->value(), 50000);
  EXPECT_EQ(Requests(), QStringList({"GetSendQuota", "ListVerifiedEmailAddresses", "GetSendQuota",
                                     "ListVerifiedEmailAddresses"}));
}

TEST_F(AmazonSettingsFrameTest, AWrongSecretShowsTheServicesErrorAndChangesNothing) {
  endpoint->Configure({{"verified", QJsonArray{"news@club.example"}}});
  const QString wrong = "wrong/Secret+Key=0123456789abcdef";
  frame->edtSecretAccessKey->setText(wrong);
  frame->btnVerifyAddress->click();
  frame->btnCheckLimits->click();
  ASSERT_EQ(messages.size(), 2);
  for (const QString& m : messages) {
    EXPECT_TRUE(m.contains("signature", Qt::CaseInsensitive)) << m.toStdString();
    EXPECT_FALSE(m.contains(wrong));
  }
  EXPECT_EQ(frame->edtVerifiedAddress->text(), "None");
  EXPECT_EQ(frame->edtMaxRecipPerSecond->value(), 1);
  EXPECT_EQ(frame->edtMaxRecipientsPerDay->value(), 1000);
  EXPECT_EQ(frame->edtSecretAccessKey->text(), wrong);
  ASSERT_FALSE(log.isEmpty());
  for (const QString& line : log) {
    EXPECT_FALSE(line.contains(wrong)) << line.toStdString();
    EXPECT_FALSE(line.contains(SesTestEndpoint::kSecret)) << line.toStdString();
  }
}

TEST_F(AmazonSettingsFrameTest, AnUntrustedCertificateFailsAndChangesNothing) {
  endpoint->Configure({{"verified", QJsonArray{"news@club.example"}}});
  AmazonSesEndpoint().ExtraRoots.clear();  // the test authority is no longer trusted
  frame->btnVerifyAddress->click();
  frame->btnCheckLimits->click();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].contains("certificate", Qt::CaseInsensitive)) << messages[0].toStdString();
  EXPECT_TRUE(Requests().isEmpty());
  EXPECT_EQ(frame->edtVerifiedAddress->text(), "None");
  EXPECT_EQ(frame->edtMaxRecipPerSecond->value(), 1);
  EXPECT_EQ(frame->edtMaxRecipientsPerDay->value(), 1000);
}

TEST_F(AmazonSettingsFrameTest, Screenshot) {
  QDialog host;
  host.setWindowTitle("Amazon Settings");
  auto* layout = new QVBoxLayout(&host);
  frame->setParent(&host);
  layout->addWidget(frame.get());
  host.resize(520, frame->NeededHeight() + 20);
  host.show();
  const QString dir = QStringLiteral(QVT_BUILD_DIR "/screenshots");
  ASSERT_TRUE(QDir().mkpath(dir));
  EXPECT_TRUE(host.grab().save(dir + "/fraAmazonSettings.png"));
  frame->setParent(nullptr);
}

}  // namespace
