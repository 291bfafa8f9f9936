/*
 * Runs ProcessWatchedFolderFiles on real files in a temporary directory and checks where each file
 * ends up. The run moves a matching file to Done, hands its new path to the callback, and moves it
 * on to Failed when the callback returns false. The fixture replaces the progress window with a
 * recorder that can cancel, and message boxes with listed answers. The tests then compare the
 * folder contents, the paths given to the callback and the recorded texts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "dialogs/WatchedFolders.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/Exceptions.h"
#include "memberdb/MainWindowServices.h"

namespace qvt::test {
namespace {

// A watched folder in a temporary directory, the progress window recorded
// and cancelled when told, message boxes answered from a list.
class WatchedFoldersTest : public ::testing::Test {
protected:
  // A failed ASSERT in here keeps the test body from running, so the tests can rely on the folder
  // being there.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/watched";
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    // The hook is global and captures this fixture, so TearDown has to clear it before the fixture
    // is destroyed.
    MainWindowServices().ShowProgress = [this](const QString& Caption, const QString& Text, int Position, int Max,
                                               bool, bool) {
      progress << QString("%1 | %2 | %3/%4").arg(Caption, Text).arg(Position).arg(Max);
      // False means cancel. The entry is appended first, so size is at least 1 and the default of
      // -1 never cancels, while 2 cancels at the second report.
      return progress.size() != cancelAt;
    };
  }
  void TearDown() override { MainWindowServices().ShowProgress = {}; }
  // A failed ASSERT in this helper returns from the helper only; the calling test goes on.
  void Put(const QString& Name, const QByteArray& Content = "content") {
    QFile f(folder + "/" + Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Content), Content.size());
    f.close();
  }
  QByteArray Content(const QString& Name) const {
    QFile f(folder + "/" + Name);
    // The marker text tells a missing file from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
  QStringList In(const QString& Sub = QString()) const {
    // Hidden files are included, so a hidden file that was wrongly moved would be noticed. Folders
    // are left out, so Done, Failed and sub do not appear in the lists.
    return QDir(Sub.isEmpty() ? folder : folder + "/" + Sub).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  QTemporaryDir dir;
  QString folder;
  QStringList progress;
  int cancelAt = -1;
  MessageAnswers answers;
};

TEST_F(WatchedFoldersTest, EachFileOfTheModeMovesToDoneAndAFailedOneOnToFailed) {
  // The mix covers an upper-case extension, a file of the other mode, one of neither mode and a
  // hidden file. The file in sub shows that subfolders are not searched.
  for (const char* name : {"News [Sales].txt", "Agenda [Board].HTML", "Broken.qvt", "members.csv", "notes.pdf",
                           ".hidden.txt"})
    Put(name);
  Put("sub/Deep [Sales].txt");
  QStringList given;
  ProcessWatchedFolderFiles(folder, true, [&](const QString& File, const QString&) {
    // The last two path parts are kept to prove that the file is already in Done when the callback
    // runs.
    given << File.section('/', -2);
    EXPECT_TRUE(QFile::exists(File));
    return !File.endsWith("Broken.qvt");
  });
  // Sorted because the order of processing is not part of what is checked.
  given.sort();
  EXPECT_EQ(given, (QStringList{"Done/Agenda [Board].HTML", "Done/Broken.qvt", "Done/News [Sales].txt"}));
  EXPECT_EQ(In("Done"), (QStringList{"Agenda [Board].HTML", "News [Sales].txt"}));
  EXPECT_EQ(In("Failed"), QStringList{"Broken.qvt"});
  EXPECT_EQ(In(), (QStringList{".hidden.txt", "members.csv", "notes.pdf"}));
  EXPECT_EQ(In("sub"), QStringList{"Deep [Sales].txt"});
  ASSERT_EQ(progress.size(), 3);
  EXPECT_TRUE(progress[0].startsWith("Automatically Sending Files | Generating message from file: ")) << progress[0].toStdString();
  // The position counts files from 0, and the maximum is the number of matching files, not of all
  // files in the folder.
  EXPECT_TRUE(progress[0].endsWith(" | 0/3"));
  EXPECT_TRUE(answers.texts.isEmpty());

  // The import mode takes the member files and scripts, not the messages.
  Put("run.xscript");
  given.clear();
  progress.clear();
  ProcessWatchedFolderFiles(folder, false, [&](const QString& File, const QString&) {
    given << File.section('/', -1);
    return true;
  });
  given.sort();
  EXPECT_EQ(given, (QStringList{"members.csv", "run.xscript"}));
  EXPECT_TRUE(progress[0].startsWith("Automatically Importing Files | Importing from file: "));
  EXPECT_EQ(In(), (QStringList{".hidden.txt", "notes.pdf"}));
}

TEST_F(WatchedFoldersTest, ACancelOrANoAfterAnErrorEndsTheRunAndLeavesTheRestForTheNextCheck) {
  for (const char* name : {"a [G].txt", "b [G].txt", "c [G].txt"}) Put(name);
  // The first report returns true and one file is processed; the second returns false before its
  // file is moved. That leaves one file in Done and two in the folder.
  cancelAt = 2;
  int calls = 0;
  ProcessWatchedFolderFiles(folder, true, [&](const QString&, const QString&) { return ++calls > 0; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(In("Done").size(), 1);
  EXPECT_EQ(In().size(), 2);

  // An error asks; No ends the run with the file in Done, Yes goes on.
  cancelAt = -1;
  answers.answers = {TMessageAnswer::No};
  // The return type is spelled out because a lambda that only throws would otherwise be deduced as
  // void. A thrown error leaves the file in Done, not in Failed, so the count there goes from 1 to
  // 2.
  ProcessWatchedFolderFiles(folder, true, [&](const QString&, const QString&) -> bool { throw EError("disk full"); });
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].startsWith("An error was encountered processing the file, " + folder + "/"));
  EXPECT_TRUE(answers.texts[0].endsWith(". Do you want to continue processing?"));
  EXPECT_EQ(In("Done").size(), 2);
  EXPECT_EQ(In().size(), 1);
  answers.answers = {TMessageAnswer::Yes};
  ProcessWatchedFolderFiles(folder, true, [&](const QString&, const QString&) -> bool { throw EError("disk full"); });
  EXPECT_EQ(In("Done").size(), 3);
  EXPECT_TRUE(In().isEmpty());
}

TEST_F(WatchedFoldersTest, AFileOfANameAlreadyInDoneOrFailedGetsANumberAndReplacesNothing) {
  ASSERT_TRUE(QDir().mkpath(folder + "/Done"));
  ASSERT_TRUE(QDir().mkpath(folder + "/Failed"));
  // With the plain name and (2) both taken, the next free number is 3. Broken.qvt is taken in both
  // folders, so its new file is numbered in Done and must be numbered in Failed too.
  Put("Done/News [Sales].txt", "first news");
  Put("Done/News [Sales] (2).txt", "second news");
  Put("Done/Broken.qvt", "first broken, worked the second time");
  Put("Failed/Broken.qvt", "first broken");
  // A dangling link holds a name as firmly as a file.
  ASSERT_TRUE(QFile::link(folder + "/nowhere", folder + "/Done/Gone [G].txt"));
  Put("News [Sales].txt", "third news");
  Put("Broken.qvt", "second broken");
  Put("Gone [G].txt", "gone");
  QStringList given;
  // File carries the numbered path while Name keeps the name the file arrived with, so the
  // callback can still judge it by its original name.
  ProcessWatchedFolderFiles(folder, true, [&](const QString& File, const QString& Name) {
    given << File.section('/', -1) + " as " + Name;
    return !Name.startsWith("Broken");
  });
  given.sort();
  EXPECT_EQ(given, (QStringList{"Broken (2).qvt as Broken.qvt", "Gone [G] (2).txt as Gone [G].txt",
                                "News [Sales] (3).txt as News [Sales].txt"}));
  EXPECT_EQ(Content("Done/News [Sales].txt"), "first news");
  EXPECT_EQ(Content("Done/News [Sales] (2).txt"), "second news");
  EXPECT_EQ(Content("Done/News [Sales] (3).txt"), "third news");
  EXPECT_EQ(Content("Done/Broken.qvt"), "first broken, worked the second time");
  EXPECT_EQ(Content("Failed/Broken.qvt"), "first broken");
  EXPECT_EQ(Content("Failed/Broken (2).qvt"), "second broken");
  EXPECT_EQ(Content("Done/Gone [G] (2).txt"), "gone");
  // The link must survive as a link, neither replaced nor written through.
  EXPECT_TRUE(QFileInfo(folder + "/Done/Gone [G].txt").isSymLink());
  // Three News files, the old Broken.qvt and the numbered Gone file make five; the dangling link
  // is not listed by this filter.
  EXPECT_EQ(In("Done").size(), 5);
  EXPECT_TRUE(In().isEmpty());
}

TEST_F(WatchedFoldersTest, AnEmptyOrMissingFolderProcessesNothing) {
  int calls = 0;
  const auto count = [&](const QString&, const QString&) { return ++calls > 0; };
  ProcessWatchedFolderFiles("", true, count);
  ProcessWatchedFolderFiles(folder, true, count);  // nothing of the mode in it
  // Done is created only when there is a file to move, and a missing watched folder is not created
  // either.
  EXPECT_FALSE(QDir(folder + "/Done").exists());
  ProcessWatchedFolderFiles(dir.path() + "/missing", true, count);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(progress.isEmpty());
  EXPECT_FALSE(QDir(dir.path() + "/missing").exists());
}

}  // namespace
}  // namespace qvt::test
