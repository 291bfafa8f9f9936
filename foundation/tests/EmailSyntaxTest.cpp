#include <gtest/gtest.h>

#include "foundation/EmailSyntax.h"

namespace {

struct SyntaxCase {
  QString address;
  int code;      // 0 for a valid address
  int position;  // expected position for codes 5 and 10, else the untouched start value -7
};

QString Repeat(char c, int n) { return QString(n, QChar::fromLatin1(c)); }

}  // namespace

TEST(EmailSyntax, RulesGiveTheFirstBrokenCodeAndPosition) {
  const QString local64 = Repeat('a', 64);
  const std::vector<SyntaxCase> cases = {
      {"anna.berg@example.com", 0, -7},
      {"a+tag_1$%&'/=@mail-1.example.co.uk", 0, -7},
      {"anna@example.c", 0, -7},                      // one-character last label
      {"anna@example.-com-", 0, -7},                  // hyphens at the ends of the last label
      {"", 2, -7},
      {"anna.example.com", 1, -7},
      {"@example.com", 6, -7},
      {"anna@", 7, -7},
      {"anna@example", 8, -7},
      {"anna berg@example.com", 5, 5},                // blank in the local part
      {"anna@exa_mple.com", 5, 9},                    // underscore only allowed before "@"
      {QString::fromUtf8("ann\xc3\xa4@example.com"), 5, 4},  // non-ASCII letter
      {"\"anna\"@example.com", 5, 1},                 // quoted local parts are refused
      {"anna@[192.168.0.1]", 5, 6},                   // so are IP literals
      {".anna@example.com", 5, 1},
      {"anna.@example.com", 5, 5},
      {"an..na@example.com", 5, 3},
      {"anna@.example.com", 5, 6},
      {"anna@example.com.", 5, 17},
      {"anna@example..com", 5, 13},
      {"anna@-example.com", 5, 6},
      {"anna@example-.com", 5, 13},
      {"anna@mail.-x.com", 5, 11},
      {"anna@exa@mple.com", 10, 9},
      {"anna@example.com@", 10, 17},
      {"IMAGE001.PNG@01D2A3B4.C5D6E7F0", 11, -7},
      {"image_01.gif@mail.example", 11, -7},
      {"photo001.png@01D2A3B4.C5D6E7F0", 0, -7},
      {local64 + "@example.com", 0, -7},
      {local64 + "a@example.com", 3, -7},             // 77 characters: the user name rule, not the length rule
      {local64 + "a b@example.com", 5, 66},           // invalid characters are found before the length
  };
  for (const SyntaxCase& c : cases) {
    int code = 0;
    int position = -7;
    const bool ok = CheckEmailAddressSyntax(c.address, code, position);
    EXPECT_EQ(ok, c.code == 0) << c.address.toStdString();
    EXPECT_EQ(code, c.code) << c.address.toStdString();
    EXPECT_EQ(position, c.position) << c.address.toStdString();
    EXPECT_EQ(IsValidEmailAddressSyntax(c.address), c.code == 0) << c.address.toStdString();
  }
}

TEST(EmailSyntax, AcceptsEightyCharactersAndRefusesEightyOne) {
  const QString eighty = Repeat('a', 60) + "@" + Repeat('b', 15) + ".com";
  ASSERT_EQ(eighty.size(), 80);
  EXPECT_TRUE(IsValidEmailAddressSyntax(eighty));

  int code = 0;
  int position = 0;
  EXPECT_FALSE(CheckEmailAddressSyntax(eighty + "m", code, position));
  EXPECT_EQ(code, 12);
  code = 0;
  EXPECT_FALSE(CheckEmailAddressSyntax(Repeat(' ', 81), code, position));  // whatever the content
  EXPECT_EQ(code, 12);
}

TEST(EmailSyntax, SuccessLeavesTheOutValuesAlone) {
  int code = 42;
  int position = 17;
  EXPECT_TRUE(CheckEmailAddressSyntax("anna@example.com", code, position));
  EXPECT_EQ(code, 42);
  EXPECT_EQ(position, 17);
}

TEST(EmailSyntax, ErrorTexts) {
  EXPECT_EQ(GetEmailSyntaxErrorText(0), "Unknown error occured!");
  EXPECT_EQ(GetEmailSyntaxErrorText(5), "Address contains an invalid character");
  EXPECT_EQ(GetEmailSyntaxErrorText(12), "Address is too long");
  EXPECT_EQ(GetEmailSyntaxErrorText(13), "Invalid error code!");
  EXPECT_EQ(GetEmailSyntaxErrorText(-1), "Invalid error code!");
}

TEST(EmailSyntax, EmbeddedImageReference) {
  EXPECT_TRUE(IsEmbeddedImageReference("image001.jpg@01CB2D4E.12345678"));
  EXPECT_TRUE(IsEmbeddedImageReference("ImAgE-logo.Gif@x"));
  EXPECT_FALSE(IsEmbeddedImageReference("logo-image001.jpg@x"));
  EXPECT_FALSE(IsEmbeddedImageReference("image001.bmp@x"));
}
