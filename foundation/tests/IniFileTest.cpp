#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

#include <filesystem>

#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/tests/TempFolderTest.h"

namespace fs = std::filesystem;

class IniFile : public TempFolderTest {};

TEST_F(IniFile, ReadsOlderFilesWithCrLfBlanksQuotesAndComments) {
  const QString file = Write("Settings.ini",
             "; written by hand\r\n[General]\r\nName = Gr\xFC\xDF" "e \r\nQuoted=\"  x  \"\r\n"
             "Single='y'\r\nOdd=\"z'\r\nnot an entry\r\nEmpty=\r\nname=second\r\n\r\n[ other ]\r\nA=1=2\r\n");
  TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("general", "NAME", "-"), QString::fromUtf8("Gr\u00fc\u00dfe"));
  EXPECT_EQ(ini.ReadString("General", "Quoted", "-"), "  x  ");
  EXPECT_EQ(ini.ReadString("General", "Single", "-"), "y");
  EXPECT_EQ(ini.ReadString("General", "Odd", "-"), "\"z'");
  EXPECT_EQ(ini.ReadString("General", "Empty", "-"), "");
  EXPECT_EQ(ini.ReadString("General", "Missing", "-"), "-");
  EXPECT_EQ(ini.ReadString("Other", "A", "-"), "1=2");
  EXPECT_EQ(ini.ReadSections(), QStringList({"General", "other"}));
  EXPECT_EQ(ini.ReadSection("GENERAL"), QStringList({"Name", "Quoted", "Single", "Odd", "Empty", "name"}));
  EXPECT_TRUE(ini.ValueExists("general", "empty"));
  EXPECT_FALSE(ini.SectionExists("none"));
}

TEST_F(IniFile, InMemoryChangesReachTheFileOnlyWithUpdateFile) {
  const QString file = Write("a.ini", "; keep me\n[S]\nA=1\n\n[T]\nB=2\n");
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(file.toStdString(), mode);
  {
    TMemIniFile ini(file);
    ini.WriteString("s", "a", "one");
    ini.WriteString("S", "C", "three");
    ini.WriteString("New", "D", "four");
    ini.DeleteKey("T", "B");
    EXPECT_EQ(Read(file), QByteArray("; keep me\n[S]\nA=1\n\n[T]\nB=2\n"));
    ini.UpdateFile();
  }
  EXPECT_EQ(Read(file), QByteArray("; keep me\n[S]\nA=one\nC=three\n\n[T]\n\n[New]\nD=four\n"));
  EXPECT_EQ(fs::status(file.toStdString()).permissions(), mode);
}

TEST_F(IniFile, DirectFileSeesOtherWritersAndWritesAtOnce) {
  const QString name = QString::fromStdString(dir.file("d.ini"));
  TIniFile a(name), b(name);
  a.WriteString("S", "K", "1");
  EXPECT_EQ(b.ReadString("S", "K", ""), "1");
  b.WriteString("S", "L", "2");
  EXPECT_EQ(a.ReadSectionValues("S"), QStringList({"K=1", "L=2"}));
  a.EraseSection("s");
  EXPECT_EQ(Read(Path("d.ini")), QByteArray(""));
}

// Two processes change one file key by key at once: each change reads the
// file and writes it back, which must not drop the other's changes.
TEST_F(IniFile, TwoProcessesWritingOneFileLoseNoChange) {
  const QString name = Path("Shared.ini");
  constexpr int kKeys = 150;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    if (children[c] == 0) {
      char byte;
      int code = read(go[0], &byte, 1) == 1 ? 0 : 2;
      try {
        TIniFile ini(name);
        for (int k = 0; k < kKeys && code == 0; ++k)
          ini.WriteString(QStringLiteral("S"), QStringLiteral("P%1K%2").arg(c).arg(k), QString::number(k));
      } catch (...) {
        code = 1;
      }
      _exit(code);
    }
  }
  ASSERT_EQ(write(go[1], "xx", 2), 2);  // both start together
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  close(go[0]);
  close(go[1]);
  TMemIniFile ini(name);
  EXPECT_EQ(ini.ReadSection("S").size(), 2 * kKeys);
}

TEST_F(IniFile, ValuesAndNamesCannotBreakTheForm) {
  const QString name = QString::fromStdString(dir.file("x.ini"));
  TIniFile ini(name);
  ini.WriteString("S", "K", "line1\r\n[Evil]\nX=1");
  ini.WriteString("S", "a=b", "v");
  ini.WriteString("Odd]Name", "[k", "w");
  EXPECT_EQ(ini.ReadSections(), QStringList({"S", "Odd_Name"}));
  EXPECT_EQ(ini.ReadString("S", "K", ""), "line1  [Evil] X=1");
  EXPECT_EQ(ini.ReadString("S", "a_b", ""), "v");
  EXPECT_EQ(ini.ReadString("Odd_Name", "_k", ""), "w");
}

TEST_F(IniFile, FailedWriteRaises) {
  TMemIniFile ini(QString::fromStdString(dir.file("none/x.ini")));
  ini.WriteString("S", "K", "v");
  EXPECT_THROW(ini.UpdateFile(), EError);
}
