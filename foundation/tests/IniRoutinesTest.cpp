#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>

#include "foundation/IniRoutines.h"
#include "foundation/ProtectedValues.h"
#include "foundation/tests/TempFolderTest.h"

namespace fs = std::filesystem;

namespace {

class IniRoutines : public TempFolderTest {
protected:
  std::string fFile = dir.file("Settings.ini");
  QString fName = QString::fromStdString(fFile);
};

}  // namespace

TEST_F(IniRoutines, TypedValuesAndTheirDefaults) {
  TMemIniFile ini(fName);
  WriteIniInteger(ini, "S", "Int", -12345);
  WriteIniBool(ini, "S", "Bool", true);
  WriteIniColor(ini, "S", "Red", clRed);
  WriteIniColor(ini, "S", "Other", 0x123456);
  WriteIniDateTime(ini, "S", "When", 46371.5);
  WriteIniTrimmed(ini, "S", "Trim", "\t x y \r\n");
  ini.WriteString("S", "Empty", "");
  ini.WriteString("S", "Yes", "yes");
  ini.WriteString("S", "One", "1");
  ini.WriteString("S", "Junk", "12x");
  EXPECT_EQ(ReadIniInteger(ini, "S", "Int", 0), -12345);
  EXPECT_EQ(ReadIniInteger(ini, "S", "Junk", 7), 7);
  EXPECT_TRUE(ReadIniBool(ini, "S", "Bool", false));
  EXPECT_TRUE(ReadIniBool(ini, "S", "Yes", false));
  EXPECT_FALSE(ReadIniBool(ini, "S", "One", false));
  EXPECT_TRUE(ReadIniBool(ini, "S", "Missing", true));
  EXPECT_EQ(ReadIniColor(ini, "S", "Red", clBlack), clRed);
  EXPECT_EQ(ReadIniColor(ini, "S", "Other", clBlack), 0x123456);
  EXPECT_EQ(ReadIniColor(ini, "S", "Junk", clWhite), clWhite);
  EXPECT_DOUBLE_EQ(ReadIniDateTime(ini, "S", "When", 0), 46371.5);
  EXPECT_DOUBLE_EQ(ReadIniDateTime(ini, "S", "Junk", 3), 3);
  EXPECT_DOUBLE_EQ(ReadIniFloat(ini, "S", "Int", 0), -12345);
  EXPECT_EQ(ReadIniString(ini, "S", "Trim", "-"), "x y");
  EXPECT_EQ(ReadIniString(ini, "S", "Empty", "-"), "-");
  ini.UpdateFile();
  const QByteArray text = Read(fName);
  EXPECT_TRUE(text.contains("Bool=True\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("Red=clRed\n"));
  EXPECT_TRUE(text.contains("Other=$00123456\n"));
}

TEST_F(IniRoutines, LongStringsKeepBlanksOverNumberedKeys) {
  TMemIniFile ini(fName);
  const QString exact = u' ' + QString(998, u'x') + u' ';   // 1000 characters, blanks at both ends
  const QString longer = QString(1000, u'a') + QStringLiteral(" \"quoted\" ") + QString(1500, u'b') + u' ';
  WriteIniLongString(ini, "L", "Exact", exact);
  WriteIniLongString(ini, "L", "Empty", "");
  WriteIniLongString(ini, "L", "Longer", longer);
  EXPECT_EQ(ini.ReadString("L", "Exact", ""), u'~' + exact + u'~');
  EXPECT_EQ(ini.ReadString("L", "Exact_2", ""), "E~N~D");
  EXPECT_EQ(ini.ReadString("L", "Empty", ""), "E~N~D");
  EXPECT_FALSE(ini.ValueExists("L", "Empty_2"));
  EXPECT_EQ(ini.ReadString("L", "Longer_3", "").size(), 2 + 511);
  EXPECT_EQ(ini.ReadString("L", "Longer_4", ""), "E~N~D");
  ini.UpdateFile();
  TMemIniFile back(fName);
  EXPECT_EQ(ReadIniLongString(back, "L", "Exact"), exact);
  EXPECT_EQ(ReadIniLongString(back, "L", "Empty"), "");
  EXPECT_EQ(ReadIniLongString(back, "L", "Longer"), longer);
  // A shorter value over a longer one: the end marker hides the old pieces.
  WriteIniLongString(back, "L", "Longer", "short");
  EXPECT_EQ(ReadIniLongString(back, "L", "Longer"), "short");
}

TEST_F(IniRoutines, LongTextsKeepLineBreaksAndStopAtTheLastPiece) {
  TMemIniFile ini(fName);
  const QString exact(600, u'y');
  ini.WriteString("T", "Text_2", "~left over from a longer text~");
  WriteIniLongText(ini, "T", "Text", exact);
  EXPECT_EQ(ini.ReadString("T", "Text", ""), u'~' + exact + QStringLiteral("/!/~"));
  EXPECT_EQ(ReadIniLongText(ini, "T", "Text"), exact);

  const QString lines = QStringLiteral(" first line \r\n\r\nsecond ") + QString(1300, u'z') + QStringLiteral("\r\nend ");
  WriteIniLongText(ini, "T", "Lines", lines);
  EXPECT_TRUE(ini.ReadString("T", "Lines", "").startsWith(QStringLiteral("~ first line /-//-/second")));
  EXPECT_TRUE(ini.ReadString("T", "Lines_3", "").endsWith(QStringLiteral("/-/end /!/~")));
  WriteIniLongText(ini, "T", "Empty", "");
  EXPECT_TRUE(ini.ValueExists("T", "Empty"));
  ini.UpdateFile();
  TMemIniFile back(fName);
  EXPECT_EQ(ReadIniLongText(back, "T", "Lines"), lines);
  EXPECT_EQ(ReadIniLongText(back, "T", "Empty"), "");
  // Lone line feeds (as Qt editors give them) come back as line breaks.
  WriteIniLongText(back, "T", "Lf", "a\nb");
  EXPECT_EQ(ReadIniLongText(back, "T", "Lf"), "a\r\nb");
}

TEST_F(IniRoutines, SectionsAsListsAndNumberedKeys) {
  TMemIniFile ini(fName);
  ini.WriteString("Old", "Stale", "gone");
  const QStringList items{"alpha", "", "gamma"};
  WriteListToIniSection(&items, ini, "Old", false, "Item");
  EXPECT_EQ(ini.ReadSection("Old"), QStringList({"Item_1", "Item_2", "Item_3"}));
  QStringList list{"x"};
  ReadIniSectionToList(list, ini, "Old", false, false);
  EXPECT_EQ(list, QStringList({"alpha", "gamma"}));
  ReadIniSectionToList(list, ini, "Old", true, true);
  EXPECT_EQ(list, QStringList({"Item_1=alpha", "Item_2=", "Item_3=gamma"}));

  const QStringList pairs{"A=1", "B=2", "a=3", "novalue"};
  WriteListToIniSection(&pairs, ini, "Pairs", true, "");
  EXPECT_EQ(ini.ReadSectionValues("Pairs"), QStringList({"A=1", "B=2"}));
  WriteListToIniSection(nullptr, ini, "Pairs", true, "");
  EXPECT_TRUE(ini.ReadSection("Pairs").isEmpty());
  EXPECT_EQ(MakeIniKeyName(" [My/Key] "), "My_Key");
  EXPECT_EQ(MakeIniKeyName("\r\na[b]\nc/"), "a_b__c");
}

TEST_F(IniRoutines, OneCallFileRoutinesSwallowFailures) {
  WriteIniFileString(fName, "S", "Name", "value");
  WriteIniFileInteger(fName, "S", "Count", 42);
  WriteIniFileBool(fName, "S", "On", false);
  EXPECT_EQ(ReadIniFileString(fName, "S", "Name", "-"), "value");
  EXPECT_EQ(ReadIniFileInteger(fName, "S", "Count", 0), 42);
  EXPECT_TRUE(ReadIniFileBool(fName, "S", "Missing", true));
  EXPECT_FALSE(ReadIniFileBool(fName, "S", "On", true));
  QStringList list{"stale"};
  EXPECT_TRUE(ReadIniFileSectionToList(list, fName, "S"));
  EXPECT_EQ(list, QStringList({"value", "42", "False"}));
  EXPECT_TRUE(ReadIniFileSections(list, fName));
  EXPECT_EQ(list, QStringList({"S"}));

  const QString missing = QString::fromStdString(dir.file("no/such.ini"));
  EXPECT_EQ(ReadIniFileString(missing, "S", "Name", "-"), "-");
  EXPECT_EQ(ReadIniFileInteger(missing, "S", "Name", 5), 5);
  WriteIniFileString(missing, "S", "Name", "x");  // ignored
  EXPECT_FALSE(ReadIniFileSectionToList(list, missing, "S"));
  EXPECT_FALSE(ReadIniFileSections(list, missing));
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(IniRoutines, ProtectedValuesNeverAppearInTheClear) {
  const QString secret = QString::fromUtf8("p\u00e4ss w0rd!");
  {
    TMemIniFile ini(fName);
    ini.WriteString("Account", "Host", "mail.example.org");
    WriteIniProtected(ini, "Account", "PasswordX", secret);
    ini.UpdateFile();
  }
  const QByteArray text = Read(fName);
  EXPECT_FALSE(text.contains(secret.toUtf8()));
  EXPECT_FALSE(text.contains("w0rd"));
  EXPECT_EQ(fs::status(fFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  TMemIniFile back(fName);
  const QString stored = back.ReadString("Account", "PasswordX", "");
  EXPECT_TRUE(IsProtectedText(stored));
  EXPECT_EQ(stored, stored.toUpper());
  EXPECT_EQ(ReadIniProtected(back, "Account", "PasswordX", "Password"), secret);
  // The key file is the user's own.
  EXPECT_EQ(fs::status(ProtectionKeyFileName().toStdString()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(IniRoutines, LegacyPlainPasswordIsRewrittenProtected) {
  {
    QFile f(fName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Account]\r\nHost=mail.example.org\r\nPassword=Old Secret\r\n");
  }
  fs::permissions(fFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
  TIniFile ini(fName);
  EXPECT_EQ(ReadIniProtected(ini, "Account", "PasswordX", "Password"), "Old Secret");
  const QByteArray text = Read(fName);
  EXPECT_FALSE(text.contains("Old Secret")) << text.toStdString();
  EXPECT_TRUE(text.contains("PasswordX=02"));
  EXPECT_EQ(fs::status(fFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadIniProtected(ini, "Account", "PasswordX", "Password"), "Old Secret");
  EXPECT_EQ(ReadIniProtected(ini, "Account", "OtherX", "Other"), "");
}

TEST(ProtectedValues, FormAndDamagedTexts) {
  EXPECT_EQ(ScrambleStr(""), "");
  EXPECT_EQ(UnscrambleStr(""), "");
  EXPECT_EQ(UnscrambleStr("ABC"), "");
  const QString a = ScrambleStr("secret"), b = ScrambleStr("secret");
  EXPECT_NE(a, b);  // a fresh nonce each time
  EXPECT_EQ(a.size(), 2 * (1 + 12 + 6 + 16));
  EXPECT_EQ(UnscrambleStr(a), "secret");
  QString damaged = a;
  damaged[40] = damaged[40] == u'0' ? u'1' : u'0';
  EXPECT_EQ(UnscrambleStr(damaged), "");
  EXPECT_EQ(UnscrambleStr(a.toLower()), "");
  EXPECT_EQ(UnscrambleStr(a.left(a.size() - 2)), "");
  EXPECT_EQ(MaskText("1234567", false), "*******");
  EXPECT_EQ(MaskText("1234567", true), "****");
  EXPECT_EQ(MaskText("", true), "");
}
