/*
 * Checks how file names are taken apart, matched against extension lists, stripped of forbidden
 * characters and made unique. The plain tests work on text alone, so their paths need not exist.
 * The fixture tests put real files in a temporary folder, because a unique name depends on what is
 * on the disk. There each Write takes a name and the next call has to step past it, so the
 * statements cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/FileNames.h"
#include "foundation/tests/MessageRecorder.h"
#include "foundation/tests/TempFolderTest.h"

namespace {

using FileNamesTest = TempFolderTest;

}  // namespace

TEST(FileNameParts, FolderNameAndExtension) {
  EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(ExtractFileName("C:\\d\\a.txt"), "a.txt");
  EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
  EXPECT_EQ(ExtractFilePath("c.txt"), "");
  // A dot counts only after the last slash. In /a.b/c it belongs to the folder, so the extension
  // is empty and ChangeFileExt appends .txt instead of cutting the path at .b.
  EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
  EXPECT_EQ(ExtractFileExt("/a/c.tar.gz"), ".gz");
  EXPECT_EQ(ExtractFileNameNoExt("/a/c.tar.gz"), "c.tar");
  EXPECT_EQ(ChangeFileExt("/a.b/c", ".txt"), "/a.b/c.txt");
}

TEST(FileNameParts, ExtensionTests) {
  struct Case {
    // In a list, *.NOTHING stands for names without an extension, and a bare trailing dot counts
    // as none. *.* takes such names too. Case is ignored, but the whole extension must match: .htm
    // does not pass for *.html.
    const char *name, *list;
    bool in;
  } cases[] = {{"readme", "*.NOTHING;", true},      {"readme.", "*.NOTHING;", true},
               {"a.htm", "*.html", false},          {"a.HTML", "*.htm,*.html", true},
               {"a.txt", "*.*", true},              {"noext", "*.*;", true},
               {"a.tml", "*.HTML;", false},         {"/x.y/a.Jpg", "*.GIF;*.JPG;", true}};
  for (const auto& c : cases) EXPECT_EQ(FileExtInList(c.name, c.list), c.in) << c.name << " in " << c.list;
  EXPECT_TRUE(IsFileExt("style.CSS", "*.css"));
  EXPECT_TRUE(IsFileExt("style.css", ".css"));
  EXPECT_FALSE(IsFileExt("style.css", ".cs"));
  EXPECT_TRUE(IsHtmlFileName("page.HTM", false));
  EXPECT_FALSE(IsHtmlFileName("page.mht", false));
  EXPECT_TRUE(IsHtmlFileName("page.mht", true));
}

TEST(FileNameParts, ValidNamesAndTheMessage) {
  // The flag decides whether an apostrophe is dropped as well, and the last argument limits the
  // length, with 0 for no limit.
  EXPECT_EQ(MakeValidFileName("a\\b/c:d*e?f\"g<h>i|j's", false, 0), "abcdefghij's");
  EXPECT_EQ(MakeValidFileName("it's:here", true, 0), "itshere");
  EXPECT_EQ(MakeValidFileName("abcdef", false, 3), "abc");
  EXPECT_TRUE(IsDotFolder(".."));
  EXPECT_FALSE(IsDotFolder("..."));

  MessageRecorder messages;
  EXPECT_FALSE(HasInvalidFileNameChars("fine name.txt", true));
  EXPECT_TRUE(HasInvalidFileNameChars("a?b", false));
  // The flag was false for the bad name and the good name gave no cause, so nothing has been shown
  // yet.
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_TRUE(HasInvalidFileNameChars("a|b", true));
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts[0], "A filename cannot contain any of the following characters:\n\\ / : * ? \" < > |");
}

TEST_F(FileNamesTest, UniqueNamesCountOnFromFreeOrNumberedNames) {
  const QString a = Path("a.txt");
  EXPECT_EQ(MakeUniqueFileName(a, "_", 0), a);
  Write("a.txt");
  EXPECT_EQ(MakeUniqueFileName(a, "_", 0), Path("a_2.txt"));
  Write("a_2.txt");
  EXPECT_EQ(MakeUniqueFileName(a, "_", 0), Path("a_3.txt"));
  EXPECT_EQ(MakeUniqueFileName(Path("b.txt"), "_", 3), Path("b_001.txt"));  // always numbered with digits
  Write("b_001.txt");
  EXPECT_EQ(MakeUniqueFileName(Path("b.txt"), "_", 3), Path("b_002.txt"));

  Write("report (9).txt");
  // An opening bracket as separator brings its closing partner, and the number is counted as a
  // value, not as a digit: 9 becomes 10.
  EXPECT_EQ(MakeUniqueFileName(Path("report (9).txt"), "(", 0), Path("report (10).txt"));
  Write("log_7.txt");
  EXPECT_EQ(MakeUniqueFileName(Path("log_7.txt"), "_", 0), Path("log_8.txt"));
  Write("notes_final.txt");
  EXPECT_EQ(MakeUniqueFileName(Path("notes_final.txt"), "_", 0), Path("notes_final_2.txt"));
  Write("pic [3].png");
  EXPECT_EQ(MakeUniqueFileName(Path("pic [3].png"), "[", 0), Path("pic [4].png"));
  Write("plain");
  EXPECT_EQ(MakeUniqueFileName(Path("plain"), "(", 0), Path("plain (2)"));
  // A number in the folder's name is not the name's number.
  QDir(QString::fromStdString(dir.path().string())).mkdir("v_5");
  Write("v_5/doc.txt");
  EXPECT_EQ(MakeUniqueFileName(Path("v_5/doc.txt"), "_", 0), Path("v_5/doc_2.txt"));
}

TEST_F(FileNamesTest, UniqueFolderAndDatedNames) {
  const QString folder = Path("box");
  EXPECT_EQ(MakeUniqueFolderName(folder, "("), folder);
  QDir().mkdir(folder);
  // The trailing slash has to go before the number is added, or the result would name something
  // inside box.
  EXPECT_EQ(MakeUniqueFolderName(folder + "/", "("), Path("box (2)"));
  EXPECT_EQ(MakeUniqueFolderName(folder, "-"), Path("box-2"));

  const TDateTime when = EncodeDateTime(QDate(2026, 12, 15), QTime(9, 5, 7));
  const QString dated = MakeDatedFileName(Path("my:report.csv"), "_", when);
  // The colon in the name is removed, while the time is written with hyphens: 9:05:07 becomes
  // 09-05-07.
  EXPECT_EQ(dated, Path("myreport_2026-12-15_09-05-07.csv"));
  Write("myreport_2026-12-15_09-05-07.csv");
  EXPECT_EQ(MakeDatedFileName(Path("my:report.csv"), "_", when), Path("myreport_2026-12-15_09-05-07_2.csv"));
}
