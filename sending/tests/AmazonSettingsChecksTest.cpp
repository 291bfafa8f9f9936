#include <gtest/gtest.h>

#include <QLocale>

#include "sending/AmazonSettingsChecks.h"

namespace {

TEST(AmazonSettingsChecksTest, KeysOfElevenCharactersOrFewerAreRefused) {
  struct Case {
    int idLength, secretLength;
    TAmazonKeyCheck check;
  };
  for (const Case& c : {Case{12, 12, TAmazonKeyCheck::Valid}, Case{11, 40, TAmazonKeyCheck::AccessKeyTooShort},
                        Case{0, 0, TAmazonKeyCheck::AccessKeyTooShort}, Case{20, 11, TAmazonKeyCheck::SecretKeyTooShort},
                        Case{20, 40, TAmazonKeyCheck::Valid}}) {
    TAmazonApiSettings keys;
    keys.AccessKeyId = QString(c.idLength, QLatin1Char('A'));
    keys.SecretAccessKey = QString(c.secretLength, QLatin1Char('s'));
    EXPECT_EQ(CheckAmazonKeys(keys), c.check) << c.idLength << " " << c.secretLength;
  }
  EXPECT_TRUE(AmazonKeyCheckMessage(TAmazonKeyCheck::AccessKeyTooShort).startsWith(
      "You do not appear to have specified a valid Access Key ID."));
  EXPECT_TRUE(AmazonKeyCheckMessage(TAmazonKeyCheck::SecretKeyTooShort).startsWith(
      "You do not appear to have specified a valid Secret Access Key."));
  EXPECT_EQ(AmazonKeyCheckMessage(TAmazonKeyCheck::Valid), "");
}

TEST(AmazonSettingsChecksTest, VerifiedAddressWithoutAtIsNone) {
  EXPECT_EQ(AmazonVerifiedAddressText("news@club.example"), "news@club.example");
  EXPECT_EQ(AmazonVerifiedAddressText("nobody"), "None");
  EXPECT_EQ(AmazonVerifiedAddressText(""), "None");
  EXPECT_EQ(AmazonVerifiedAddressOf("None"), "");
  EXPECT_EQ(AmazonVerifiedAddressOf("news@club.example"), "news@club.example");
}

TEST(AmazonSettingsChecksTest, RestrictionsQuestionGroupsThousands) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TAmazonQuota q;
  q.Max24HourSend = 50000;
  q.SentLast24Hours = 1234;
  q.MaxSendRate = 14;
  q.VerifiedAddresses = "a@club.example,b@club.example";
  EXPECT_EQ(AmazonRestrictionsQuestion(q),
            "Your Amazon SES Sending Restrictions:\n\nDaily Sending Limit: 50,000 recipients (Sent: 1,234)\n"
            "Max Sending Rate: 14 / Second\nVerified Sending Addresses: a@club.example,b@club.example\n\n"
            "Do you want use the sending limits?");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_TRUE(AmazonRestrictionsQuestion(q).contains("50.000 recipients (Sent: 1.234)"));
  QLocale::setDefault(before);
}

}  // namespace
