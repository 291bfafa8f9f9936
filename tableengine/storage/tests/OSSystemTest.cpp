/*
 * Compares ids, clocks, private folders and process identity with what the C library and the
 * kernel report. Clock checks allow some slack because time passes between two calls. The time
 * zone test changes the environment of the whole process and puts it back before it checks its
 * results.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>

#include "tableengine/storage/OSSystem.h"
#include "testsupport/TempDir.h"

namespace {

TEST(OSSystem, GuidsAreRandomAndBraced) {
  std::set<std::string> seen;
  // In this form h stands for an upper-case hex digit and v for one of 8, 9, A or B; other
  // characters must match exactly. 32 digits, 4 dashes and 2 braces make 38.
  const std::string form = "{hhhhhhhh-hhhh-4hhh-vhhh-hhhhhhhhhhhh}";
  auto matches = [&form](const std::string& guid) {
    if (guid.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
      bool hex = (guid[i] >= '0' && guid[i] <= '9') || (guid[i] >= 'A' && guid[i] <= 'F');
      if (form[i] == 'h' ? !hex : form[i] == 'v' ? std::string("89AB").find(guid[i]) == std::string::npos
                                                 : guid[i] != form[i])
        return false;
    }
    return true;
  };
  for (int i = 0; i < 100; ++i) {
    std::string guid = NewGuidText();
    EXPECT_EQ(guid.size(), 38u);
    EXPECT_TRUE(matches(guid)) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(OSSystem, ClocksAgreeWithTheSystem) {
  // The clock counts in days, and 25569.0 is its value at the start of Unix time, so seconds are
  // divided by 86400.
  double expected = 25569.0 + double(time(nullptr)) / 86400.0;
  EXPECT_NEAR(UtcNow(), expected, 2.0 / 86400);
  std::uint32_t before = GetTicks();
  usleep(20000);
  EXPECT_GE(TicksBetween(before, GetTicks()), 19u);
  // 0x10 ticks lead up to the wrap and 0x10 follow it, which makes 0x20.
  EXPECT_EQ(TicksBetween(0xFFFFFFF0u, 0x10u), 0x20u);  // across the wrap
}

// The local clock is the UTC clock moved by the zone's offset.
TEST(OSSystem, LocalClockFollowsTheTimeZone) {
  const char* saved = getenv("TZ");
  // Copied because the setenv below may invalidate the pointer that getenv gave.
  const std::string savedZone = saved ? saved : "";
  setenv("TZ", "QVT-3", 1);  // three hours east of UTC
  tzset();
  const double utc = UtcNow();
  const double local = LocalNow();
  const std::int64_t msecs = LocalNowMSecs();
  if (saved)
    setenv("TZ", savedZone.c_str(), 1);
  else
    unsetenv("TZ");
  // Makes the C library read the restored zone, so later tests do not run three hours off.
  tzset();
  EXPECT_NEAR((local - utc) * 24, 3.0, 2.0 / 3600);
  EXPECT_NEAR(25569.0 + double(msecs) / 86400000.0, local, 2.0 / 86400);
}

TEST(OSSystem, TheTemporaryFolderIsPrivate) {
  std::string temp = GetTempDir();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '/');
  struct stat st {};
  // The trailing slash is cut off because lstat would follow a symbolic link through it and
  // describe the target instead.
  ASSERT_EQ(lstat(temp.substr(0, temp.size() - 1).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, geteuid());
}

TEST(OSSystem, APrivateFolderIsNeverTheSharedFolderItself) {
  qvt::test::TempDir dir;
  const std::string plainFile = dir.file("file");
  { std::ofstream(plainFile) << "x"; }
  // Where no folder can be made, none is given.
  EXPECT_EQ(MakePrivateFolder(dir.file("missing/deeper")), "");
  EXPECT_EQ(MakePrivateFolder(plainFile), "");
  // A usual name that is not a private folder of this user gives a fresh one.
  const std::string usual = dir.file("quorvant-" + std::to_string(geteuid()));
  // The usual name now links to the shared folder, so accepting it would hand out that very
  // folder. The result must carry the usual name plus a dash and a suffix.
  ASSERT_EQ(symlink(dir.path().c_str(), usual.c_str()), 0);
  const std::string made = MakePrivateFolder(dir.path().string());
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.rfind(usual + "-", 0), 0u) << made;
  struct stat st {};
  ASSERT_EQ(lstat(made.substr(0, made.size() - 1).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(OSSystem, IdentityAndPathCharacters) {
  // Asked before the fork, so a number kept by the process is already there for the child to
  // inherit.
  EXPECT_EQ(GetProcessId(), std::uint32_t(getpid()));
  // A forked child answers its own number, not the one its parent kept.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit skips the exit handlers and stream flushing inherited from the parent; the answer
  // travels back in the exit status.
  if (child == 0) _exit(GetProcessId() == std::uint32_t(getpid()) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(GetProcessId(), std::uint32_t(getpid()));
  EXPECT_NE(GetThreadId(), 0u);
  EXPECT_LE(GetComputerNameText().size(), 15u);
  EXPECT_GT(EngineOS::GetOSVersion(), 2.0);
  EXPECT_EQ(EngineOS::GetOSPlatform(), 2);
  EXPECT_FALSE(GetCurrentDir().empty());
  EXPECT_EQ(MakePathDelimiter(), "/");
  EXPECT_EQ(MakeAltPathDelimiter(), "\\");
  EXPECT_EQ(MakeDriveDelimiter(), ":");
  EXPECT_EQ(MakeDotPath(), ".");
}

}  // namespace
