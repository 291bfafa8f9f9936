#include <gtest/gtest.h>

#include <QUrlQuery>

#include "foundation/DebugLogHook.h"
#include "sending/sms/SmsPost.h"
#include "sending/sms/tests/SmsGateway.h"

namespace qvt::test {
namespace {

const QString kKey = QStringLiteral("GatewayKey-7f3a9c51");
const QStringList kTemplate{"api_key=" + kKey, "to = %recipient%", "text=%TEXT%", "from=%Sender%", "", "noequals",
                            "=orphan", "concat=3"};

class SmsPostTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetDebugLogEntryHook([this](const QString& tag, const QString& text, bool) { log << tag + ": " + text; });
  }
  void TearDown() override { SetDebugLogEntryHook({}); }
  TSmsPostResult Post(const QString& Url, const QString& Text = "Hi", const QString& Recipients = "64215551234") {
    return PostSMSToURL(http, Url, kTemplate, response, "+6421000", Text, Recipients);
  }
  bool LogHasKey() const { return log.join("\n").contains(kKey) || log.join("\n").contains("7f3a9c51"); }

  TSmsHttpClient http;
  QString response;
  QStringList log;
};

TEST_F(SmsPostTest, TheFormCarriesTheReplacedPlaceholdersAndEachEncodedCharacter) {
  SmsGateway gateway;
  gateway.Answer({}, {}, {200, "ID: 8a7b6c"});
  const QString text = QString::fromUtf8("\r\nAb.\r\nCde \xE2\x82\xAC & 100% = ok?\r\n");
  ASSERT_EQ(Post(gateway.Url(), text, "64215551234,61412345678"), TSmsPostResult::Success) << response.toStdString();
  EXPECT_EQ(response, "ID: 8a7b6c");
  const QList<SmsGateway::TPost> posts = gateway.Posts();
  ASSERT_EQ(posts.size(), 1);
  const SmsGateway::TPost& p = posts[0];
  EXPECT_EQ(p.Raw["method"].toString(), "POST");
  EXPECT_EQ(p.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(p.Field("api_key"), kKey);
  EXPECT_EQ(p.Field("to"), "64215551234,61412345678");
  EXPECT_EQ(p.Field("text"), QString::fromUtf8("Ab.\nCde \xE2\x82\xAC & 100% = ok?"));
  EXPECT_EQ(p.Field("from"), "+6421000");
  EXPECT_EQ(p.Field("concat"), "3");
  EXPECT_EQ(p.FieldNames(), QStringList({"api_key", "concat", "from", "text", "to"}));
  // The bytes as sent: the names as written, each value encoded.
  EXPECT_EQ(p.Body, "api_key=GatewayKey-7f3a9c51&to=64215551234%2C61412345678&text=Ab%2E%0ACde%20%E2%82%AC%20%26%20"
                    "100%25%20%3D%20ok%3F&from=%2B6421000&concat=3");
  EXPECT_FALSE(p.Tls);
}

TEST_F(SmsPostTest, TheRequestUrlHasExactlyOneQuestionMark) {
  SmsGateway gateway;
  for (const QString& url : {gateway.Url("/send"), gateway.Url("/send?"), gateway.Url("/send ? ? "),
                             gateway.Url("/send??  ")}) {
    ASSERT_EQ(Post(url), TSmsPostResult::Success) << url.toStdString();
    EXPECT_EQ(SmsRequestUrl(url), gateway.Url("/send") + "?");
  }
  for (const SmsGateway::TPost& p : gateway.Posts()) {
    EXPECT_EQ(p.Target, "/send?");
    EXPECT_EQ(p.Query, "");
  }
}

struct TAnswerCase {
  const char* Body;
  TSmsPostResult Result;
  const char* Response;
};

TEST_F(SmsPostTest, AnswersNamingAnErrorAreRefusalsWithTheirReason) {
  SmsGateway gateway;
  const TAnswerCase cases[] = {
      {"ID: 55", TSmsPostResult::Success, "ID: 55"},
      {"Err: 105, Invalid destination", TSmsPostResult::Refused, " 105, Invalid destination"},
      {"status=1 err:114 no route", TSmsPostResult::Refused, "114 no route"},
      {"Result\nERROR: Out of credit\n", TSmsPostResult::Refused, " Out of credit\n"},
      {"ERROR", TSmsPostResult::Refused, "ERROR"},
      {"request error, retry later", TSmsPostResult::Refused, "request error, retry later"},
      {"<error />", TSmsPostResult::Success, "<error />"},
      {"<result>queued</result><error />", TSmsPostResult::Success, "<result>queued</result><error />"},
      {"OK\r\nline two", TSmsPostResult::Success, "OK\nline two"},
      {"", TSmsPostResult::Success, ""},
  };
  QList<SmsGateway::TAnswer> queue;
  for (const TAnswerCase& c : cases) queue << SmsGateway::TAnswer{200, c.Body};
  gateway.Answer(queue);
  for (const TAnswerCase& c : cases) {
    EXPECT_EQ(Post(gateway.Url()), c.Result) << c.Body;
    EXPECT_EQ(response, QString(c.Response)) << c.Body;
  }
}

TEST_F(SmsPostTest, FailedPostsAreErrorsWithTheirMessage) {
  SmsGateway gateway;
  gateway.Answer({{503, "busy"}, {404, "nothing here"}, {200, "ID: 1", 3}});
  EXPECT_EQ(Post(gateway.Url()), TSmsPostResult::Error);
  EXPECT_EQ(response, "HTTP 503 Service Unavailable");
  EXPECT_EQ(Post(gateway.Url()), TSmsPostResult::Error);
  EXPECT_EQ(response, "HTTP 404 Not Found");
  http.TimeoutMs = 1000;
  EXPECT_EQ(Post(gateway.Url()), TSmsPostResult::Error);
  EXPECT_EQ(response, "The gateway did not answer within 1 seconds");
  // Nothing listens.
  const quint16 closed = FreeLoopbackPort();
  EXPECT_EQ(Post(QStringLiteral("http://127.0.0.1:%1/send").arg(closed)), TSmsPostResult::Error);
  EXPECT_FALSE(response.isEmpty());
  // Only https leaves the machine: ftp anywhere and http to another host are refused unsent.
  for (const char* url : {"ftp://127.0.0.1/send", "http://sms-gateway.example/send", "http://10.1.2.3/send"}) {
    EXPECT_EQ(Post(url), TSmsPostResult::Error) << url;
    EXPECT_EQ(response, "The gateway URL is not an https URL (plain http is for a loopback host only)") << url;
  }
}

TEST_F(SmsPostTest, HttpsVerifiesTheGatewaysCertificate) {
  TestCertificateAuthority ca;
  SmsGateway gateway(&ca);
  // Without the test authority among the trusted roots the post is refused.
  EXPECT_EQ(Post(gateway.Url()), TSmsPostResult::Error);
  EXPECT_TRUE(gateway.Posts().isEmpty());
  const QString refused = response;
  http.CaCertificates = ca.CaCertificates();
  ASSERT_EQ(Post(gateway.Url()), TSmsPostResult::Success) << response.toStdString() << " / " << refused.toStdString();
  ASSERT_EQ(gateway.Posts().size(), 1);
  EXPECT_TRUE(gateway.Posts()[0].Tls);
  // A certificate of another authority is refused.
  TestCertificateAuthority other(QStringLiteral("Other CA"));
  SmsGateway stranger(&other);
  EXPECT_EQ(Post(stranger.Url()), TSmsPostResult::Error);
  EXPECT_TRUE(stranger.Posts().isEmpty());
}

TEST_F(SmsPostTest, RedirectsAreFollowedAndCookiesKept) {
  SmsGateway gateway;
  gateway.Answer({{302, "", 0, {}, QJsonObject{{"Location", "/moved"}, {"Set-Cookie", "session=abc123; Path=/"}}},
                  {200, "ID: 2"},
                  {200, "ID: 3"}});
  ASSERT_EQ(Post(gateway.Url("/send")), TSmsPostResult::Success) << response.toStdString();
  EXPECT_EQ(response, "ID: 2");
  ASSERT_EQ(Post(gateway.Url("/send")), TSmsPostResult::Success);
  const QList<SmsGateway::TPost> posts = gateway.Posts();
  ASSERT_EQ(posts.size(), 3);
  EXPECT_EQ(posts[1].Path, "/moved");
  EXPECT_EQ(posts[2].Header("Cookie"), "session=abc123");
}

TEST_F(SmsPostTest, TheGatewayKeyNeverReachesTheLogOrTheResponse) {
  SmsGateway gateway;
  gateway.Answer({{200, "Err: 001, Authentication failed for key " + kKey}, {200, "ID: 9"}});
  EXPECT_EQ(Post(gateway.Url()), TSmsPostResult::Refused);
  EXPECT_EQ(response, " 001, Authentication failed for key *****");
  EXPECT_EQ(Post(gateway.Url()), TSmsPostResult::Success);
  EXPECT_FALSE(LogHasKey()) << log.join("\n").toStdString();
  const QString all = log.join("\n");
  EXPECT_TRUE(all.contains("PostSMSToURL: Params: api_key=*****\nto = %recipient%\ntext=%TEXT%")) << all.toStdString();
  EXPECT_TRUE(all.contains("PostSMSToURL: Param: api_key=*****"));
  EXPECT_TRUE(all.contains("PostSMSToURL: Param: concat=*****"));
  EXPECT_TRUE(all.contains("PostSMSToURL: Param: to=64215551234"));
  EXPECT_TRUE(all.contains("PostSMSToURL: Posting to: " + gateway.Url()));
  EXPECT_TRUE(all.contains("PostSMSToURL: End: OK"));
  EXPECT_TRUE(all.contains("PostSMSToURL: End: 1"));
}

}  // namespace
}  // namespace qvt::test
