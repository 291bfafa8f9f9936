#include <gtest/gtest.h>


#include "sending/sms/SmsAddress.h"
#include "sending/sms/SmsText.h"

namespace {

struct TEncodeCase {
  const char* In;
  const char* Out;
};

TEST(SmsTextTest, SmsUrlEncodeEncodesTheListedCharactersAndUtf8Bytes) {
  const TEncodeCase cases[] = {
      {"Hi.\r\nYou", "Hi%2E%0AYou"},
      {" \"#%&*+,./:;<=>?", "%20%22%23%25%26%2A%2B%2C%2E%2F%3A%3B%3C%3D%3E%3F"},
      {"abcXYZ019-!()@_'[]~$", "abcXYZ019-!()@_'[]~$"},
      {"\t\x01", "%09%01"},
      {"\xC3\xA9\xE2\x82\xAC", "%C3%A9%E2%82%AC"},  // é and the euro sign as UTF-8 bytes
      {"", ""},
  };
  for (const TEncodeCase& c : cases)
    EXPECT_EQ(SmsUrlEncode(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

struct TNumberCase {
  const char* Number;
  const char* Prefix;
  bool AddPlus;
  const char* Out;
};

TEST(SmsTextTest, NormalizeSmsNumberAppliesPrefixAndPlus) {
  const TNumberCase cases[] = {
      {"(021) 555-12 34", "64", true, "+64215551234"},
      {"(021) 555-12 34", "64", false, "64215551234"},
      {"+44 7700 900123", "64", true, "+447700900123"},
      {"+44 7700 900123", "64", false, "447700900123"},
      {"0044 7700 900123", "64", true, "+447700900123"},  // "00" already leads a country code
      {"0044 7700 900123", "", false, "447700900123"},
      {"021 555", "61", true, "+6121555"},
      {"00021 555", "61", true, "+6121555"},  // "00" dropped, then the trunk zero
      {"215551234", "", true, "215551234"},
      {"215551234", "64", true, "215551234"},
      {"  + 61 4 1234 5678", "1", true, "+61412345678"},
      {"", "64", true, ""},
  };
  for (const TNumberCase& c : cases)
    EXPECT_EQ(NormalizeSmsNumber(c.Number, c.Prefix, c.AddPlus), QString(c.Out)) << c.Number << " / " << c.Prefix;
}

TEST(SmsTextTest, CountSmsCharactersCountsExtensionCharactersTwice) {
  const struct {
    QString Text;
    int Count;
  } cases[] = {
      {"Hello", 5},
      {"a\r\nb", 4},
      {"a\nb", 2},
      {"[\\]^{|}~", 16},
      {QString::fromUtf8("\xE2\x82\xAC" "5"), 3},
      {QString(76, 'x') + "{{{{", 84},
      {QString::fromUtf8("\xF0\x9F\x98\x80"), 1},  // one character outside the basic plane
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CountSmsCharacters(c.Text), c.Count) << c.Text.toStdString();
}

TEST(SmsTextTest, IsValidPhoneNumberNeedsSixCharactersALeadingSignOrDigitAndADigit) {
  const struct {
    const char* Text;
    bool Valid;
  } cases[] = {
      {"021555", true},   {" +64 21 ", true}, {"-12345", true}, {"12345", false}, {"abcdef1", false},
      {"+-----", false},  {"(021) 555", false}, {"  ", false},  {"+1 (555) 0100", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidPhoneNumber(c.Text), c.Valid) << c.Text;
}

TEST(SmsTextTest, RecipientTextsGiveNumberAndName) {
  const struct {
    const char* Text;
    const char* Number;
    const char* Name;
  } cases[] = {
      {"Jane Doe <+64 21 555>", "+64 21 555", "Jane Doe"},
      {"\"Doe, Jane\" [021555]", "021555", "Doe, Jane"},
      {"  021 555 1234 ", "021 555 1234", ""},
  };
  for (const auto& c : cases) {
    TSmsAddress a;
    SetSmsAddressText(a, c.Text);
    EXPECT_EQ(a.Number, QString(c.Number)) << c.Text;
    EXPECT_EQ(a.Name, QString(c.Name)) << c.Text;
    EXPECT_EQ(ExtractSmsNumber(c.Text), QString(c.Number));
  }
  EXPECT_EQ(SmsAddressToText({"Jane", "021555"}), "Jane <021555>");
  EXPECT_EQ(SmsAddressToText({"Jane", ""}), "");
  EXPECT_EQ(SmsAddressToText({"", "021555"}), "021555");
  EXPECT_TRUE(IsSmsAddressEmpty({"Jane", "  "}));
  const TSmtpAddress smtp = SmsAddressToSmtpAddress({"Jane", "021555"});
  EXPECT_EQ(smtp.Name, "Jane");
  EXPECT_EQ(smtp.Email, "021555");
}

TEST(SmsTextTest, TheSecretMaskHidesEveryValueButThePlaceholders) {
  const QStringList tmpl{"api_key = S3cr3tK3y/+", "to=%RECIPIENT%", "text=%Text%", "from=%sender%", "unicode=1",
                         "noequals"};
  const TSmsSecretMask mask(tmpl);
  EXPECT_EQ(mask.MaskedTemplate(),
            QStringList({"api_key =*****", "to=%RECIPIENT%", "text=%Text%", "from=%sender%", "unicode=*****", "noequals"}));
  EXPECT_EQ(mask.MaskedParameter("api_key", "S3cr3tK3y%2F%2B", false), "api_key=*****");
  EXPECT_EQ(mask.MaskedParameter("to", "64215551234", true), "to=64215551234");
  // Echoed by a gateway, plain or encoded, in any case; short values stay.
  EXPECT_EQ(mask.Scrub("Err: bad key s3cr3tk3y/+ and S3cr3tK3y%2F%2B, unicode 1"),
            "Err: bad key ***** and *****, unicode 1");
}

}  // namespace
