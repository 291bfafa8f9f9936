/*
 * Checks how byte counts become readable text and how whole files are loaded as text. The size
 * tests compare exact strings at chosen values, so they rely on the locale's separators. The
 * loading test writes raw bytes and compares the decoded text, line ends included.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/FileSizeTexts.h"
#include "foundation/FileRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/tests/TempFolderTest.h"

TEST(FileSizeTexts, MegabytesAndGigabytes) {
  // The expected texts are written with a point, so another locale stops the test here instead of
  // failing case by case.
  ASSERT_EQ(QLocale().decimalPoint(), ".");
  const std::pair<qint64, const char*> cases[] = {
      {1572864, "1.5 MB"}, {5242880, "5 MB"}, {3221225472, "3 GB"}, {0, "0 MB"},
      {1048576, "1 MB"},   {20971520, "20 MB"}, {1610612736, "1.5 GB"}, {5767168, "5.5 MB"}};
  for (const auto& [size, text] : cases) EXPECT_EQ(FileSizeToStr(size), text) << size;
  // Three decimals at most: 1573888 / 1048576 is 1.50098, shown as 1.501.
  EXPECT_EQ(FormatMB(3, 1048576 + 524288 + 1024), "1.501 MB");
}

TEST(FileSizeTexts, ByteCounts) {
  // With compact 1 the unit follows the size: 123456 / 1024 is 120.56, shown as 121 KB. Megabytes
  // are the largest unit, hence 3072.00 MB. Values 2 and 3 keep these counts in bytes.
  struct Case {
    qint64 size;
    int compact;
    const char* text;
  } cases[] = {{999, 1, "999 bytes"},          {1234, 1, "1 KB"},           {123456, 1, "121 KB"},
               {123456, 2, "123,456 bytes"},   {1234567, 3, "1,234,567 bytes"}, {1234567, 1, "1.18 MB"},
               {52428800, 1, "50 MB"},         {3221225472, 1, "3072.00 MB"},   {0, 1, "0 bytes"},
               {1000, 2, "1,000 bytes"}};
  for (const auto& c : cases) EXPECT_EQ(FormatByteCount(c.size, c.compact), c.text) << c.size << "/" << c.compact;
}

using WholeFileTest = TempFolderTest;

TEST_F(WholeFileTest, LoadKeepsLineEndsAndReadsOlderEncodings) {
  const QString utf8 = Write("u.txt", "line1\r\nGr\xc3\xbc\xc3\x9f" "e\n");
  EXPECT_EQ(LoadFileToString(utf8), QString::fromUtf8("line1\r\nGrüße\n"));
  // A lone \xe9 is not valid UTF-8, so the file has to be read in a single-byte encoding.
  const QString ansi = Write("a.txt", "caf\xe9");
  EXPECT_EQ(LoadFileToString(ansi), QString::fromUtf8("café"));
  EXPECT_THROW(LoadFileToString(Path("missing.txt")), EError);
  ASSERT_TRUE(SaveStringToFile(Path("s.txt"), "a\r\nb"));
  EXPECT_EQ(Read(Path("s.txt")), "a\r\nb");
}
