/*
 * Writes and reads program settings through the registry-like store and checks what ends up in it.
 * The short helpers build a key path from a program name and a section, while the typed helpers
 * work on a TRegistry whose key the caller has opened first. Values are held as text, so a typed
 * read has to parse and returns the caller's default when it cannot.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/Exceptions.h"
#include "foundation/RegistryRoutines.h"
#include "platform/ConfigFolder.h"

// These run on the user's own store, which the test main keeps in a private
// configuration folder.
namespace {

const QString kApp = QStringLiteral("Quorvant");

}  // namespace

TEST(RegistryRoutines, ProgramSectionKeysAndEmptyWritesDelete) {
  // An empty section adds no trailing backslash to the path.
  EXPECT_EQ(AppRegKey(kApp, ""), "SOFTWARE\\Vantrel\\Quorvant");
  EXPECT_EQ(AppRegKey("Common", "Tree"), "SOFTWARE\\Vantrel\\Common\\Tree");
  WriteAppRegString(kApp, "", "DatabasePath", "/data/lists");
  WriteAppRegString("Common", "", "QuorvantApp_Path", "/opt/quorvant");
  EXPECT_EQ(ReadAppRegString(kApp, "", "databasepath"), "/data/lists");
  EXPECT_EQ(ReadRegKeyString("SOFTWARE\\Vantrel\\Common", "QuorvantApp_Path"), "/opt/quorvant");
  EXPECT_TRUE(QFile::exists(ProgramConfigFolder(false) + "Registry.txt"));

  WriteAppRegString(kApp, "", "DatabasePath", "");
  EXPECT_EQ(ReadAppRegString(kApp, "", "DatabasePath"), "");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(AppRegKey(kApp, "")));
  // Reading gives an empty string for an empty value and for an absent one alike, so only
  // ValueExists proves the deletion.
  EXPECT_FALSE(reg.ValueExists("DatabasePath"));
  WriteAppRegString(kApp, "", "NeverThere", "");  // deleting an absent value is no failure
}

TEST(RegistryRoutines, ReadsOfMissingKeysCreateNothing) {
  EXPECT_EQ(ReadAppRegString(kApp, "NoSuchSection", "Name"), "");
  EXPECT_EQ(ReadRegKeyString("SOFTWARE\\Elsewhere", "Name", TRegRoot::LocalMachine), "");
  TRegistry reg;
  // A read that opened its key with creation allowed would leave an empty section behind, which
  // this would find.
  EXPECT_FALSE(reg.KeyExists(AppRegKey(kApp, "NoSuchSection")));
  reg.SetRootKey(TRegRoot::LocalMachine);
  EXPECT_FALSE(reg.KeyExists("SOFTWARE\\Elsewhere"));
}

TEST(RegistryRoutines, TypedValuesAsStrings) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(AppRegKey(kApp, "Typed"), true));
  RegWriteBool(reg, "On", true);
  RegWriteInteger(reg, "Count", -7);
  RegWriteDateTime(reg, "Checked", 46371.25);
  ASSERT_TRUE(reg.WriteString("Yes", "Yes"));
  ASSERT_TRUE(reg.WriteString("One", "1"));
  EXPECT_EQ(reg.ReadString("On"), "True");
  EXPECT_EQ(reg.ReadString("Count"), "-7");
  EXPECT_TRUE(RegReadBool(reg, "On", false));
  EXPECT_TRUE(RegReadBool(reg, "Yes", false));
  // "1" is neither a true nor a false word to the reader, so the result follows the default: false
  // here, true on the next line.
  EXPECT_FALSE(RegReadBool(reg, "One", false));
  EXPECT_TRUE(RegReadBool(reg, "One", true));
  EXPECT_EQ(RegReadInteger(reg, "Count", 0), -7);
  // "True" is no number, hence the default 3.
  EXPECT_EQ(RegReadInteger(reg, "On", 3), 3);
  EXPECT_DOUBLE_EQ(RegReadDateTime(reg, "Checked", 0), 46371.25);
  EXPECT_DOUBLE_EQ(RegReadDateTime(reg, "Missing", 2), 2);
}

TEST(RegistryRoutines, WritesThatCannotBeSavedRaise) {
  TRegistry reg;
  // The key is created first so that the read-only open on the same object has something to open.
  ASSERT_TRUE(reg.OpenKey(AppRegKey(kApp, ""), true));
  ASSERT_TRUE(reg.OpenKeyReadOnly(AppRegKey(kApp, "")));  // a write through it fails
  try {
    RegWriteInteger(reg, "Count", 1);
    FAIL() << "no exception";
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "Error encountered saving registry");
  }
}
