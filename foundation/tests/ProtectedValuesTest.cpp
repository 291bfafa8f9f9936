/*
 * Scrambles short strings, then checks when they can be opened again and when they must not be.
 * The fixture keeps a copy of the 32-byte key file and writes it back after each test, so a test
 * may delete, shorten or replace that file. Two outcomes are kept apart: a value that does not fit
 * its key name or key bytes reads back as an empty string, while an unusable key file raises
 * EError and shows a message.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/ProtectedValues.h"
#include "foundation/tests/MessageRecorder.h"
#include "foundation/tests/TempFolderTest.h"

namespace fs = std::filesystem;

namespace {

// Keeps the user's key file as it was and puts it back afterwards.
class ProtectedValueKeys : public TempFolderTest {
protected:
  void SetUp() override {
    // Called for its side effect: it makes the key file when there is none, so the read below has
    // something to copy.
    ScrambleStr("make sure the key exists");
    std::ifstream in(fKeyFile, std::ios::binary);
    fKey.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(fKey.size(), 32u);
    SetDebugLogListenerForTests([this](const QString& tag, const QString& text) { fLog.append(tag + ": " + text); });
  }
  void TearDown() override {
    // The listener holds a pointer to this fixture, so it has to go before the fixture does.
    SetDebugLogListenerForTests({});
    // Removing comes before writing because a test may leave a symlink here, and opening that for
    // writing would fill its target instead.
    fs::remove(fKeyFile);
    std::ofstream(fKeyFile, std::ios::binary).write(fKey.data(), std::streamsize(fKey.size()));
    fs::permissions(fKeyFile, fs::perms::owner_read | fs::perms::owner_write);
  }

  const std::string fKeyFile = ProtectionKeyFileName().toStdString();
  std::string fKey;
  QStringList fLog;
};

TEST_F(ProtectedValueKeys, AValueOpensOnlyUnderTheKeyItWasWrittenFor) {
  const QString name = Path("Settings.ini");
  TMemIniFile ini(name);
  WriteIniProtected(ini, "Account", "PasswordX", "s3cret");
  const QString stored = ini.ReadString("Account", "PasswordX", "");
  EXPECT_EQ(ReadIniProtected(ini, "Account", "PasswordX"), "s3cret");
  EXPECT_EQ(ReadIniProtected(ini, "account", "passwordx"), "s3cret") << "names compare without case";
  // The same text copied to another key, in another section or the same one.
  ini.WriteString("Other", "PasswordX", stored);
  ini.WriteString("Account", "ProxyPasswordX", stored);
  EXPECT_EQ(ReadIniProtected(ini, "Other", "PasswordX"), "");
  EXPECT_EQ(ReadIniProtected(ini, "Account", "ProxyPasswordX"), "");
  EXPECT_FALSE(fLog.isEmpty()) << "a value that does not open is logged";
  EXPECT_EQ(UnscrambleStr(ScrambleStr("x", "A"), "A"), "x");
  EXPECT_EQ(UnscrambleStr(ScrambleStr("x", "A"), "B"), "");
}

TEST_F(ProtectedValueKeys, AMissingOrWrongKeyFileIsAnErrorLoggedAndShown) {
  const QString value = ScrambleStr("s3cret", "K");
  struct TCase {
    const char* what;
    std::function<bool()> damage;  // false when the case cannot be made here
  };
  const TCase cases[] = {
      {"missing", [&] { return fs::remove(fKeyFile); }},
      {"open to the group", [&] {
         fs::permissions(fKeyFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         return true;
       }},
      {"short", [&] {
         std::ofstream(fKeyFile, std::ios::binary | std::ios::trunc) << "0123456789";
         return true;
       }},
      {"a link", [&] {
         // The target has the right bytes and owner-only rights, so being a link is the one thing
         // left to refuse.
         const std::string target = dir.file("elsewhere.bin");
         std::ofstream(target, std::ios::binary).write(fKey.data(), std::streamsize(fKey.size()));
         fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
         fs::remove(fKeyFile);
         fs::create_symlink(target, fKeyFile);
         return true;
       }},
      {"another user's", [&] { return geteuid() == 0 && ::chown(fKeyFile.c_str(), 1, 1) == 0; }},
  };
  for (const TCase& c : cases) {
    // Each round needs an intact key file and a fresh listener, so the fixture's own steps are
    // rerun by hand; the damage is then the only cause of failure.
    TearDown();
    SetUp();
    if (!c.damage()) continue;
    MessageRecorder messages;
    fLog.clear();
    EXPECT_THROW(UnscrambleStr(value, "K"), EError) << c.what;
    EXPECT_EQ(messages.texts.size(), 1) << c.what;
    // value(0) gives an empty default when no message was recorded, so the check fails instead of
    // indexing out of range.
    EXPECT_TRUE(messages.texts.value(0).contains(ProtectionKeyFileName())) << c.what;
    EXPECT_EQ(messages.kinds.value(0), TMessageKind::Error) << c.what;
    EXPECT_FALSE(fLog.isEmpty()) << c.what;
    // With no file at all, scrambling makes a new key instead of raising, as the next test shows.
    if (std::string(c.what) != "missing") {
      EXPECT_THROW(ScrambleStr("new", "K"), EError) << c.what;
    }
  }
}

TEST_F(ProtectedValueKeys, AMissingKeyFileIsMadeAnewForNewValuesOnly) {
  const QString old = ScrambleStr("s3cret", "K");
  fs::remove(fKeyFile);
  const QString fresh = ScrambleStr("new", "K");
  EXPECT_EQ(fs::status(fKeyFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(UnscrambleStr(fresh, "K"), "new");
  EXPECT_EQ(UnscrambleStr(old, "K"), "") << "written under the lost key";
}

}  // namespace
