#include <gtest/gtest.h>

#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

#include <functional>
#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "sending/AmazonSes.h"
#include "sending/AmazonSesEndpoint.h"
#include "sending/AmazonSesSigning.h"
#include "sending/EmailServerMime.h"
#include "sending/tests/SesTestEndpoint.h"
#include "testsupport/FixedClock.h"

using namespace qvt::test;

namespace {

// One certificate authority and one endpoint for the whole suite.
class SesClientTest : public ::testing::Test, public SesEndpointSuite {
public:
  using SesEndpointSuite::SetUpTestSuite;
  using SesEndpointSuite::TearDownTestSuite;

protected:
  void SetUp() override {
    endpoint->Use(*ca);
    endpoint->Configure({});
    AmazonSesPacing() = TAmazonSesPacing{};
    SetDebugLogListenerForTests([this](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxes << Text;
      return TMessageAnswer::OK;
    });
  }
  void TearDown() override {
    SetDebugLogListenerForTests({});
    SetUserMessageHook({});
    ResetAmazonSesEndpoint();
    AmazonSesPacing() = TAmazonSesPacing{};
  }
  QJsonObject Last() const {
    const QList<QJsonObject> j = endpoint->Journal();
    return j.isEmpty() ? QJsonObject() : j.last();
  }
  // A request signed by our routines, then posted with Body and ContentType
  // in place of what was signed.
  static std::pair<int, QString> PostAltered(const QByteArray& SignedBody, const QByteArray& SentBody,
                                             const QString& SignedType, const QString& SentType) {
    const QUrl url(endpoint->Url());
    TSigV4Request r;
    r.Method = "POST";
    r.Headers = {{"Content-Type", SignedType}, {"Host", url.host() + ":" + QString::number(url.port())}};
    r.Body = SignedBody;
    const QString authorization = SignSigV4Request(r, SesTestEndpoint::kKeyId, SesTestEndpoint::kSecret,
                                                   QDateTime::currentDateTime(), "us-east-1", "ses");
    QNetworkRequest request(url);
    for (const auto& h : r.Headers) request.setRawHeader(h.first.toLatin1(), h.second.toUtf8());
    request.setRawHeader("Content-Type", SentType.toUtf8());
    request.setRawHeader("Authorization", authorization.toUtf8());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(ca->CaCertificates());
    request.setSslConfiguration(tls);
    QNetworkAccessManager client;
    QNetworkReply* reply = client.post(request, SentBody);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString body = QString::fromUtf8(reply->readAll());
    delete reply;
    return {status, body};
  }
  QByteArray RawOfLastSend() const { return SesTestEndpoint::Message(Last()); }

  QStringList log, boxes;
};

QString Header(const QJsonObject& Parsed, const QString& Name) {
  return Parsed.value("headers").toObject().value(Name).toString();
}

}  // namespace

TEST_F(SesClientTest, ASignedRequestIsAcceptedAndTheQuotaIsRead) {
  endpoint->Configure({{"quota", QJsonObject{{"Max24HourSend", "50000.0"}, {"MaxSendRate", "14.7"},
                                             {"SentLast24Hours", "12.0"}}}});
  int max24 = -1, rate = -1, sent = -1;
  QString response;
  ASSERT_TRUE(SesGetSendingQuota(SesTestEndpoint::Keys(), false, max24, rate, sent, response)) << response.toStdString();
  EXPECT_EQ(max24, 50000);
  EXPECT_EQ(rate, 14);
  EXPECT_EQ(sent, 12);
  EXPECT_EQ(Last().value("status").toInt(), 200);
  EXPECT_EQ(Last().value("content_type").toString(), "application/x-www-form-urlencoded");
  EXPECT_TRUE(Last().value("authorization").toString().contains("SignedHeaders=content-type;host;x-amz-date"));
}

TEST_F(SesClientTest, AMissingQuotaElementReadsAsZero) {
  endpoint->Configure({{"quota", QJsonObject{{"Max24HourSend", "200.0"}, {"SentLast24Hours", "3.0"}}}});
  int max24 = 0, rate = -1, sent = 0;
  QString response;
  ASSERT_TRUE(SesGetSendingQuota(SesTestEndpoint::Keys(), false, max24, rate, sent, response));
  EXPECT_EQ(max24, 200);
  EXPECT_EQ(rate, 0);
  EXPECT_EQ(sent, 3);
}

TEST_F(SesClientTest, AWrongSecretAnotherRegionOrAnotherDayIsRefusedWithTheServicesText) {
  struct Case {
    const char* Name;
    std::function<void(TAmazonApiSettings&)> Alter;
    const char* Text;
  };
  std::unique_ptr<ScopedFixedClock> clock;
  const Case cases[] = {
      {"wrong secret", [](TAmazonApiSettings& k) { k.SecretAccessKey += "x"; }, "signature we calculated does not match"},
      {"other region", [](TAmazonApiSettings&) { AmazonSesEndpoint().Region = "eu-west-1"; }, "valid region"},
      {"other day",
       [&](TAmazonApiSettings&) { clock = std::make_unique<ScopedFixedClock>(QDateTime::currentDateTime().addDays(-1)); },
       "Signature expired"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    endpoint->Use(*ca);
    TAmazonApiSettings keys = SesTestEndpoint::Keys();
    c.Alter(keys);
    int a = 1, b = 1, s = 1;
    QString response;
    boxes.clear();
    EXPECT_FALSE(SesGetSendingQuota(keys, true, a, b, s, response));
    EXPECT_TRUE(response.contains(c.Text)) << response.toStdString();
    EXPECT_EQ(a + b + s, 0);
    EXPECT_EQ(Last().value("status").toInt(), 403);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("An error was encountered connecting to Amazon SES: ")) << boxes[0].toStdString();
    EXPECT_EQ(PerformAmazonSesPost(keys, false, {"Action=GetSendQuota"}, response), TSesResult::Error);
    clock.reset();
  }
}

TEST_F(SesClientTest, AChangedBodyOrAChangedSignedHeaderIsRefused) {
  const QString type = "application/x-www-form-urlencoded";
  EXPECT_EQ(PostAltered("Action=GetSendQuota", "Action=GetSendQuota", type, type).first, 200);
  const auto body = PostAltered("Action=GetSendQuota", "Action=GetSendQuotb", type, type);
  EXPECT_EQ(body.first, 403);
  EXPECT_TRUE(body.second.contains("SignatureDoesNotMatch"));
  const auto header = PostAltered("Action=GetSendQuota", "Action=GetSendQuota", type, "text/plain");
  EXPECT_EQ(header.first, 403);
}

TEST_F(SesClientTest, TheSecretNeverReachesTheLogAndTheSignatureIsMasked) {
  QString response;
  ASSERT_EQ(PerformAmazonSesPost(SesTestEndpoint::Keys(), false, {"Action=GetSendQuota"}, response), TSesResult::Success);
  TAmazonApiSettings wrong = SesTestEndpoint::Keys();
  wrong.SecretAccessKey = "another/Secret+Key";
  PerformAmazonSesPost(wrong, true, {"Action=GetSendQuota"}, response);
  const QStringList headers = log.filter("PerformAmazonSesPost: Headers: ");
  ASSERT_EQ(headers.size(), 2);
  EXPECT_TRUE(headers[0].endsWith("Signature=****")) << headers[0].toStdString();
  EXPECT_TRUE(headers[0].contains("X-Amz-Date: "));
  for (const QString& text : log + boxes + QStringList{response}) {
    EXPECT_FALSE(text.contains(SesTestEndpoint::kSecret)) << text.toStdString();
    EXPECT_FALSE(text.contains("another/Secret+Key")) << text.toStdString();
    EXPECT_FALSE(text.contains(Last().value("authorization").toString().section("Signature=", 1)));
  }
}

TEST_F(SesClientTest, TheVerifiedListIsReadFromItsMemberTagsAndTheTestIgnoresCase) {
  endpoint->Configure({{"verified", QJsonArray{"Owner@Example.org", "second@example.org"}}});
  const TAmazonApiSettings keys = SesTestEndpoint::Keys();
  QStringList list{"left over"};
  QString response, text;
  ASSERT_TRUE(SesGetVerifiedEmailAddresses(keys, false, list, response));
  list.removeAll(QString());
  EXPECT_EQ(list, QStringList({"Owner@Example.org", "second@example.org"}));
  ASSERT_TRUE(SesGetVerifiedEmailAddressText(keys, false, text, response));
  EXPECT_EQ(text, "Owner@Example.org,second@example.org");
  EXPECT_TRUE(SesIsEmailAddressVerified(keys, false, "List <owner@EXAMPLE.org>", response));
  EXPECT_FALSE(SesIsEmailAddressVerified(keys, false, "third@example.org", response));
  endpoint->Configure({{"verified", QJsonArray{}}});
  ASSERT_TRUE(SesGetVerifiedEmailAddressText(keys, false, text, response));
  EXPECT_EQ(text, "");
}

TEST_F(SesClientTest, FormValuesWithReservedAndNonAsciiCharactersArriveIntact) {
  QString response;
  ASSERT_TRUE(SesVerifyEmailAddress(SesTestEndpoint::Keys(), false, "mailto:X+Y&Z=W?@Example.org", response));
  EXPECT_EQ(Last().value("params").toObject().value("EmailAddress").toString(), "x+y&z=w?@example.org");
  ASSERT_TRUE(SesVerifyEmailAddress(SesTestEndpoint::Keys(), false, "<zoë/100%@example.org>", response));
  EXPECT_EQ(Last().value("params").toObject().value("EmailAddress").toString(), QString::fromUtf8("zoë/100%@example.org"));
}

TEST_F(SesClientTest, ARawMessageArrivesWithItsHeadersSourceAndBody) {
  TEmailServerMime mime;
  mime.Clear();
  mime.SetPlainText("   ");
  mime.ForceMixed = true;
  mime.SetHtmlText("<p>Hello &amp; welcome</p>");
  mime.Build();
  const QString subject = QString::fromUtf8("Grüße: 100% & more = +1 ?");
  QString response;
  ASSERT_EQ(SesSendRawMessage(SesTestEndpoint::Keys(), false, 1000, "List Owner <Owner+List@Example.org>",
                              mime.GetBoundary(), mime.Text(), subject, {},
                              {QString::fromUtf8("Zoë Brontë <z@example.org>"), "c2@example.org"},
                              {"hidden@example.org\r\nX-Injected: yes"}, response),
            TSesResult::Success)
      << response.toStdString();
  const QJsonObject entry = Last();
  EXPECT_EQ(entry.value("params").toObject().value("Source").toString(), "List Owner <Owner+List@Example.org>");
  const QByteArray raw = RawOfLastSend();
  ASSERT_FALSE(raw.isEmpty());
  EXPECT_FALSE(raw.contains("\r\nTo:"));
  EXPECT_FALSE(raw.contains("\r\nX-Injected"));
  const QJsonObject parsed = ParseMessageWithPython(raw);
  EXPECT_EQ(Header(parsed, "From"), "List Owner <Owner+List@Example.org>");
  EXPECT_EQ(Header(parsed, "Subject"), subject);
  EXPECT_EQ(Header(parsed, "Cc"), QString::fromUtf8("Zoë Brontë <z@example.org>, c2@example.org"));
  EXPECT_TRUE(Header(parsed, "Bcc").startsWith("hidden@example.org"));
  EXPECT_FALSE(parsed.value("headers").toObject().contains("To"));
  EXPECT_FALSE(parsed.value("headers").toObject().contains("X-Injected"));
  const QJsonArray parts = parsed.value("parts").toArray();
  ASSERT_GE(parts.size(), 3);
  EXPECT_EQ(parts[0].toObject().value("type").toString(), "multipart/mixed");
  bool plainSeen = false;
  for (const QJsonValue& p : parts)
    if (p.toObject().value("type").toString() == "text/plain") {
      plainSeen = true;
      EXPECT_EQ(PartPayload(p.toObject()), "   ");
    }
  EXPECT_TRUE(plainSeen);
  for (const QJsonValue& p : parts) EXPECT_TRUE(p.toObject().value("defects").toArray().isEmpty());
}

TEST_F(SesClientTest, AnUntrustedCertificateFailsTheRequestWithItsError) {
  TestCertificateAuthority other("Unknown Test CA");
  SesTestEndpoint stranger(other);
  AmazonSesEndpoint().Url = stranger.Url();
  QString response;
  EXPECT_EQ(PerformAmazonSesPost(SesTestEndpoint::Keys(), false, {"Action=GetSendQuota"}, response), TSesResult::Error);
  EXPECT_TRUE(response.contains("SSL", Qt::CaseInsensitive) || response.contains("certificate", Qt::CaseInsensitive))
      << response.toStdString();
  EXPECT_TRUE(stranger.Journal().isEmpty());
  AmazonSesEndpoint().Url = "http://127.0.0.1:" + QString::number(endpoint->Port());
  EXPECT_EQ(PerformAmazonSesPost(SesTestEndpoint::Keys(), false, {"Action=GetSendQuota"}, response), TSesResult::Error);
  EXPECT_TRUE(response.startsWith("The SES endpoint is not an https URL"));
}

// ---- Pacing, on the program's clock ----

TEST_F(SesClientTest, EachSendMovesTheDeadlineByItsAddressesAtTheRate) {
  ScopedFixedClock clock(QDateTime::currentDateTime());
  const std::uint64_t start = GetTickCount();
  const struct {
    int Rate, To, Bcc;
    std::uint64_t Moved;
  } cases[] = {{0, 1, 0, 1000}, {-5, 1, 0, 1000}, {2, 3, 1, 2000}, {3, 1, 0, 333}, {1000, 2, 0, 2}, {1500, 5, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rate);
    AmazonSesPacing().Deadline = 0;
    QStringList to, bcc;
    for (int i = 0; i < c.To; ++i) to << QString("to%1@example.org").arg(i);
    for (int i = 0; i < c.Bcc; ++i) bcc << QString("bcc%1@example.org").arg(i);
    QString response;
    ASSERT_EQ(SesSendRawEmail(SesTestEndpoint::Keys(), false, c.Rate, "a@example.org", "Subject: x\r\n\r\nx", to, {},
                              bcc, response),
              TSesResult::Success);
    EXPECT_EQ(AmazonSesPacing().Deadline, start + c.Moved);
    EXPECT_EQ(GetAmazonRequiredWaitMS(), std::uint32_t(c.Moved));
  }
}

TEST_F(SesClientTest, ASendWaitsForTheDeadlineAndAFarOrPassedDeadlineIsNoWait) {
  QDateTime now = QDateTime::currentDateTime();
  ScopedFixedClock clock(now);
  QList<std::uint32_t> slept;
  AmazonSesPacing().Sleep = [&](std::uint32_t Ms) {
    slept << Ms;
    now = now.addMSecs(Ms);
    clock.Set(now);
  };
  AmazonSesPacing().Deadline = GetTickCount() + 700;
  QString response;
  ASSERT_EQ(SesSendRawEmail(SesTestEndpoint::Keys(), false, 10, "a@example.org", "Subject: x\r\n\r\nx",
                            {"b@example.org"}, {}, {}, response),
            TSesResult::Success);
  EXPECT_EQ(slept, QList<std::uint32_t>({700}));
  EXPECT_EQ(AmazonSesPacing().Deadline, GetTickCount() + 100);

  AmazonSesPacing().Deadline = GetTickCount() + 3599999;
  EXPECT_EQ(GetAmazonRequiredWaitMS(), 3599999u);
  AmazonSesPacing().Deadline = GetTickCount() + 3600000;
  EXPECT_EQ(GetAmazonRequiredWaitMS(), 0u);
  AmazonSesPacing().Deadline = GetTickCount() + 10;
  clock.Set(now.addMSecs(11));
  EXPECT_EQ(GetAmazonRequiredWaitMS(), 0u);
  AmazonSesPacing().Deadline = 0;
  EXPECT_EQ(GetAmazonRequiredWaitMS(), 0u);
}

TEST(SesAttachments, RefusedTypesInAnyCaseAreRefusedAndTheUserIsToldWhenAsked) {
  const struct {
    const char* Name;
    bool Allowed;
  } cases[] = {{"Report.EXE", false}, {"macro.vbs", false}, {"/tmp/a.Ps1xml", false}, {"notes.pdf", true},
               {"README", true},      {"archive.tar.gz", true}};
  for (const auto& c : cases) EXPECT_EQ(IsAttachmentAllowedByAmazon(c.Name, false), c.Allowed) << c.Name;
  QStringList boxes;
  SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
    boxes << Text;
    return TMessageAnswer::OK;
  });
  EXPECT_FALSE(IsAttachmentAllowedByAmazon("setup.Exe", true));
  EXPECT_TRUE(IsAttachmentAllowedByAmazon("setup.pdf", true));
  SetUserMessageHook({});
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("The file, setup.Exe, cannot be attached because it a format blocked by Amazon SES."));
  EXPECT_EQ(AmazonBlockedAttachmentExtensions.count(';'), 90);
}

TEST(SesHosts, TheServicesSmtpHostsAreKnownByTheDomainFragmentSetting) {
  ResetAmazonSesEndpoint();
  EXPECT_TRUE(IsAmazonSmtpHost("email-smtp.eu-west-1.AmazonAWS.com"));
  EXPECT_FALSE(IsAmazonSmtpHost("smtp.example.org"));
  AmazonSesEndpoint().SmtpDomainFragment = "mail.test";
  EXPECT_TRUE(IsAmazonSmtpHost("smtp.mail.test"));
  ResetAmazonSesEndpoint();
  SetAmazonSesEndpointUrl("https://email.eu-central-1.amazonaws.com");
  EXPECT_EQ(AmazonSesEndpoint().Region, "eu-central-1");
  EXPECT_EQ(GetAmazonSesEndpoint(), "https://email.eu-central-1.amazonaws.com");
  ResetAmazonSesEndpoint();
}
