/*
 * Checks how gateway settings are read from four host file formats, written in format 400, and
 * left after a failure. Each test has its own temporary folder and records user messages, so a
 * silent failure can be told from a reported one. Files to read are written byte by byte and saved
 * files are also examined as bytes, so that reader and writer are not only checked against each
 * other.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <sys/resource.h>

#include "foundation/UserMessages.h"
#include "sending/sms/SmsHostSettings.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

class SmsHostSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The hook refers to this fixture; TearDown clears it before the fixture is destroyed.
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      messages << text;
      return TMessageAnswer::OK;
    });
  }
  void TearDown() override { SetUserMessageHook({}); }
  QString Path(const QString& Name) const { return QString::fromStdString(dir.file(Name.toStdString())); }
  // Uses EXPECT because ASSERT cannot stand in a function that returns a value. The file closes on
  // return, so its bytes are written before the path is used.
  QString Write(const QString& Name, const QByteArray& Bytes) {
    QFile f(Path(Name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(Bytes), Bytes.size());
    return Path(Name);
  }
  // An unreadable file gives empty bytes. A check that something is absent would then pass, so it
  // needs a positive check beside it.
  static QByteArray Read(const QString& File) {
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  TempDir dir;
  QStringList messages;
};

struct TFormatCase {
  const char* Name;
  QByteArray File;
  QString SignUp;
  bool Plus;
};

TEST_F(SmsHostSettingsTest, HostFilesOfEachFormatAreRead) {
  // Format 100 has no number line and starts with the URL. 200 adds the number and the plus flag,
  // 300 the sign-up URL, and 400 the "---" before the parameters. "Yes" and "-1" read as true,
  // "False" as false; both kinds of line end are accepted, and blank lines at the end are no
  // parameters.
  const TFormatCase cases[] = {
      {"100", "https://gw.example/send\r\n+6421\r\nNew Zealand (+64)\r\n160\r\n30\r\nkey=abc\r\nto=%Recipient%\r\n\r\n",
       "", false},
      {"200", "200\nhttps://gw.example/send\n+6421\nNew Zealand (+64)\nYes\n160\n30\nkey=abc\nto=%Recipient%\n", "",
       true},
      {"300",
       "300\r\nhttps://gw.example/send\r\nhttps://gw.example/join\r\n+6421\r\nNew Zealand (+64)\r\n-1\r\n160\r\n30\r\n"
       "key=abc\r\nto=%Recipient%\r\n",
       "https://gw.example/join", true},
      {"400",
       "400\r\nhttps://gw.example/send\r\nhttps://gw.example/join\r\n+6421\r\nNew Zealand (+64)\r\nFalse\r\n160\r\n30\r\n"
       "---\r\nkey=abc\r\nto=%Recipient%\r\n\r\n  \r\n",
       "https://gw.example/join", false},
  };
  for (const TFormatCase& c : cases) {
    TSmsHostSettings s;
    // Differs from the 160 in the files, so a length that was never read would show.
    s.MaxLength = 5;
    ASSERT_TRUE(s.LoadFromHostFile(Write(c.Name, c.File))) << c.Name;
    EXPECT_EQ(s.PostURL, "https://gw.example/send") << c.Name;
    EXPECT_EQ(s.SignUpURL, c.SignUp) << c.Name;
    EXPECT_EQ(s.Sender, "+6421") << c.Name;
    EXPECT_EQ(s.CountryPrefix, "New Zealand (+64)") << c.Name;
    EXPECT_EQ(s.IncludePlusPrefix, c.Plus) << c.Name;
    EXPECT_EQ(s.MaxLength, 160) << c.Name;
    EXPECT_EQ(s.RecipientsPerPost, 30) << c.Name;
    EXPECT_EQ(s.PostParameters, QStringList({"key=abc", "to=%Recipient%"})) << c.Name;
    EXPECT_EQ(s.GetDefaultPrefix(), "64");
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SmsHostSettingsTest, UnreadableNumbersReadAsOneAndShortOrMissingFilesFail) {
  TSmsHostSettings s;
  ASSERT_TRUE(s.LoadFromHostFile(Write("text.xsms", "400\nu\n\n\n\nTrue\nlong\nmany\n---\n")));
  EXPECT_EQ(s.MaxLength, 1);
  EXPECT_EQ(s.RecipientsPerPost, 1);
  EXPECT_TRUE(s.PostParameters.isEmpty());

  // Ends after the length, with no line for the recipients per post and no separator.
  EXPECT_FALSE(s.LoadFromHostFile(Write("short.xsms", "400\nhttps://gw\n\n+64\nNZ\nTrue\n160\n")));
  EXPECT_EQ(s.PostURL, "https://gw");  // the fields read so far stay
  EXPECT_EQ(s.MaxLength, 160);
  EXPECT_FALSE(s.LoadFromHostFile(Path("missing.xsms")));
  // Even a missing file empties the settings: the URL of the short file before it is gone.
  EXPECT_EQ(s.PostURL, "");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SmsHostSettingsTest, AWrongSeparatorIsReportedAndRefused) {
  TSmsHostSettings s;
  // "***" stands where "---" belongs. Unlike a short or missing file, this is reported to the
  // user, with the file's path.
  const QString file = Write("bad.xsms", "400\nhttps://gw\n\n\n\nTrue\n160\n1\n***\nkey=abc\n");
  EXPECT_FALSE(s.LoadFromHostFile(file));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Error Encountered processing SMS configuration: \n\n" + file);
  messages.clear();
  // Blanks around the separator do not matter.
  ASSERT_TRUE(s.LoadFromHostFile(Write("case.xsms", "400\nhttps://gw\n\n\n\nTrue\n160\n1\n --- \nkey=abc\n")));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SmsHostSettingsTest, Format400IsWrittenWholeWithTheSecretsProtectedAndReadBack) {
  TSmsHostSettings s;
  s.PostURL = "https://gw.example/send";
  s.SignUpURL = "https://gw.example/join";
  s.Sender = "+64 21 555";
  s.CountryPrefix = "Australia (+61)";
  s.IncludePlusPrefix = true;
  s.MaxLength = 150;
  s.RecipientsPerPost = 25;
  // Two secrets and three placeholders, one in capitals: the secrets must be unreadable in the
  // file, the placeholders must stay as they are.
  s.PostParameters = {"api_key=GatewayKey-7f3a9c", "password=Hunter2Pass", "to=%Recipient%", "text=%TEXT%",
                      "from=%Sender%"};
  const QString file = Path("SmsHost.ddt");
  ASSERT_TRUE(s.SaveToHostFile(file));
  const QByteArray bytes = Read(file);
  // Fixes the order of the lines and their CRLF ends. The stored key begins with "X:", the mark of
  // a protected value. This check also proves that the file was read, which the two absence checks
  // below rely on.
  EXPECT_TRUE(bytes.startsWith("400\r\nhttps://gw.example/send\r\nhttps://gw.example/join\r\n+64 21 555\r\n"
                               "Australia (+61)\r\nTrue\r\n150\r\n25\r\n---\r\napi_key=X:"))
      << bytes.toStdString();
  EXPECT_FALSE(bytes.contains("GatewayKey-7f3a9c"));
  EXPECT_FALSE(bytes.contains("Hunter2Pass"));
  EXPECT_TRUE(bytes.contains("\r\nto=%Recipient%\r\ntext=%TEXT%\r\nfrom=%Sender%\r\n"));
  // Neither group nor others may read or write the file.
  EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFileDevice::Permissions());

  // A fresh object, so that values left in s cannot satisfy the checks. Secrets must come back in
  // plain form.
  TSmsHostSettings back;
  ASSERT_TRUE(back.LoadFromHostFile(file));
  EXPECT_EQ(back.PostURL, s.PostURL);
  EXPECT_EQ(back.SignUpURL, s.SignUpURL);
  EXPECT_EQ(back.Sender, s.Sender);
  EXPECT_EQ(back.CountryPrefix, s.CountryPrefix);
  EXPECT_TRUE(back.IncludePlusPrefix);
  EXPECT_EQ(back.MaxLength, 150);
  EXPECT_EQ(back.RecipientsPerPost, 25);
  EXPECT_EQ(back.PostParameters, s.PostParameters);
  EXPECT_EQ(back.GetDefaultPrefix(), "61");
  EXPECT_EQ(back.GetDisplayName(), "Default SMS Account (+64 21 555)");

  // Unprotected, the file is an ordinary host file.
  ASSERT_TRUE(s.SaveToHostFile(Path("plain.xsms"), false));
  EXPECT_TRUE(Read(Path("plain.xsms")).contains("\r\napi_key=GatewayKey-7f3a9c\r\n"));
}

TEST_F(SmsHostSettingsTest, AFailedSaveReturnsFalseAndLeavesTheOldFile) {
  TSmsHostSettings s;
  s.PostURL = "https://old.example/";
  const QString file = Path("SmsHost.ddt");
  ASSERT_TRUE(s.SaveToHostFile(file));
  const QByteArray old = Read(file);
  s.PostURL = "https://new.example/";
  // Makes the new file far longer than the 64 bytes allowed below.
  s.PostParameters = {QStringLiteral("filler=") + QString(4000, 'x')};
  // Writes beyond 64 bytes fail (as on a full disk), also for root.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error instead, so this must come before the limit is set.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the old value can be restored without
  // privileges.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit is lifted, since a failing check may itself
  // have to write output.
  const bool saved_ok = s.SaveToHostFile(file);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(Read(file), old);
  // The old file is alone in the folder: the failed save left no temporary file behind.
  EXPECT_EQ(QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files), QStringList({"SmsHost.ddt"}));
  // No folder to write into.
  EXPECT_FALSE(s.SaveToHostFile(Path("missing/SmsHost.ddt")));
}

TEST_F(SmsHostSettingsTest, ClearDisplayNameAndPrefixDefaults) {
  TSmsHostSettings s;
  s.PostURL = "x";
  s.MaxLength = 3;
  s.Clear();
  EXPECT_EQ(s.PostURL, "");
  EXPECT_EQ(s.MaxLength, 160);
  EXPECT_EQ(s.RecipientsPerPost, 1);
  EXPECT_FALSE(s.IncludePlusPrefix);
  EXPECT_EQ(s.GetDisplayName(), "Default SMS Account");
  // Without a country prefix the default is "1".
  EXPECT_EQ(s.GetDefaultPrefix(), "1");
  // Blanks around the plus sign and the digits are ignored.
  s.CountryPrefix = "United Kingdom ( + 44 )";
  EXPECT_EQ(s.GetDefaultPrefix(), "44");
  TSmsHostSettings copy;
  copy.Assign(s);
  EXPECT_EQ(copy.CountryPrefix, s.CountryPrefix);
}

}  // namespace
}  // namespace qvt::test
