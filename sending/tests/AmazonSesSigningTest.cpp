#include <gtest/gtest.h>

#include <QTimeZone>

#include "sending/AmazonSesSigning.h"

namespace {

// The example credentials of the signing scheme's published examples.
const QString kExampleSecret = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";

QDateTime Utc(const char* Text) { return QDateTime::fromString(Text, Qt::ISODate).toUTC(); }

TSigV4Request ListUsersPost() {
  TSigV4Request r;
  r.Method = "POST";
  r.Path = "/";
  r.Headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"},
               {"Host", "iam.amazonaws.com"},
               {"X-Amz-Date", "20110909T233600Z"}};
  r.Body = "Action=ListUsers&Version=2010-05-08";
  return r;
}

}  // namespace

TEST(SigV4Signing, ThePublishedPostExampleGivesItsCanonicalRequestStringToSignAndSignature) {
  const QString canonical = SigV4CanonicalRequest(ListUsersPost());
  EXPECT_EQ(canonical,
            "POST\n/\n\ncontent-type:application/x-www-form-urlencoded; charset=utf-8\nhost:iam.amazonaws.com\n"
            "x-amz-date:20110909T233600Z\n\ncontent-type;host;x-amz-date\n"
            "b6359072c78d70ebee1e81adcbab4f01bf2c23245fa365ef83fe8f1f955085e2");
  EXPECT_EQ(Sha256Hex(canonical.toUtf8()), "3511de7e95d28ecd39e9513b642aee07e54f4941150d8df8bf94b328ef7e55e2");
  const QString scope = SigV4CredentialScope(Utc("2011-09-09T23:36:00Z"), "us-east-1", "iam");
  EXPECT_EQ(scope, "20110909/us-east-1/iam/aws4_request");
  const QString toSign = SigV4StringToSign("20110909T233600Z", scope, canonical);
  EXPECT_EQ(toSign, "AWS4-HMAC-SHA256\n20110909T233600Z\n20110909/us-east-1/iam/aws4_request\n"
                    "3511de7e95d28ecd39e9513b642aee07e54f4941150d8df8bf94b328ef7e55e2");
  EXPECT_EQ(SigV4Signature(SigV4SigningKey(kExampleSecret, "20110909", "us-east-1", "iam"), toSign),
            "ced6826de92d2bdeed8f846f0bf508e8559e98e4b0199114b84c54174deb456c");
}

TEST(SigV4Signing, ThePublishedGetExampleGivesItsSigningKeyAndAuthorizationHeader) {
  TSigV4Request r;
  r.Method = "GET";
  r.Query = "Action=ListUsers&Version=2010-05-08";
  r.Headers = {{"Host", "iam.amazonaws.com"},
               {"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}};
  const QString authorization = SignSigV4Request(r, "AKIDEXAMPLE", kExampleSecret, Utc("2015-08-30T12:36:00Z"),
                                                 "us-east-1", "iam");
  EXPECT_EQ(Sha256Hex(SigV4CanonicalRequest(r).toUtf8()),
            "f536975d06c0309214f805bb90ccff089219ecd68b2577efef23edd43b7e1a59");
  EXPECT_EQ(QString::fromLatin1(SigV4SigningKey(kExampleSecret, "20150830", "us-east-1", "iam").toHex()),
            "c4afb1cc5771d871763a393e44b703571b55cc28424d1a5e86da6ed3c154a4b9");
  EXPECT_EQ(authorization,
            "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/iam/aws4_request, "
            "SignedHeaders=content-type;host;x-amz-date, "
            "Signature=5d672d79c15b13162d9279b0855cfba6789a8edb4c82c400e06b5924a6f2b5d7");
  EXPECT_EQ(MaskSigV4Authorization(authorization),
            "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/iam/aws4_request, "
            "SignedHeaders=content-type;host;x-amz-date, Signature=****");
}

TEST(SigV4Signing, ThePublishedSigningKeyExampleDerivesItsKey) {
  EXPECT_EQ(QString::fromLatin1(SigV4SigningKey(kExampleSecret, "20120215", "us-east-1", "iam").toHex()),
            "f4780e2d9f65fa895f9c67b32ce1baf0b0d8a43505a000a1a9e090d414db404d");
}

TEST(SigV4Signing, HeadersAreLowerCasedTrimmedFoldedAndSortedWithABlankLineAfterThem) {
  TSigV4Request r;
  r.Method = "post";
  r.Path = "";
  r.Headers = {{"X-Amz-Date", "20150830T123600Z"},
               {"My-Header2", "  \"a   b \t  c\"  "},
               {"host", " example.amazonaws.com "},
               {"My-Header1", "value1"}};
  EXPECT_EQ(SigV4CanonicalRequest(r),
            "POST\n/\n\nhost:example.amazonaws.com\nmy-header1:value1\nmy-header2:\"a b c\"\n"
            "x-amz-date:20150830T123600Z\n\nhost;my-header1;my-header2;x-amz-date\n"
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(SigV4Signing, PathsAreEncodedSegmentBySegment) {
  EXPECT_EQ(SigV4CanonicalPath(""), "/");
  EXPECT_EQ(SigV4CanonicalPath("/"), "/");
  EXPECT_EQ(SigV4CanonicalPath("/a b/c+d"), "/a%20b/c%2Bd");
}

TEST(SigV4Signing, PercentEncodingLeavesOnlyTheUnreservedCharacters) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"a+b@example.org", "a%2Bb%40example.org"},
      {"two words", "two%20words"},
      {"a&b=c?d/e", "a%26b%3Dc%3Fd%2Fe"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"Zoë", "Zo%C3%AB"},
      {"100%", "100%25"},
      {"line\r\nbreak", "line%0D%0Abreak"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmazonPercentEncode(QString::fromUtf8(c.In)), c.Out) << c.In;
}

TEST(SigV4Signing, TheRequestTimeIsWrittenInUtc) {
  const QDateTime local(QDate(2026, 12, 16), QTime(23, 30, 5), QTimeZone(3600));
  EXPECT_EQ(SigV4AmzDate(local), "20261216T223005Z");
  EXPECT_EQ(SigV4CredentialScope(QDateTime(QDate(2026, 12, 17), QTime(0, 30), QTimeZone(3600)), "eu-west-1", "ses"),
            "20261216/eu-west-1/ses/aws4_request");
}
