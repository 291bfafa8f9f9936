#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/IniFile.h"
#include "sending/direct/ValidateDefaults.h"
#include "sending/direct/ValidateDomainCaches.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

QString Dir(const TempDir& D) { return QString::fromStdString(D.path().string()); }

QString ReadAll(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(missing)");
}

TEST(ValidateDomainCaches, DomainsAreKeptSortedOnceAndOnlyListsOfSeveralAreWritten) {
  TempDir dir;
  TValidateDomainCaches caches;
  caches.AddValid("ann@example.org");
  caches.AddValid("bob@EXAMPLE.org");
  caches.AddValid("cy@example.org");
  EXPECT_EQ(caches.Valid().size(), 1);
  EXPECT_TRUE(caches.IsValid("zed@example.org"));
  caches.AddInvalid("x@nowhere.test");
  caches.AddInvalid("y@abc.test");
  EXPECT_EQ(caches.Invalid(), QStringList({TValidateDomainCaches::DomainKey("y@abc.test"),
                                           TValidateDomainCaches::DomainKey("x@nowhere.test")}));
  EXPECT_TRUE(caches.IsInvalid("other@nowhere.test"));
  EXPECT_FALSE(caches.IsValid("other@nowhere.test"));
  ASSERT_TRUE(caches.Save(Dir(dir)));
  // One valid domain: not written, so the next quick run looks it up again.
  EXPECT_FALSE(QFile::exists(QDir(Dir(dir)).filePath("ValidateValidDomains.txt")));
  EXPECT_EQ(ReadAll(QDir(Dir(dir)).filePath("ValidateInvalidDomains.txt")).split('\n', Qt::SkipEmptyParts),
            caches.Invalid());

  TValidateDomainCaches quick;
  quick.Load(Dir(dir));
  EXPECT_TRUE(quick.Valid().isEmpty());
  EXPECT_TRUE(quick.IsInvalid("x@nowhere.test"));
}

TEST(ValidateDomainCaches, WithoutAValidDomainTheInvalidListIsDroppedAndUnreadableFilesAreIgnored) {
  TempDir dir;
  TValidateDomainCaches caches;
  caches.AddInvalid("a@one.test");
  caches.AddInvalid("b@two.test");
  ASSERT_TRUE(caches.Save(Dir(dir)));
  EXPECT_TRUE(caches.Invalid().isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(Dir(dir)).filePath("ValidateInvalidDomains.txt")));
  TValidateDomainCaches missing;
  missing.Load(Dir(dir) + "/no-such-folder");
  EXPECT_TRUE(missing.Valid().isEmpty());
  // Lines with CR LF, blanks and duplicates read as one sorted list.
  QFile f(QDir(Dir(dir)).filePath("ValidateValidDomains.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_GT(f.write("Zeta.test\r\n\r\nAlpha.test\r\nZeta.test\r\n"), 0);
  f.close();
  missing.Load(Dir(dir));
  EXPECT_EQ(missing.Valid(), QStringList({"Alpha.test", "Zeta.test"}));
}

TEST(ValidateDefaults, TheOptionsReadTheirDefaultsAndRangesAndAreWrittenBack) {
  TempDir dir;
  const QString file = QDir(Dir(dir)).filePath("Settings.ini");
  {
    TMemIniFile ini(file);
    const TValidateDefaults d = TValidateDefaults::Read(ini);
    EXPECT_EQ(d.ValidateMethod, 1);
    EXPECT_EQ(d.ThreadCount, 5);
    EXPECT_EQ(d.TimeOut, 60);
    EXPECT_FALSE(d.ThreadCountEnabled());
    ini.WriteString("Validate_Defaults", "ThreadCount", "500");
    ini.WriteString("Validate_Defaults", "TimeOut", "soon");
    ini.WriteString("Validate_Defaults", "ValidateMethod", "2");
    const TValidateDefaults bad = TValidateDefaults::Read(ini);
    EXPECT_EQ(bad.ThreadCount, 5);
    EXPECT_EQ(bad.TimeOut, 60);
    EXPECT_EQ(bad.ValidateMethod, 2);
    EXPECT_TRUE(bad.ThreadCountEnabled());
    TValidateDefaults chosen{0, 12, 90};
    chosen.Write(ini);
  }
  TMemIniFile again(file);
  EXPECT_EQ(again.ReadString("Validate_Defaults", "ValidateMethod", ""), "0");
  EXPECT_EQ(again.ReadString("Validate_Defaults", "ThreadCount", ""), "12");
  EXPECT_EQ(again.ReadString("Validate_Defaults", "TimeOut", ""), "90");
}

}  // namespace
}  // namespace qvt::test
