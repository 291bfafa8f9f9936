/*
 * Checks the data files in the build's program folder, not samples written by the tests: each
 * calling code must name a listed country, and each host file must load and hold the fields a post
 * needs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "foundation/TextFiles.h"
#include "sending/sms/SmsHostSettings.h"

namespace {

// The macro is a string literal joined at compile time. File names are appended directly, so the
// final slash is needed.
const QString kProgramDir = QStringLiteral(QVT_BUILD_DIR "/mainwindow/");

TEST(SmsDataFilesTest, TheCallingCodesNameTheCountriesOfTheCountryList) {
  bool ok = false;
  const QStringList codes = ReadTextLines(kProgramDir + "CountryCallingCodes.ddt", &ok);
  ASSERT_TRUE(ok);
  const QStringList countries = ReadTextLines(kProgramDir + "Countries.ddt", &ok);
  ASSERT_TRUE(ok);
  EXPECT_GT(codes.size(), 200);
  // The greedy first group runs to the last " (+", so a country name may contain parentheses of
  // its own.
  const QRegularExpression entry(QStringLiteral("^(.+) \\(\\+(\\d{1,4})\\)$"));
  for (const QString& line : codes) {
    const QRegularExpressionMatch m = entry.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    EXPECT_TRUE(countries.contains(m.captured(1))) << line.toStdString();
  }
  for (const char* known : {"USA (+1)", "New Zealand (+64)", "Australia (+61)", "Germany (+49)"})
    EXPECT_TRUE(codes.contains(known)) << known;
  TSmsHostSettings s;
  // value(0) gives an empty string when nothing matches, so a missing entry fails the check below
  // instead of reading past the list.
  s.CountryPrefix = codes.filter("New Zealand").value(0);
  EXPECT_EQ(s.GetDefaultPrefix(), "64");
}

TEST(SmsDataFilesTest, TheHostFilesBesideTheProgramDescribeExampleGateways) {
  const QStringList files = QDir(kProgramDir + "SMSHosts").entryList({"*.xsms"}, QDir::Files);
  // Stops here if the folder is missing or empty; the loop would otherwise check nothing and pass.
  ASSERT_TRUE(files.contains("Clickatell.xsms")) << files.join(", ").toStdString();
  for (const QString& file : files) {
    TSmsHostSettings s;
    ASSERT_TRUE(s.LoadFromHostFile(kProgramDir + "SMSHosts/" + file)) << file.toStdString();
    EXPECT_TRUE(s.PostURL.startsWith("https://sms-gateway.example/")) << file.toStdString();
    EXPECT_FALSE(s.PostParameters.filter("=%Recipient%", Qt::CaseInsensitive).isEmpty());
    EXPECT_FALSE(s.PostParameters.filter("=%Text%", Qt::CaseInsensitive).isEmpty());
  }
}

}  // namespace
