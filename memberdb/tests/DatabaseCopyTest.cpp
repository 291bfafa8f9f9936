/*
 * Runs real copies and deletions of small databases in a test home and checks the resulting
 * folders from outside. A test usually has MakeDatabase write and close a source, calls the copy
 * or delete function on the folder paths, then compares file listings or row counts read through a
 * fresh TdmML. Message boxes and progress captions land in the fixture's boxes and captions, so
 * the tests can tell a silent failure from a reported one. Where a copy has to stop halfway, a
 * ShowProgress hook causes it by file position.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/CustomFields.h"
#include "memberdb/DatabaseCopy.h"
#include "memberdb/DatabaseDialogHooks.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/FreshHomeFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using qvt::test::FreshHomeTest;

// Row counts of the tables a copy must carry over.
struct TTableCounts {
  int Members = 0, Groups = 0, CustomFields = 0;
  // Compares member by member, so one EXPECT_EQ covers the three counts together.
  bool operator==(const TTableCounts&) const = default;
};

class DatabaseCopyTest : public FreshHomeTest {
protected:
  // A database in Folder(name) with a member, a group and a custom field; closed again.
  QString MakeDatabase(const QString& name) {
    const QString folder = Folder(name);
    // Local to this function, so the source is no longer held by this TdmML when a test copies or
    // deletes the folder.
    TdmML dm;
    dm.OpenDatabase(folder, true, TdmML::cmCreate, false, "Source list", QString());
    EXPECT_TRUE(dm.DatabaseOpen);
    TLORNEXTable& m = *dm.tblMain;
    m.Append();
    m.FieldByName("Email")->SetAsString("ann@example.com");
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    m.Post();
    EXPECT_GT(CreateGroup(dm, false, "Chess", TGroupProperties{}), 0);
    EXPECT_GT(CreateCustomField(dm, "Rating", 1, "Club rating"), 0);
    dm.SaveDatabase(false);
    return folder;
  }
  TTableCounts CountsOf(const QString& folder) {
    TdmML dm;
    // Opened with cmNever and an empty name, in contrast to MakeDatabase, because counting must
    // look at what a copy left behind and not make a database itself.
    dm.OpenDatabase(folder, true, TdmML::cmNever, false, QString(), QString());
    EXPECT_TRUE(dm.DatabaseOpen) << folder.toStdString();
    // The tables are not touched unless the open succeeded. The zeros returned here could equal
    // another failed count, but the expectation above has already failed the test by then.
    if (!dm.DatabaseOpen) return {};
    return {dm.tblMain->RecordCount(), dm.tblGroups->RecordCount(), dm.tblCustomFieldList->RecordCount()};
  }
  // Lists one level, with subfolders and hidden entries, so a stray folder shows up but a change
  // inside a subfolder does not. The order is by name and case-sensitive, which puts "Photos"
  // before "mine.txt" in the expected lists below.
  static QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }
  // Creates missing parent folders and replaces existing content. A failing ASSERT leaves only
  // this helper, and the calling test runs on.
  static void WriteFile(const QString& path, const QByteArray& data = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
  }
};

TEST_F(DatabaseCopyTest, ACopyInANewFolderOpensWithTheSameMembersGroupsAndCustomFields) {
  const QString source = MakeDatabase("source");
  const TTableCounts before = CountsOf(source);
  EXPECT_GE(before.Members, 2);  // the new database's example member and ours
  EXPECT_GE(before.Groups, 1);
  EXPECT_GE(before.CustomFields, 1);
  // Folder only builds a path, so neither "parent" nor "copy" exists yet and the copy has to
  // create both levels.
  const QString dest = Folder("parent") + "copy/";
  ASSERT_TRUE(CopyDatabase(source, dest, true, true, true, false, false));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
  EXPECT_EQ(CountsOf(dest), before);
  EXPECT_TRUE(captions.contains("Copying Database"));
  int count = 0;
  // The return value is positive for a folder with a database and -1 for one without; the number
  // of files comes back through the second argument.
  EXPECT_GT(CountDatabaseFiles(dest, count), 0);
  int sourceCount = 0;
  CountDatabaseFiles(source, sourceCount);
  EXPECT_EQ(count, sourceCount);
  EXPECT_GE(count, 13);
}

TEST_F(DatabaseCopyTest, WithItsOwnSettingsTheConfigFolderTravelsWithTheDatabase) {
  const QString source = MakeDatabase("own");
  WriteFile(source + "Config/Settings.ini", "[Settings]\nA=1\n");
  WriteFile(source + "Config/Responder/r.txt", "r");
  const QString plain = Folder("plain");
  ASSERT_TRUE(CopyDatabase(source, plain, true, true, true, false, false));
  EXPECT_FALSE(QFileInfo::exists(plain + "Config"));  // shared settings: nothing to carry
  // The source files and the flags are the same in both copies. This switch alone decides whether
  // Config goes along.
  SetDatabaseSettings(source, true);
  const QString dest = Folder("withconfig");
  ASSERT_TRUE(CopyDatabase(source, dest, true, true, true, false, false));
  EXPECT_TRUE(QFileInfo::exists(dest + "Config/Settings.ini"));
  EXPECT_TRUE(QFileInfo::exists(dest + "Config/Responder/r.txt"));
  // The test puts no GroupMessages folder into the source's Config, yet the copy must have one.
  EXPECT_TRUE(QFileInfo(dest + "Config/GroupMessages").isDir());
  // The setting is not tied to a local object, so it is put back by hand before other tests run.
  SetDatabaseSettings(QString(), false);
}

TEST_F(DatabaseCopyTest, CopyingIntoItsOwnFolderOrBelowIsRefusedBeforeAnythingIsWritten) {
  const QString source = MakeDatabase("source");
  const QStringList files = FilesIn(source);
  // Covers the folder itself, one and two levels below it, a path without the closing slash, and
  // "./", which names the same folder although the strings differ.
  for (const QString& dest : {source, source + "inner/", source + "inner/deeper", source + "./"}) {
    boxes.texts.clear();
    EXPECT_FALSE(CopyDatabase(source, dest, true, false, true, false, false)) << dest.toStdString();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("its own folder")) << boxes.texts[0].toStdString();
    // "inner" would appear in this listing too, so it also proves that the destination folder was
    // not created before the refusal.
    EXPECT_EQ(FilesIn(source), files);
  }
}

TEST_F(DatabaseCopyTest, AFolderHoldingADatabaseAsksOnceAndNoLeavesItAlone) {
  const QString source = MakeDatabase("source");
  const QString dest = MakeDatabase("dest");
  TMemIniFile(dest + "qvt_info.ddt").ReadString("Information", "DatabaseName", "");
  // No: nothing copied, nothing removed.
  const QStringList destFiles = FilesIn(dest);
  EXPECT_FALSE(CopyDatabase(source, dest, true, false, true, false, false));
  // The fixture's recorder answers No. Exactly one text means that the question was asked and no
  // error box followed the refusal.
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(FilesIn(dest), destFiles);
  // Yes: one question, every file overwritten.
  MessageRecorder yes(TMessageAnswer::Yes);
  ASSERT_TRUE(CopyDatabase(source, dest, true, false, true, false, false));
  ASSERT_EQ(yes.texts.size(), 1);
  EXPECT_TRUE(yes.texts[0].startsWith("A Quorvant database already exists in the folder, " + dest));
  EXPECT_EQ(CountsOf(dest), CountsOf(source));
}

TEST_F(DatabaseCopyTest, AFailedCopyRemovesOnlyTheFilesItWroteAndReportsTheError) {
  const QString source = MakeDatabase("source");
  const QString dest = Folder("target");
  // A folder where one of the tables must go makes that file's copy fail;
  // the user's own file and that folder were not written by the copy.
  QDir().mkpath(dest + "qvt_stat.dat");
  WriteFile(dest + "notes.txt", "mine");
  // The target folder existed before the copy, so cleaning up may take away the copied files but
  // not the folder.
  EXPECT_FALSE(CopyDatabase(source, dest, true, false, true, true, true));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith("An error was encountered copying your database: Error copying files."))
      << boxes.texts[0].toStdString();
  EXPECT_EQ(FilesIn(dest), QStringList({"notes.txt", "qvt_stat.dat"}));
  EXPECT_TRUE(captions.contains("Backing Up Database"));
  // Into a new folder: the folder goes too.
  boxes.texts.clear();
  const QString fresh = Folder("fresh") + "sub/";
  QDir().mkpath(fresh);
  // Leaves the parent "fresh" in place with "sub" missing, so "sub" is the folder that the copy
  // creates and must remove again.
  QDir().rmdir(fresh);
  // Returning true lets the copy go on. The file removed at position 3 must come later in the copy
  // order, otherwise its loss would not make the copy fail.
  MainWindowServices().ShowProgress = [&](const QString&, const QString&, int position, int, bool, bool) {
    if (position == 3) QFile::remove(source + "qvt_task.dat");  // a source file goes missing mid-copy
    return true;
  };
  // The third flag is false here, unlike in the copy above, and the failure then shows no box.
  EXPECT_FALSE(CopyDatabase(source, fresh, true, false, false, false, false));
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(fresh));
}

TEST_F(DatabaseCopyTest, ACancelledCopyShowsNoErrorAndLeavesNothing) {
  const QString source = MakeDatabase("source");
  const QString dest = Folder("cancelled") + "db/";
  // Positions up to 3 continue and position 4 returns false, so the cancel arrives after the copy
  // has begun.
  MainWindowServices().ShowProgress = [](const QString&, const QString&, int position, int, bool, bool) {
    return position < 4;
  };
  // The third flag is true, so an error would be shown; a cancel still ends with false and no box.
  EXPECT_FALSE(CopyDatabase(source, dest, true, false, true, false, true));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
  EXPECT_FALSE(QFileInfo::exists(Folder("cancelled")));  // nor the folders made for it
}

TEST_F(DatabaseCopyTest, ASettingsFolderCopyKeepsItsSubFoldersAndAsksOnlyOverExistingSettings) {
  const QString source = Folder("settings");
  WriteFile(source + "Settings.ini", "[Settings]\nA=1\n");
  WriteFile(source + "Blocked.txt", "spam.example\n");
  WriteFile(source + "Responder/reply.txt", "hello");
  WriteFile(source + "GroupMessages/welcome.htm", "<p>hi</p>");
  const QString dest = Folder("settingscopy");
  ASSERT_TRUE(CopySettingsFolder(source, dest, true, false, true));
  EXPECT_TRUE(boxes.texts.isEmpty());
  for (const char* file : {"Settings.ini", "Blocked.txt", "Responder/reply.txt", "GroupMessages/welcome.htm"})
    EXPECT_TRUE(QFileInfo::exists(dest + file)) << file;
  // Again: the existing settings are asked about; No keeps them.
  WriteFile(dest + "Settings.ini", "[Settings]\nA=2\n");
  EXPECT_FALSE(CopySettingsFolder(source, dest, true, false, true));
  EXPECT_EQ(boxes.texts.size(), 1);
  // The source holds A=1 and the destination A=2, so reading 2 proves that the file was not
  // overwritten.
  EXPECT_EQ(TMemIniFile(dest + "Settings.ini").ReadString("Settings", "A", ""), "2");
}

TEST_F(DatabaseCopyTest, DeleteDatabaseRemovesOnlyTheDatabasesOwnFiles) {
  const QString folder = MakeDatabase("gone");
  WriteFile(folder + "mine.txt", "keep");
  WriteFile(folder + "qvt_notes.dat", "keep");  // named like a table, but none of the database's
  WriteFile(folder + "Photos/me.jpg", "keep");
  // The lock file stays while a running copy holds a range of it.
  WriteFile(folder + "qvt_lock.lck", "");
  const int held = ::open(QFile::encodeName(folder + "qvt_lock.lck").constData(), O_RDWR);
  ASSERT_GE(held, 0);
  // An F_OFD_SETLK lock belongs to the open file description and not to the process, so it
  // conflicts with locks taken through another descriptor in this same process, as a second
  // program copy's would. The empty braces matter: l_pid must be 0 for this command.
  struct flock range {};
  range.l_type = F_RDLCK;
  range.l_whence = SEEK_SET;
  // Byte 1000 lies past the end of the empty file, which is allowed, since a lock range need not
  // cover existing data.
  range.l_start = 1000;
  range.l_len = 1;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &range), 0);
  // Succeeds even though the lock file has to stay. The descriptor must remain open until this
  // returns, because closing it drops the lock.
  ASSERT_TRUE(DeleteDatabase(folder));
  ::close(held);
  // A copy holds the lock: its lock file and commit journal stay.
  EXPECT_EQ(FilesIn(folder), QStringList({"Photos", "mine.txt", "qvt_journal.jnl", "qvt_lock.lck", "qvt_notes.dat"}));
  EXPECT_TRUE(captions.contains("Deleting Database"));
  // A folder without a database: the error, nothing deleted.
  EXPECT_FALSE(DeleteDatabase(folder));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith("An error was encountered deleting your database: Cannot find database files in"));
  // Starts at 5 to show that the count is reset to 0 when no database is found. The remaining lock
  // file, journal and qvt_notes.dat do not make the folder a database.
  int count = 5;
  EXPECT_EQ(CountDatabaseFiles(folder, count), -1);
  EXPECT_EQ(count, 0);
  // A folder left empty goes with the files, the lock file no copy holds too.
  const QString only = MakeDatabase("only");
  WriteFile(only + "qvt_lock.lck", "");
  ASSERT_TRUE(DeleteDatabase(only));
  EXPECT_FALSE(QFileInfo::exists(only));
}

TEST_F(DatabaseCopyTest, CopyToFolderAsksForTheFolderAndTellsWhereTheCopyWent) {
  const QString source = MakeDatabase("open");
  // Stays open during the copy, unlike the sources in the other tests.
  TdmML dm;
  dm.OpenDatabase(source, true, TdmML::cmNever, false, QString(), QString());
  ASSERT_TRUE(dm.DatabaseOpen);
  const QString dest = Folder("elsewhere");
  QString caption;
  // Takes the place of the folder dialog: it hands the choice back through the Folder reference,
  // and true means that a folder was chosen.
  SetChooseDatabaseFolderHook([&](const QString& Caption, const QString&, bool, QString& Folder) {
    caption = Caption;
    Folder = dest;
    return true;
  });
  MessageRecorder ok;
  CopyDatabaseToFolder(dm, true);
  // The hook refers to caption and dest by reference, so it must be gone before these locals are.
  SetChooseDatabaseFolderHook({});
  EXPECT_EQ(caption, "Copy Database");
  ASSERT_EQ(ok.texts.size(), 1);
  EXPECT_TRUE(ok.texts[0].startsWith("Your database has been copied to: \r\n" + dest)) << ok.texts[0].toStdString();
  EXPECT_TRUE(QFileInfo::exists(dest + "qvt_main.dat"));
}

}  // namespace
