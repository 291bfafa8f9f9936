/*
 * Checks how folders are found, created, compared, listed and removed, with real folders below a
 * temporary one. Two settings that apply to the whole process are redirected: the data folder
 * through an override, and the system temporary folder through TMPDIR. Both must be put back, or
 * later tests would use a folder that is gone. Questions and errors go to a MessageRecorder, whose
 * count of texts shows whether a call asked or stayed silent. The listing tests sort their results
 * where several names are expected, because the order on the disk is not fixed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "foundation/FolderRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "testsupport/FixedClock.h"
#include "foundation/tests/TempFolderTest.h"

namespace {

using FolderTest = TempFolderTest;

// Points the system temporary folder (TMPDIR) elsewhere for one test.
class ScopedTmpDir {
public:
  // The old value is saved before the new one is set, and the destructor writes it back even when
  // an ASSERT leaves the test early.
  explicit ScopedTmpDir(const QString& path) : fOld(qgetenv("TMPDIR")) { qputenv("TMPDIR", path.toUtf8()); }
  ~ScopedTmpDir() { qputenv("TMPDIR", fOld); }

private:
  QByteArray fOld;
};

// lstat reports on a link itself and not on its target, which the link test below needs. The
// structure starts zeroed, so a missing path gives mode 0.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  lstat(QFile::encodeName(path).constData(), &st);
  return st.st_mode;
}

}  // namespace

TEST_F(FolderTest, UserDataFolderIsTheXdgDataFolderOfTheProduct) {
  SetSpecialFolderOverride(TSpecialFolder::LocalAppData, Path("data"));
  const QString folder = GetUserDataFolder("Quorvant", false);
  // With false the path is only worked out; the next check proves that asking for it makes
  // nothing.
  EXPECT_EQ(folder, Path("data") + "/Vantrel/Quorvant/");
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_EQ(GetUserDataFolder("Quorvant", true), folder);
  EXPECT_TRUE(QFileInfo(folder).isDir());
  // A folder that cannot be made gives the temporary folder.
  Write("blocker");
  // blocker is a plain file, so no folder can be created beneath it and the call must fall back.
  SetSpecialFolderOverride(TSpecialFolder::LocalAppData, Path("blocker"));
  EXPECT_EQ(GetUserDataFolder("Quorvant", true), GetTempFolder());
  // The override would outlive this test, so it is emptied at the end.
  SetSpecialFolderOverride(TSpecialFolder::LocalAppData, QString());
  EXPECT_TRUE(GetUserDataFolder("Quorvant", false).endsWith("/Vantrel/Quorvant/"));
}

TEST_F(FolderTest, TempFolderIsPrivateToTheUser) {
  ScopedTmpDir tmp(Path());
  const QString temp = GetTempFolder();
  EXPECT_EQ(temp, Path() + QStringLiteral("/quorvant-%1/").arg(geteuid()));
  EXPECT_EQ(ModeOf(temp) & 0777, 0700u);

  // Too open: closed again.
  chmod(QFile::encodeName(temp).constData(), 0777);
  EXPECT_EQ(GetTempFolder(), temp);
  EXPECT_EQ(ModeOf(temp) & 0777, 0700u);
}

TEST_F(FolderTest, TempFolderNeverUsesALinkOrFileAtItsName) {
  ScopedTmpDir tmp(Path());
  MakeDir("elsewhere");
  const QString fixed = Path() + QStringLiteral("/quorvant-%1").arg(geteuid());
  // The link leads to a real folder, so a check that follows links would accept it. The call must
  // notice the link and choose another folder, whose name starts with the fixed one and a hyphen.
  ASSERT_TRUE(QFile::link(Path("elsewhere"), fixed));
  const QString temp = GetTempFolder();
  EXPECT_NE(ExcludeTrailingSlash(temp), fixed);
  EXPECT_TRUE(temp.startsWith(fixed + "-")) << temp.toStdString();
  EXPECT_EQ(ModeOf(temp) & 0777, 0700u);
  EXPECT_TRUE(S_ISDIR(ModeOf(temp)));
  EXPECT_EQ(GetTempFolder(), temp);  // the same one for the rest of the run
}

TEST_F(FolderTest, DatedTempFolderIsStampedWithoutSeparators) {
  ScopedTmpDir tmp(Path());
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(14, 7, 9)));
  const QString folder = MakeDatedTempFolder("Export", false);
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_TRUE(folder.endsWith('/'));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  const QString name = GetLastFolderName(folder);
  EXPECT_TRUE(name.startsWith("Export")) << name.toStdString();
  EXPECT_FALSE(name.contains(':') || name.contains('\\'));
  // The clock stands at 14:07:09. Minutes and seconds are looked for with their leading zeros,
  // while the exact layout of the stamp is left open.
  EXPECT_TRUE(name.contains("07") && name.contains("09")) << name.toStdString();
}

TEST_F(FolderTest, CreateFolderAsksAndTells) {
  // The top of a drive or of the file system is refused, even though / exists.
  EXPECT_FALSE(CreateFolder("C:\\", false, false));
  EXPECT_FALSE(CreateFolder("/", false, false));
  const QString nested = Path("a/b/c");
  {
    // The scope ends this recorder before the next one answers OK to the same question.
    MessageRecorder cancel(TMessageAnswer::Cancel);
    EXPECT_FALSE(CreateFolder(nested, true, true));
    ASSERT_EQ(cancel.texts.size(), 1);
    EXPECT_EQ(cancel.texts[0], "The folder, " + nested + ", does not exist.  Would you like to create it?");
    EXPECT_FALSE(QFileInfo::exists(nested));
  }
  {
    MessageRecorder ok(TMessageAnswer::OK);
    // One OK creates all three levels, a, b and c, with a single question for the full path.
    EXPECT_TRUE(CreateFolder(nested, true, true));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_TRUE(CreateFolder(nested, true, true));  // exists: no question
    EXPECT_EQ(ok.texts.size(), 1);
  }
  Write("file");
  MessageRecorder errors;
  // The parent is a file, so creation fails. The second argument is false, so there is no question
  // and the only message is the warning.
  EXPECT_FALSE(CreateFolder(Path("file/sub"), false, true));
  ASSERT_EQ(errors.texts.size(), 1);
  EXPECT_EQ(errors.kinds[0], TMessageKind::Warning);
  EXPECT_EQ(errors.texts[0], "An error was encountered whilst trying to create the folder, " + Path("file/sub") + ".");
  EXPECT_FALSE(EnsureFolder(Path("file/sub"), false));
  EXPECT_TRUE(EnsureFolder(Path("x/y"), false));
}

TEST(FolderNames, SlashesParentsAndComparison) {
  // Outer spaces are trimmed first. An empty path stays empty, as a slash added to it would mean
  // the root.
  EXPECT_EQ(AddTrailingBackslash(" /x "), "/x/");
  EXPECT_EQ(AddTrailingBackslash(""), "");
  EXPECT_EQ(AddTrailingBackslash("c:\\d\\"), "c:\\d\\");
  EXPECT_EQ(IncludeTrailingSlash("/x/"), "/x/");
  EXPECT_EQ(ExcludeTrailingSlash("/x/y/ "), "/x/y");
  EXPECT_EQ(ExcludeTrailingSlash("/x/y"), "/x/y");
  EXPECT_EQ(GetParentFolder("/a/b/c/"), "/a/b/");
  EXPECT_EQ(GetParentFolder("/a/b/c"), "/a/b/");
  EXPECT_EQ(GetLastFolderName("/a/b/c/"), "c");
  EXPECT_EQ(GetLastFolderName("d:\\x\\y"), "y");
  EXPECT_TRUE(SameFolder("/a/b", "/a/b/"));
  // Both sides reduce to /a/b by their text; the folders need not exist.
  EXPECT_TRUE(SameFolder("/a/./b/", "/a/c/../b"));
  EXPECT_FALSE(SameFolder("/a/B", "/a/b"));  // Linux folders differ by case
}

TEST_F(FolderTest, RemoveAndListSubfolders) {
  EXPECT_TRUE(SafeRemoveDir(""));
  MakeDir("full/inner");
  MakeDir("old");
  MakeDir("empty");
  // Only empty folders are removed: full holds inner and must stay.
  EXPECT_FALSE(SafeRemoveDir(Path("full")));
  EXPECT_TRUE(SafeRemoveDir(Path("empty")));
  EXPECT_FALSE(SafeDirectoryExists(Path("empty")));
  Write("file.txt");
  EXPECT_TRUE(SafeFileExists(Path("file.txt")));
  EXPECT_FALSE(SafeFileExists(Path("full")));

  const struct timeval times[2] = {{978307200, 0}, {978307200, 0}};  // 1 January 2001
  // Setting the time back to 2001 makes old the only folder before the 2010 limit used below; full
  // was just created. A limit of 0, as in the first listing, lets both through.
  ASSERT_EQ(utimes(QFile::encodeName(Path("old")).constData(), times), 0);
  QStringList list{"stale"};
  ASSERT_TRUE(GetSubFolderList(list, Path(), false, 0, false));
  list.sort();
  EXPECT_EQ(list, QStringList({"full", "old"}));
  ASSERT_TRUE(GetSubFolderList(list, Path(), true, EncodeDateTime(QDate(2010, 1, 1)), false));
  EXPECT_EQ(list, QStringList({Path("old")}));

  MessageRecorder messages;
  EXPECT_FALSE(GetSubFolderList(list, Path("missing"), false, 0, true));
  // A failed listing empties the list, so results of the earlier call cannot be mistaken for new
  // ones.
  EXPECT_TRUE(list.isEmpty());
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts[0], "Unable to change to the folder, " + Path("missing") + ".");
}

TEST_F(FolderTest, FileListFilters) {
  Write("a.txt");
  Write("b.HTM");
  Write(".hidden.txt");
  Write("noext");
  MakeDir("sub.txt/deeper");
  Write("sub.txt/c.txt");
  Write("sub.txt/d.doc");
  Write("sub.txt/deeper/e.txt");
  // A named pipe is neither a regular file nor a folder. It stands for the entries that are listed
  // only when system files are asked for.
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.txt")).constData(), 0600), 0);

  // The root folder and silent errors are fixed here, and the names are sorted, so each case below
  // shows only the filters it varies.
  const auto list = [&](bool hidden, bool system, const QString& exts, bool full, bool noExt, const QString& mask,
                        bool folders, bool recursive) {
    QStringList out;
    EXPECT_TRUE(GetFileList(out, Path(), hidden, system, exts, full, noExt, false, mask, folders, recursive));
    out.sort();
    return out;
  };
  EXPECT_EQ(list(false, false, "*.*", false, false, "", false, false), QStringList({"a.txt", "b.HTM", "noext"}));
  EXPECT_EQ(list(true, true, "*.*", false, false, "*.txt", false, false),
            QStringList({".hidden.txt", "a.txt", "pipe.txt"}));
  // The extension is cut from the names after filtering: b.HTM matches without regard to case and
  // appears as b. noext comes in through *.NOTHING.
  EXPECT_EQ(list(false, false, "*.HTM;*.NOTHING", false, true, "", false, false), QStringList({"b", "noext"}));
  // With folders included, sub.txt is held to the same extension list as the files. The paths are
  // full because of the third flag.
  EXPECT_EQ(list(false, false, "*.txt", true, false, "", true, false), QStringList({Path("a.txt"), Path("sub.txt")}));
  // Recursion enters folders that match the mask; "deeper" does not match "*.txt".
  EXPECT_EQ(list(false, false, "*.txt", false, false, "*.txt", false, true), QStringList({"a.txt", "c.txt"}));
  // With an empty mask each folder is entered, so e.txt two levels down appears. The hidden file
  // and the pipe stay out.
  EXPECT_EQ(list(false, false, "*.*", false, false, "", false, true),
            QStringList({"a.txt", "b.HTM", "c.txt", "d.doc", "e.txt", "noext"}));

  MessageRecorder messages;
  QStringList out{"x"};
  EXPECT_FALSE(GetFileList(out, Path("nowhere"), false, false, "*.*", false, false, true));
  EXPECT_TRUE(out.isEmpty());
  EXPECT_EQ(messages.texts.size(), 1);
}
