/*
 * Checks where settings files are looked for and which source a list is loaded from. The folder is
 * the per-user one unless a database folder is set, in which case it is "Config" below that, and
 * asking for the path also creates the folder. Lists come from the settings folder, then from a
 * default file beside the program, then from the built-in entries, and the return value tells
 * which was used.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/tests/SettingsFolderFixture.h"
#include "platform/SpecialFolders.h"

namespace {

class SettingsFolderTest : public SettingsFolderFixture {
protected:
  void TearDown() override {
    // The default file lies outside the temporary folder, so nothing else would remove it.
    if (!fDefaultFile.isEmpty()) QFile::remove(fDefaultFile);
    SettingsFolderFixture::TearDown();
  }
  // A default file beside the program, removed after the test.
  QString WriteDefaultFile(const QString& name, const QByteArray& data) {
    // The path is stored before the file is opened, so TearDown cleans up even when writing fails.
    fDefaultFile = GetAppFolder() + name;
    QFile f(fDefaultFile);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return name;
  }

  QString fDefaultFile;
};

TEST_F(SettingsFolderTest, UserFolderOrDatabaseConfigFolder) {
  EXPECT_EQ(GetSettingsFolder(), Path("local") + "/Vantrel/Quorvant/");
  EXPECT_TRUE(SafeDirectoryExists(GetSettingsFolder()));
  EXPECT_EQ(GetSettingsIniFilename(), Path("local") + "/Vantrel/Quorvant/Settings.ini");

  MakeDir("db");
  SetDatabaseSettings(Path("db"), true);
  EXPECT_EQ(GetSettingsFolder(), Path("db") + "/Config/");
  EXPECT_TRUE(SafeDirectoryExists(Path("db/Config")));

  // A file missing from the database's folder comes from the user folder with FallBack.
  Write("local/Vantrel/Quorvant/Shared.txt", "x");
  EXPECT_EQ(SettingsFolderPath("Shared.txt", true), Path("local") + "/Vantrel/Quorvant/Shared.txt");
  // Without FallBack the database path is returned although no such file exists there.
  EXPECT_EQ(SettingsFolderPath("Shared.txt", false), Path("db") + "/Config/Shared.txt");
}

TEST_F(SettingsFolderTest, UncreatableFolderFallsBackToProgramFolder) {
  Write("blocker", "file, not a folder");
  // A plain file stands where the database folder should be, so no "Config" can be created below
  // it.
  SetDatabaseSettings(Path("blocker"), true);
  EXPECT_EQ(GetSettingsFolder(), GetAppFolder());
}

TEST_F(SettingsFolderTest, ListRuleSettingsFolderThenDefaultFileThenBuiltIn) {
  const QString defaultName = WriteDefaultFile("qvt-test-default-list.ddt", "from default\r\nsecond\r\n");
  const QStringList builtIn{"built-in"};
  QStringList list;

  EXPECT_EQ(LoadSettingsList(list, "Missing.txt", QString(), builtIn), TSettingsListSource::BuiltIn);
  EXPECT_EQ(list, builtIn);
  // A default file that is named but absent counts the same as no name at all.
  EXPECT_EQ(LoadSettingsList(list, "Missing.txt", "qvt-no-such-default.ddt", builtIn), TSettingsListSource::BuiltIn);
  EXPECT_EQ(list, builtIn);

  EXPECT_EQ(LoadSettingsList(list, "List.txt", defaultName, builtIn), TSettingsListSource::DefaultFile);
  // The CR is stripped, and the final line break adds no empty entry.
  EXPECT_EQ(list, QStringList({"from default", "second"}));

  Write("local/Vantrel/Quorvant/List.txt", "from settings\n");
  EXPECT_EQ(LoadSettingsList(list, "List.txt", defaultName, builtIn), TSettingsListSource::SettingsFolder);
  EXPECT_EQ(list, QStringList({"from settings"}));

  // An empty file in the settings folder is used as it stands.
  Write("local/Vantrel/Quorvant/List.txt", "");
  EXPECT_EQ(LoadSettingsList(list, "List.txt", defaultName, builtIn), TSettingsListSource::SettingsFolder);
  // Emptiness is a valid choice by the user and does not bring the defaults back.
  EXPECT_TRUE(list.isEmpty());

  // Saving always goes to the settings folder.
  ASSERT_TRUE(SaveSettingsList({"a", "b"}, "List.txt"));
  EXPECT_EQ(Read(Path("local/Vantrel/Quorvant/List.txt")), "a\nb\n");
}

}  // namespace
