/*
 * Runs programs, opens documents and addresses, deletes files and registers a file type, each time
 * checking both the result and the side effect. Opening goes through a replaceable opener hook;
 * UrlCatcher installs one and receives the addresses itself, so nothing reaches the real desktop.
 * Many routines come in pairs: one reports failure by its return value, the other by an exception
 * or a message. The file tests work in a temporary folder, apart from the trash and the registry
 * store.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStandardPaths>
#include <QUrl>

#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/RegistryRoutines.h"
#include "foundation/ShellRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "foundation/tests/TempFolderTest.h"

// Takes the place of the desktop's handlers for the schemes ShellVerb may
// open, and notes every address handed to it.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  UrlCatcher() {
    SetDesktopOpenerHook([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    // ftp and javascript are caught too, although they must be refused: a call that slipped
    // through would then be counted instead of starting a real handler.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
      QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  // Undoes both steps, so that no later test calls into an object that is gone and the next one
  // starts without an opener.
  ~UrlCatcher() override {
    SetDesktopOpenerHook({});
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
      QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> opened;

public slots:
  // Found by its name as text, so a rename has to be repeated in setUrlHandler. This is also why
  // the class needs Q_OBJECT and the .moc include at the end.
  void Open(const QUrl& url) { opened.append(url); }
};

namespace {

using ShellTest = TempFolderTest;

}  // namespace

// In the second call the extra "sh" becomes $0 of the script, so the strange text arrives as $1.
TEST(RunAndWait, ArgumentsArePassedAsTheyAreAndTheExitCodeReturned) {
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "exit 3"}), 3);
  // An argument holding blanks, quotes and shell characters arrives whole.
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "test \"$1\" = 'a b;$(x) \"q\"'", "sh", "a b;$(x) \"q\""}), 0);
  EXPECT_EQ(RunAndWait("/no/such/program", {}), -1);
  // The shell kills itself. A process ended by a signal has no exit code and gives -1, just like a
  // program that cannot be started.
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "kill -9 $$"}), -1);
}

TEST_F(ShellTest, OpensOnlyAddressesFoldersAndDocuments) {
  UrlCatcher catcher;
  const QString doc = Write("letter.txt");
  // The execute right is what gets this file refused; the launcher below has none and is refused
  // for its type.
  const QString program = Write("tool.sh", {}, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString launcher = Write("app.desktop");

  EXPECT_TRUE(ShellOpenFile(nullptr, doc, "--ignored"));
  // With an empty file name the address is taken from the parameters.
  EXPECT_TRUE(ShellOpenFile(nullptr, "", "https://example.invalid/page?a=1"));
  EXPECT_TRUE(ShellOpenFile(nullptr, "mailto:list@example.invalid", ""));
  EXPECT_TRUE(TryShellVerb(nullptr, Path(), "", svExplore));
  ASSERT_EQ(catcher.opened.size(), 4);
  EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(doc));
  EXPECT_EQ(catcher.opened[1].scheme(), "https");
  EXPECT_EQ(catcher.opened[3], QUrl::fromLocalFile(Path()));

  // The program is tried again as a file: address, so that spelling cannot bypass the check made
  // on plain paths.
  for (const QString& refused : {program, launcher, Path("missing.txt"), QString("ftp://example.invalid/x"),
                                 QString("javascript:alert(1)"), QUrl::fromLocalFile(program).toString(), QString()})
    EXPECT_FALSE(ShellOpenFile(nullptr, refused, "")) << refused.toStdString();
  // Exploring is for folders only; the same document opened normally above.
  EXPECT_FALSE(TryShellVerb(nullptr, doc, "", svExplore));
  EXPECT_EQ(catcher.opened.size(), 4);
  EXPECT_THROW(ShellVerb(nullptr, program, "", svOpen), EError);

  MessageRecorder messages;
  ShellOpen(nullptr, "ftp://example.invalid/");
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts[0], "Error encountered launching your web browser");
}

TEST_F(ShellTest, WithoutADesktopOpenerNothingIsOpened) {
  const QString doc = Write("letter.txt");
  // Relies on no hook being left over from another test, which is why each user of the hook clears
  // it.
  EXPECT_FALSE(ShellOpenFile(nullptr, doc, ""));
  EXPECT_FALSE(ShellOpenFile(nullptr, "https://example.invalid/", ""));
  bool opened = false;
  // The assignment yields true, so the lambda notes the call and reports success in one step. It
  // refers to a local variable and must be removed before the test returns.
  SetDesktopOpenerHook([&](const QUrl&) { return opened = true; });
  EXPECT_TRUE(ShellOpenFile(nullptr, doc, ""));
  EXPECT_TRUE(opened);
  SetDesktopOpenerHook({});
}

TEST_F(ShellTest, DeletesListsFoldersAndWildcards) {
  Write("a.txt");
  Write("b.txt");
  Write("c.log");
  QDir().mkpath(Path("folder/inner"));
  Write("folder/inner/x.txt");
  // Paths are separated by semicolons, and a folder goes with all its contents.
  EXPECT_TRUE(ShellDeleteFiles(nullptr, Path("a.txt") + ";" + Path("folder"), false, false, true, false));
  EXPECT_FALSE(QFileInfo::exists(Path("a.txt")));
  EXPECT_FALSE(QFileInfo::exists(Path("folder")));
  EXPECT_TRUE(ShellDeleteFiles(nullptr, Path("*.txt"), false, false, true, false));
  EXPECT_FALSE(QFileInfo::exists(Path("b.txt")));
  EXPECT_TRUE(QFileInfo::exists(Path("c.log")));

  {
    MessageRecorder no(TMessageAnswer::No);
    // The second flag brings up a question; the answer No deletes nothing and returns false.
    EXPECT_FALSE(ShellDeleteFiles(nullptr, Path("c.log"), false, true, true, true));
    EXPECT_TRUE(QFileInfo::exists(Path("c.log")));
    EXPECT_EQ(no.texts.size(), 1);
  }
  MessageRecorder errors;
  EXPECT_FALSE(ShellDeleteFiles(nullptr, Path("gone.txt") + ";" + Path("c.log"), false, false, true, true));
  EXPECT_FALSE(QFileInfo::exists(Path("c.log")));  // the rest is still deleted
  ASSERT_EQ(errors.texts.size(), 1);
  EXPECT_TRUE(errors.texts[0].contains("gone.txt"));
}

TEST_F(ShellTest, FoldersGoToTheTrashOrForGood) {
  QDir().mkpath(Path("bin/sub"));
  Write("bin/sub/f.txt");
  QDir().mkpath(Path("keep"));
  const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
  // The trailing slash must not matter: the trash entry is still called "bin".
  EXPECT_TRUE(ShellDeleteFolder(nullptr, Path("bin") + "/", true, false, true, false));
  EXPECT_FALSE(QFileInfo::exists(Path("bin")));
  EXPECT_TRUE(QDir(trash).entryList(QDir::Dirs | QDir::NoDotAndDotDot).contains("bin"));
  EXPECT_TRUE(DeleteFolder(nullptr, Path("keep"), false));
  EXPECT_FALSE(QFileInfo::exists(Path("keep")));
  EXPECT_FALSE(DeleteFolder(nullptr, Path("keep"), false));
}

TEST_F(ShellTest, FileAssociationIsRecordedForTheUser) {
  const QString icon = Write("list.ico");
  ASSERT_TRUE(RegisterFileAssociation(".qvtl", "Quorvant.List", "Quorvant list", icon));
  const QString classes = "SOFTWARE\\Classes\\";
  // An empty value name addresses the default value of a key.
  EXPECT_EQ(ReadRegKeyString(classes + ".qvtl", ""), "Quorvant.List");
  EXPECT_EQ(ReadRegKeyString(classes + "Quorvant.List", ""), "Quorvant list");
  // The quotes around %1 keep a path with blanks together as one argument.
  EXPECT_EQ(ReadRegKeyString(classes + "Quorvant.List\\Shell\\Open\\Command", ""),
            "\"" + GetAppExeName() + "\" \"%1\"");
  EXPECT_EQ(ReadRegKeyString(classes + "Quorvant.List\\DefaultIcon", ""), icon + ",0");
  ASSERT_TRUE(RegisterFileAssociation(".qvtl", "Quorvant.List", "Quorvant list", Path("missing.ico")));
  // When the icon file does not exist, the program's own icon replaces the one recorded before.
  EXPECT_EQ(ReadRegKeyString(classes + "Quorvant.List\\DefaultIcon", ""), GetAppExeName() + ",0");
  EXPECT_FALSE(RegisterFileAssociation("", "Quorvant.List", "", ""));
}

#include "ShellRoutinesTest.moc"
