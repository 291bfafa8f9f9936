/*
 * Checks that text files are read as UTF-8 or, failing that, as Windows-1252, and are written as
 * UTF-8 with LF line ends. Reading reports success through a flag, since an empty result alone
 * could also come from an empty file. The expected bytes are spelled out, so the checks do not
 * depend on the encoder under test.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/TextFiles.h"
#include "foundation/tests/TempFolderTest.h"

namespace fs = std::filesystem;

class TextFiles : public TempFolderTest {};

TEST_F(TextFiles, ReadsUtf8AndFallsBackToWindows1252) {
  // The literal is split before the e because a hex escape would otherwise take it in as another
  // digit.
  const QString utf8 = Write("utf8.txt", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\n\xE2\x82\xAC 5\r\n");
  const QString old = Write("old.txt", "Gr\xFC\xDF" "e\r\n\x80 5 \x93q\x94 \x81\x9F\r\n");
  bool ok = false;
  EXPECT_EQ(ReadTextFile(utf8, &ok), QString::fromUtf8("Gr\u00fc\u00dfe\n\u20ac 5\n"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(ReadTextLines(old, &ok),
            QStringList({QString::fromUtf8("Gr\u00fc\u00dfe"),
                         QString::fromUtf8("\u20ac 5 \u201cq\u201d \u0081\u0178")}));
  EXPECT_TRUE(ok);
}

TEST_F(TextFiles, Windows1252MapsEveryByte) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  // Bytes such as 0x80 on their own break UTF-8, so the fallback applies to the whole block. It
  // must yield one character per byte, the zero byte included.
  const QString text = DecodeText(all);  // not valid UTF-8
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text[0x41], u'A');
  EXPECT_EQ(text[0x80], QChar(0x20AC));
  EXPECT_EQ(text[0x8A], QChar(0x0160));
  EXPECT_EQ(text[0x99], QChar(0x2122));
  // 0x9D has no character in Windows-1252 and keeps its own code.
  EXPECT_EQ(text[0x9D], QChar(0x009D));
  EXPECT_EQ(text[0xA0], QChar(0x00A0));
  EXPECT_EQ(text[0xFF], QChar(0x00FF));
  EXPECT_EQ(DecodeText("\xC0\x80"), QString::fromUtf8("\u00c0\u20ac"));  // overlong UTF-8 is not UTF-8
}

TEST_F(TextFiles, WritesUtf8WithLfAndReplacesTheFileWhole) {
  const QString name = QString::fromStdString(dir.file("out.txt"));
  ASSERT_TRUE(WriteTextFile(name, QString::fromUtf8("a\r\nb\u20ac\nc\rd")));
  // CRLF becomes LF, while a lone CR is left as it is.
  EXPECT_EQ(Read(Path("out.txt")), QByteArray("a\nb\xE2\x82\xAC\nc\rd"));
  ASSERT_TRUE(WriteTextLines(name, {"x", "", "y"}, true));
  // The last argument adds a line end after the final line.
  EXPECT_EQ(Read(Path("out.txt")), QByteArray("x\n\ny\n"));
  EXPECT_EQ(std::filesystem::status(dir.file("out.txt")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadTextLines(name), QStringList({"x", "", "y"}));
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()), 1);
}

TEST_F(TextFiles, MissingFilesAndFolders) {
  bool ok = true;
  EXPECT_EQ(ReadTextFile(QString::fromStdString(dir.file("none.txt")), &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_TRUE(ReadTextLines(QString::fromStdString(dir.file("none.txt")), &ok).isEmpty());
  EXPECT_FALSE(ok);
  EXPECT_FALSE(WriteTextFile(QString::fromStdString(dir.file("no/such/folder.txt")), "x"));
}
