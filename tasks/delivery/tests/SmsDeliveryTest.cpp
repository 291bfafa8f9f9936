/*
 * Runs TSmsDelivery against a fake gateway and a task's send list, then checks three things: the
 * posts that arrived, the status stored per recipient and the text of the logs. A test first adds
 * recipients and stores the batch with PrepareSms, then builds the sender with Make, and Run hands
 * over recipients and message before it starts the sending. Result callbacks collect in the
 * fixture's lines, so the order and wording of the reports can be compared too. The last test
 * needs neither gateway nor database and checks the progress texts alone.
 */
#include <gtest/gtest.h>

#include "tasks/delivery/tests/SmsFixture.h"

namespace qvt::test {
namespace {

class SmsDeliveryTest : public SmsTest {
protected:
  // The defaults suit national numbers: with prefix 64 and a plus sign, the sender "021 000 111"
  // arrives at the gateway as "+6421000111". The callback keeps a pointer to the fixture, so the
  // returned object must not outlive the test that made it.
  std::unique_ptr<TSmsDelivery> Make(const SmsGateway& Gateway, int PerPost, bool AddPlus = true,
                                     const QString& Prefix = "64", int ErrorMode = 0) {
    auto d = std::make_unique<TSmsDelivery>(*mail, dm.get(), batchServices);
    d->InitializeSettings(Gateway.Url(), Template(), ErrorMode, PerPost, AddPlus, Prefix, "021 000 111");
    d->OnRecipientResult = [this](const QString& Recipient, bool, const QString& Status) {
      lines << Recipient + " | " + Status;
    };
    return d;
  }
  // Sends Text to the send list.
  static void Run(TSmsDelivery& D, const QString& Text, bool Personalize = false, int MaxSendCount = 0,
                  int RecipientCount = 0) {
    // Recipients and message both have to be in place before StartSending; the two counts stay 0
    // unless a test sets a cap.
    D.InitializeRecipients(true, {}, MaxSendCount, RecipientCount);
    D.InitializeMessage(Text, Personalize);
    D.StartSending();
  }
  QStringList lines;
};

TEST_F(SmsDeliveryTest, SeveralNumbersGoInOnePostUpToTheGatewaysLimit) {
  SmsGateway gateway;
  QStringList expected;
  for (int i = 0; i < 45; ++i) {
    // The numbers are stored in national form with spaces. The expected form drops the leading 0
    // and the spaces and puts +64 in front, so "021 555 0007" becomes "+64215550007".
    AddRecipient(QStringLiteral("021 555 %1").arg(i, 4, 10, QLatin1Char('0')));
    expected << QStringLiteral("+6421555%1").arg(i, 4, 10, QLatin1Char('0'));
  }
  PrepareSms("Hello all");
  auto d = Make(gateway, 30);
  Run(*d, "Hello all");
  EXPECT_FALSE(d->Failed());
  EXPECT_EQ(d->TotalPosts(), 2);
  // 45 numbers at 30 a post make one full post and one of 15, in the order of the send list.
  EXPECT_EQ(PostedNumbers(gateway),
            QStringList({expected.mid(0, 30).join(','), expected.mid(30).join(',')}));
  for (const SmsGateway::TPost& p : gateway.Posts()) {
    EXPECT_EQ(p.Field("text"), "Hello all");
    EXPECT_EQ(p.Field("from"), "+6421000111");
  }
  EXPECT_EQ(lines.size(), 45);
  EXPECT_EQ(lines.filter(" | Sent Successfully").size(), 45);
  // In these tests status 5 stands for sent, 2 for failed and 0 for not yet handled.
  for (int status : Statuses()) EXPECT_EQ(status, 5);
  EXPECT_EQ(d->SuccessCount(), 45);
  const QString text = LogText();
  // The log line gives posts, then recipients and the limit per post.
  EXPECT_TRUE(text.contains("TotalMessagesToSend: 2 (45,30)")) << text.toStdString();
  EXPECT_TRUE(text.contains("Success Count: 45"));
  EXPECT_TRUE(text.contains("Failure Count: 0"));
}

TEST_F(SmsDeliveryTest, ARefusedPostOfSeveralNumbersFailsEachOfThemWithTheReason) {
  SmsGateway gateway;
  // The refusal is tied to the digits 215550003 without the leading 0, because the posted number
  // is 64215550003. Just the second post carries them.
  gateway.Answer({}, {{200, "Err: 114, Cannot route message", 0, "215550003"}});
  for (const char* n : {"0215550001", "0215550002", "0215550003", "0215550004", "0215550005"}) AddRecipient(n);
  PrepareSms("Hi");
  auto d = Make(gateway, 2, false);
  Run(*d, "Hi");
  EXPECT_EQ(PostedNumbers(gateway),
            QStringList({"64215550001,64215550002", "64215550003,64215550004", "64215550005"}));
  // Number 0215550004 fails as well, although the gateway named none of the numbers: it shared the
  // refused post. That leaves 3 successes and 2 failures.
  const QMap<QString, int> wanted{{"0215550001", 5}, {"0215550002", 5}, {"0215550003", 2}, {"0215550004", 2},
                                  {"0215550005", 5}};
  EXPECT_EQ(Statuses(), wanted) << LogText().toStdString();
  EXPECT_EQ(d->SuccessCount(), 3);
  EXPECT_EQ(d->FailureCount(), 2);
  // A refused post does not make the whole run count as failed.
  EXPECT_FALSE(d->Failed());
  // The gateway's "Err:" is cut off and the rest, with its leading space, follows "Error: ", hence
  // the two spaces.
  EXPECT_EQ(lines.filter(" | Error:  114, Cannot route message").size(), 2) << lines.join("\n").toStdString();
  const QString text = LogText();
  EXPECT_TRUE(text.contains("Delivery Error for 0215550003:  114, Cannot route message")) << text.toStdString();
  EXPECT_TRUE(text.contains("0215550004: FAILURE at "));
  EXPECT_FALSE(text.contains("IGNORING"));
}

TEST_F(SmsDeliveryTest, ARefusedSingleNumberAndAFailedPostAreFailuresAndTheRunGoesOn) {
  SmsGateway gateway;
  // The answers are used up in order, one per post. The first shows that HTTP 200 is not enough
  // for a success, since the body is judged too.
  gateway.Answer({{200, "ERROR"}, {500, "oops"}, {200, "ID: 3"}});
  for (const char* n : {"+44 7700 900001", "+44 7700 900002", "+44 7700 900003"}) AddRecipient(n);
  PrepareSms("Hi");
  auto d = Make(gateway, 1);
  Run(*d, "Hi");
  // Numbers that already start with a plus keep their country code; the prefix 64 is not added.
  EXPECT_EQ(PostedNumbers(gateway), QStringList({"+447700900001", "+447700900002", "+447700900003"}));
  EXPECT_EQ(lines, QStringList({"+44 7700 900001 | Error: ERROR", "+44 7700 900002 | Error: HTTP 500 Internal Server Error",
                                "+44 7700 900003 | Sent Successfully"}));
  // The map returns its values sorted by number, which here is also the order of sending.
  EXPECT_EQ(Statuses().values(), QList<int>({2, 2, 5}));
  // The third number's success does not wipe the error left by the second.
  EXPECT_EQ(mail->LastError(), "HTTP 500 Internal Server Error");
  EXPECT_TRUE(LogText().contains("Major Sending Error for +44 7700 900002: HTTP 500 Internal Server Error"));
  // Unattended: nothing on screen.
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(SmsDeliveryTest, PersonalizingSendsEachNumberItsOwnTextInAPostOfItsOwn) {
  SmsGateway gateway;
  AddRecipient("021 111", 0, "FIRSTNAME=Ann", "Ann Smith");
  AddRecipient("021 222", 0, "FIRSTNAME=Bob", "Bob Jones");
  AddRecipient("021 333", 5, "FIRSTNAME=Cy");  // sent before: left alone
  PrepareSms("Hi %FirstName%!", {"%FirstName%"});
  // The limit of 30 is passed on purpose to show that personalizing overrides it: a post has one
  // text, so it can serve one recipient.
  auto d = Make(gateway, 30, false, "");
  Run(*d, "Hi %FirstName%!", true);
  EXPECT_EQ(d->RecipientsPerPost(), 1);
  const QList<SmsGateway::TPost> posts = gateway.Posts();
  ASSERT_EQ(posts.size(), 2);
  // "021 111" loses its space and leading 0 and gets "1" in front: 121111. With AddPlus off there
  // is no plus sign.
  EXPECT_EQ(posts[0].Field("to"), "121111");  // no prefix given: the default "1"
  // The stored field name is FIRSTNAME and the text says %FirstName%, so the match must ignore
  // case.
  EXPECT_EQ(posts[0].Field("text"), "Hi Ann!");
  EXPECT_EQ(posts[1].Field("to"), "121222");
  EXPECT_EQ(posts[1].Field("text"), "Hi Bob!");
  EXPECT_EQ(lines, QStringList({"Ann Smith <021 111> | Sent Successfully", "Bob Jones <021 222> | Sent Successfully"}));
  EXPECT_TRUE(LogText().contains("Getting Data for Ann Smith <021 111>"));
}

TEST_F(SmsDeliveryTest, TheMaximumSendCountCapsTheRunWithNoOneExtra) {
  SmsGateway gateway;
  for (int i = 0; i < 8; ++i) AddRecipient(QStringLiteral("02155500%1").arg(i));
  PrepareSms("Hi");
  auto d = Make(gateway, 2);
  // Eight are waiting and the cap is 5. At two a post that makes 2 + 2 + 1, so the last post stays
  // short instead of being filled up to a sixth number, and three recipients keep status 0.
  Run(*d, "Hi", false, 5, 5);
  EXPECT_EQ(d->TakenCount(), 5);
  EXPECT_EQ(d->TotalPosts(), 3);
  EXPECT_EQ(PostedNumbers(gateway).join(',').split(',').size(), 5);
  EXPECT_EQ(Statuses().values().count(0), 3);
}

TEST_F(SmsDeliveryTest, ANumberListIsSentWithoutTheSendListAndTheKeyStaysOutOfBothLogs) {
  SmsGateway gateway;
  // The gateway echoes the key in its refusal, so the masking has to cover answers as well as the
  // parameters sent.
  gateway.Answer({{200, "Err: bad key " + kGatewayKey}});
  PrepareSms("Hi");
  auto d = Make(gateway, 1, true, "61");
  d->InitializeRecipients(false, {"Jo <0412 345 678>", "  ", "+1 (555) 0100"}, 0, 0);
  d->InitializeMessage("Hi", false);
  // The blank entry still counts here but is skipped in sending, which is why TakenCount ends at
  // 2.
  EXPECT_EQ(d->RecipientCount(), 3);
  d->StartSending();
  // The number is taken from between the angle brackets and gets prefix 61, while the second has
  // its own code and merely loses its punctuation.
  EXPECT_EQ(PostedNumbers(gateway), QStringList({"+61412345678", "+15550100"}));
  EXPECT_EQ(lines, QStringList({"Jo <0412 345 678> | Error:  bad key *****", "+1 (555) 0100 | Sent Successfully"}));
  EXPECT_EQ(d->TakenCount(), 2);
  EXPECT_FALSE(gateway.Posts()[0].Tls);
  EXPECT_FALSE(LogText().contains("Enabling SSL"));
  EXPECT_TRUE(LogText().contains("Parameters: api_key=*****\nto=%Recipient%")) << LogText().toStdString();
  EXPECT_FALSE(SendLogHasKey()) << LogText().toStdString();
  EXPECT_FALSE(DebugLogHasKey());
}

TEST_F(SmsDeliveryTest, HttpsIsUsedByTheUrlsSchemeWithTheTestAuthority) {
  TestCertificateAuthority ca;
  SmsGateway gateway(&ca);
  // The test authority is not among the system's trusted roots, so its certificate must be given
  // to the mail module before the run or the handshake would fail.
  mail->CaCertificates = ca.CaCertificates();
  AddRecipient("0215550001");
  PrepareSms("Hi");
  auto d = Make(gateway, 1);
  Run(*d, "Hi");
  ASSERT_EQ(gateway.Posts().size(), 1);
  // Make passes no TLS setting, so the scheme of the URL alone decides.
  EXPECT_TRUE(gateway.Posts()[0].Tls);
  EXPECT_EQ(Statuses().values(), QList<int>({5}));
  EXPECT_TRUE(LogText().contains("Enabling SSL: Auto (2)")) << LogText().toStdString();
}

TEST_F(SmsDeliveryTest, AnEmptyUrlEndsTheRunAsFailed) {
  AddRecipient("0215550001");
  PrepareSms("Hi");
  TSmsDelivery d(*mail, dm.get(), batchServices);
  // Set up by hand because Make takes its URL from a gateway. A URL of blanks has to count as
  // empty.
  d.InitializeSettings("  ", Template(), 0, 1, true, "", "");
  d.InitializeRecipients(true, {}, 0, 0);
  d.InitializeMessage("Hi", false);
  EXPECT_THROW(d.StartSending(), std::exception);
  // The recipient keeps status 0, as nothing was tried for it.
  EXPECT_EQ(Statuses().values(), QList<int>({0}));
}

TEST(SmsProgressTextsTest, TextsOfTheProgressWindow) {
  TSmsProgress p;
  p.Done = 1;
  p.TotalPosts = 3;
  p.RecipientCount = 1200;
  p.Success = 28;
  p.Failure = 2;
  p.ElapsedSeconds = 65;
  p.SecondsPerRecipient = 2;
  const TSmsProgressTexts t = SmsProgressTexts(p);
  // 1 of 3 posts is 33.3 percent, shown as 33. The success rate is 28 of 28 + 2, or 93.3, shown as
  // 93.
  EXPECT_EQ(t.Percent, 33);
  EXPECT_EQ(t.SendCount, QStringLiteral("33% (1 of 3)"));
  // The count is formatted with the current locale here too, so the test holds whatever digit
  // grouping the machine uses.
  EXPECT_EQ(t.Task, QStringLiteral("Sending SMS to %1 recipients").arg(QLocale().toString(1200)));
  EXPECT_EQ(t.SuccessRate, "93% (2 failures)");
  EXPECT_EQ(t.Title, "Quorvant (Sending - 33%)");
  EXPECT_FALSE(t.SendSpeed.isEmpty());
  p.Failure = 0;
  EXPECT_EQ(SmsProgressTexts(p).SuccessRate, "100%");
  // With no successes and no failures there is nothing to divide by, and the text stays empty.
  EXPECT_EQ(SmsProgressTexts(TSmsProgress{}).SuccessRate, "");
}

}  // namespace
}  // namespace qvt::test
