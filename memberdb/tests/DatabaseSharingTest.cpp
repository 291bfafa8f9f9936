#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "memberdb/dmML.h"
#include "memberdb/tests/FreshHomeFixture.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"

namespace {

using qvt::test::FreshHomeTest;
using qvt::test::Spawn;
using qvt::test::TPipe;
using qvt::test::WaitFor;

ino_t InodeOf(const QString& file) {
  struct stat info {};
  return stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : 0;
}

// The engine code with which opening the members table of Folder
// exclusively is refused; 0 when it opens.
int ExclusiveOpenRefusal(const QString& folder) {
  TLORNEXTable table;
  table.SetDatabaseName(folder);
  table.SetTableName("qvt_main.dat");
  table.SetExclusive(true);
  try {
    table.Open();
  } catch (const ELORNEXEngineError& e) {
    return e.ErrorCode();
  }
  table.Close();
  return 0;
}

// Copies of the program are separate processes, each with its own engine;
// every engine file is opened in the children only.
class DatabaseSharingTest : public FreshHomeTest {
protected:
  QString ListFolder() const { return Folder("shared"); }
  QString LockFile() const { return ListFolder() + "qvt_lock.lck"; }
};

TEST_F(DatabaseSharingTest, ASecondCopyOpensTheDatabaseSharedAndLeavesTheLockFileInUse) {
  TPipe opened, release;
  const pid_t holder = Spawn([&] {
    TdmML dm;
    dm.OpenDatabase(ListFolder(), true, TdmML::cmCreate, false, QString(), QString());
    if (!dm.DatabaseOpen) return 1;
    opened.Signal();
    release.Wait();
    return dm.tblMain->Active() ? 0 : 2;
  });
  ASSERT_EQ(opened.Wait(), 'x');
  const ino_t lockFile = InodeOf(LockFile());
  ASSERT_NE(lockFile, 0u);

  // A copy that wants the members table to itself is refused while the first holds it.
  EXPECT_EQ(WaitFor(Spawn([&] { return ExclusiveOpenRefusal(ListFolder()); })), LORNEX_OSEACCES);

  // A second copy opens the same database, shared.
  const pid_t second = Spawn([&] {
    TdmML dm;
    dm.OpenDatabase(ListFolder(), true, TdmML::cmNever, false, QString(), QString());
    if (!dm.DatabaseOpen || !boxes.texts.isEmpty()) return 1;
    for (TLORNEXTable* table : dm.AllTables())
      if (!table->Active() || table->Exclusive()) return 2;
    return 0;
  });
  EXPECT_EQ(WaitFor(second), 0);

  // The lock file through which the copies exclude each other is still the
  // same file, and still excludes.
  EXPECT_EQ(InodeOf(LockFile()), lockFile);
  EXPECT_EQ(WaitFor(Spawn([&] { return ExclusiveOpenRefusal(ListFolder()); })), LORNEX_OSEACCES);

  release.Signal();
  EXPECT_EQ(WaitFor(holder), 0);
  EXPECT_TRUE(QFileInfo::exists(LockFile()));
  EXPECT_EQ(InodeOf(LockFile()), lockFile);
  // With no other copy left, the table can be had exclusively.
  EXPECT_EQ(WaitFor(Spawn([&] { return ExclusiveOpenRefusal(ListFolder()); })), 0);
}

TEST_F(DatabaseSharingTest, ADatabaseHeldExclusivelyByAnotherCopyIsNotOpened) {
  TPipe opened, release;
  const pid_t holder = Spawn([&] {
    TdmML dm;
    dm.OpenDatabase(ListFolder(), true, TdmML::cmCreate, false, QString(), QString());
    dm.CloseAllTables();
    dm.SetAllTablesExclusive(true);
    dm.OpenAllTables();
    opened.Signal();
    release.Wait();
    return 0;
  });
  ASSERT_EQ(opened.Wait(), 'x');
  const pid_t second = Spawn([&] {
    TdmML dm;
    dm.OpenDatabase(ListFolder(), true, TdmML::cmNever, false, QString(), QString());
    if (dm.DatabaseOpen || dm.tblMain->Active()) return 1;
    if (boxes.texts.size() != 1) return 2;
    return boxes.texts[0].startsWith("Cannot open your mailing list database, another user already has the database "
                                     "open exclusively.")
               ? 0
               : 3;
  });
  EXPECT_EQ(WaitFor(second), 0);
  release.Signal();
  EXPECT_EQ(WaitFor(holder), 0);
}

}  // namespace
