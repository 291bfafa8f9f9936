#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "tableengine/storage/DataTableLocks.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

namespace fs = std::filesystem;

class DataDirectoryTest : public TableTest {
protected:
  TDataTable* Open(TDataDirectory* directory, const std::string& name, bool exclusive = false, bool kindA = false,
                   bool kindB = false) {
    return directory->OpenTable(name, "", false, false, kindA, kindB, false, exclusive);
  }
  // Table t with record 1 holding "old" and nothing else.
  void MakeTableWithRecord() {
    MakeTable("t");
    TDataSession session(&fEngine);
    TDataTable* table = Open(OpenDirectory(session), "t");
    WriteLocked(*table, [&] { SetRecordText(*table, 1, "old"); });
  }
  bool Exists(const std::string& file) const { return fs::exists(fDir.file(file)); }
};

// A cursor or statement of a later layer as the directory sees it.
class TMember : public TDirectoryMember {
public:
  TMember(TDataDirectory* directory, bool cursor, int& freed) : fDirectory(directory), fCursor(cursor), fFreed(freed) {
    if (fCursor)
      fDirectory->AddCursor(this);
    else
      fDirectory->AddStatement(this);
  }
  ~TMember() override {
    ++fFreed;
    if (fCursor)
      fDirectory->RemoveCursor(this);
    else
      fDirectory->RemoveStatement(this);
  }

private:
  TDataDirectory* fDirectory;
  bool fCursor;
  int& fFreed;
};

TEST_F(DataDirectoryTest, TablesAreListedByNameWithoutRegardToCase) {
  for (const char* name : {"gamma", "Alpha", "beta"}) MakeTable(name);
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  for (const char* name : {"gamma", "Alpha", "beta"}) Open(directory, name);
  ASSERT_EQ(directory->TableCount(), 3u);
  EXPECT_EQ(directory->TableAt(0)->Name(), "Alpha");
  EXPECT_EQ(directory->TableAt(1)->Name(), "beta");
  EXPECT_EQ(directory->TableAt(2)->Name(), "gamma");
  EXPECT_EQ(Open(directory, "ALPHA.dat"), directory->TableAt(0)) << "one shared object a table";
  EXPECT_EQ(directory->TableAt(0)->Users(), 2);
  EXPECT_EQ(directory->FindTable(std::string("beta") + std::string(70, 'x')), nullptr);
}

// Names the lock slots and the file names tell apart are two tables; only
// ASCII case is ignored.
TEST_F(DataDirectoryTest, TablesDifferingBeyondAsciiCaseAreSeparate) {
  for (const char* name : {"Stra\xC3\x9F" "e", "Strasse", "\xC3\x89mile", "\xC3\xA9mile"}) MakeTable(name);
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  for (const char* name : {"Stra\xC3\x9F" "e", "Strasse", "\xC3\x89mile", "\xC3\xA9mile"}) Open(directory, name);
  EXPECT_EQ(directory->TableCount(), 4u);
  EXPECT_EQ(Open(directory, "STRA\xC3\x9F" "E"), directory->FindTable("Stra\xC3\x9F" "e"));
  EXPECT_NE(directory->FindTable("Strasse"), directory->FindTable("Stra\xC3\x9F" "e"));
  EXPECT_NE(directory->FindTable("\xC3\x89mile"), directory->FindTable("\xC3\xA9mile"));
}

TEST_F(DataDirectoryTest, UsersAndPlainOpensAreCountedAndTheLastCloseFreesTheTable) {
  MakeTable("t");
  for (const bool keepOpen : {false, true}) {
    SCOPED_TRACE(keepOpen ? "tables kept open" : "tables closed");
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session, keepOpen);
    TDataTable* table = Open(directory, "t");
    Open(directory, "t", false, true, true);
    Open(directory, "t", false, true, false);
    EXPECT_EQ(table->Users(), 3);
    EXPECT_EQ(table->PlainOpens(), 2) << "kinds equal, twice";
    directory->CloseTable(table, true, false, true, false);
    directory->CloseTable(table, true, false, false, false);
    EXPECT_EQ(table->PlainOpens(), 1);
    directory->CloseTable(table, true, false, false, false);
    if (keepOpen) {
      ASSERT_EQ(directory->TableCount(), 1u);
      EXPECT_TRUE(table->IsOpen());
      EXPECT_EQ(table->Users(), 0);
      directory->CloseUnusedTables();
      EXPECT_EQ(directory->TableCount(), 1u) << "still kept open";
      directory->CloseTable(table, true, true, false, false);
    }
    EXPECT_EQ(directory->TableCount(), 0u);
    EXPECT_EQ(fEngine.Files(false).Count(), 1u) << "only the lock file is open";
  }
}

TEST_F(DataDirectoryTest, ExclusiveUseMeetingAnotherCursorIsRefused) {
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  TDataTable* shared = Open(directory, "t");
  EXPECT_EQ(ErrorCodeOf([&] { Open(directory, "t", true); }), 11013);
  directory->CloseTable(shared, true, false, false, false);
  TDataTable* exclusive = Open(directory, "t", true);
  EXPECT_TRUE(exclusive->Exclusive());
  EXPECT_EQ(exclusive->LockSlot(), nullptr);
  EXPECT_EQ(ErrorCodeOf([&] { Open(directory, "t"); }), 11013);
  TDataSession other(&fEngine);
  EXPECT_EQ(ErrorCodeOf([&] { Open(OpenDirectory(other), "t"); }), 11013) << "another session's open of the files";
}

TEST_F(DataDirectoryTest, ClosingATableTheDirectoryDoesNotHoldRaises11010) {
  MakeTable("t");
  TDataSession session(&fEngine), other(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  TDataTable* foreign = Open(OpenDirectory(other), "t");
  EXPECT_EQ(ErrorCodeOf([&] { directory->CloseTable(foreign, true, false, false, false); }), 11010);
  EXPECT_EQ(foreign->Users(), 1);
}

TEST_F(DataDirectoryTest, TablesAreCreatedRenamedAndDeleted) {
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session, true);
  TDataTable* table = directory->CreateTable("t", false, TextAndBlobTable(), "", false);
  EXPECT_EQ(ErrorCodeOf([&] { directory->CreateTable("T", false, TextAndBlobTable(), "", false); }), 11013);
  EXPECT_EQ(ErrorCodeOf([&] { directory->RenameTable("t", directory, false, "u"); }), 11013);
  EXPECT_EQ(ErrorCodeOf([&] { directory->DeleteTable("t"); }), 11013);
  directory->CloseTable(table, true, false, false, false);

  table = Open(directory, "t");
  directory->CloseTable(table, true, false, false, false);
  ASSERT_EQ(directory->FindTable("t"), table) << "kept open without users";
  directory->RenameTable("t", directory, false, "u.dat");
  EXPECT_EQ(directory->FindTable("u"), table) << "the kept table moves to its new name";
  EXPECT_EQ(directory->FindTable("t"), nullptr);
  EXPECT_EQ(table->Name(), "u");
  for (const char* file : {"u.dat", "u.idx", "u.blb"}) EXPECT_TRUE(Exists(file)) << file;
  EXPECT_FALSE(Exists("t.dat"));

  directory->RenameTable("u", directory, true, "u");
  EXPECT_EQ(directory->TableCount(), 0u);
  for (const char* file : {"u.dbk", "u.ibk", "u.bbk"}) EXPECT_TRUE(Exists(file)) << file;
  directory->CreateTable("v", false, TextAndBlobTable(), "", false);
  directory->CloseTable(directory->FindTable("v"), true, false, false, false);
  directory->DeleteTable("v");
  EXPECT_FALSE(Exists("v.dat"));
  EXPECT_FALSE(Exists("v.idx"));
  EXPECT_FALSE(Exists("v.blb"));
  EXPECT_EQ(ErrorCodeOf([&] { directory->DeleteTable("v"); }), 11010);
}

TEST_F(DataDirectoryTest, ReadOnlyDatabaseRefusesChangesAndStartsNoTransaction) {
  MakeTable("t");
  ASSERT_EQ(chmod(fDir.file("qvt_lock.lck").c_str(), 0444), 0);
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  ASSERT_TRUE(directory->ReadOnly());
  EXPECT_EQ(ErrorCodeOf([&] { directory->CreateTable("n", false, TextAndBlobTable(), "", false); }), 11013);
  EXPECT_EQ(ErrorCodeOf([&] { directory->DeleteTable("t"); }), 11013);
  TDataTable* table = Open(directory, "t");
  EXPECT_TRUE(table->ReadOnly());
  directory->StartTransaction();
  directory->StartTransaction({"t"});
  EXPECT_FALSE(directory->InTransaction());
  EXPECT_FALSE(table->InTransaction());
  EXPECT_NO_THROW(directory->Commit(true, true));
  EXPECT_NO_THROW(directory->Rollback());
}

// Backup and restore open and close tables while holding every transaction
// byte or write region; a table's own release must leave those held.
TEST_F(DataDirectoryTest, TablesOpenAndCloseUnderTheLocksOverAllSlots) {
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  TDataDirectoryLocks& locks = directory->Locks();
  locks.TransLockAll();
  locks.WriteLockAll();
  TDataTable* table = Open(directory, "t");
  TDataTableLocks* slot = locks.GetTableLocks("t");
  const std::uint8_t all = TDataTableLocks::kTransFlag | TDataTableLocks::kWriteFlag;
  EXPECT_EQ(slot->Flags(), all);
  // A slot first made while the locks are held is flagged for them too.
  EXPECT_EQ(locks.GetTableLocks("other")->Flags(), all);
  table->WriteLockTable();
  EXPECT_NO_THROW(table->WriteUnlockTable());
  EXPECT_NO_THROW(directory->CloseTable(table, true, false, false, false));
  EXPECT_EQ(slot->Flags(), all);
  EXPECT_NO_THROW(locks.WriteUnlockAll());
  EXPECT_NO_THROW(locks.TransUnlockAll());
  EXPECT_EQ(slot->Flags(), 0);
  // The bytes are free again: the table's own write lock takes and releases them.
  table = Open(directory, "t");
  table->WriteLockTable();
  EXPECT_EQ(slot->Flags() & all, all);
  table->WriteUnlockTable();
  EXPECT_EQ(slot->Flags() & all, 0);
}

TEST_F(DataDirectoryTest, TransactionChangesReachNoFileBeforeCommitAndVanishOnRollback) {
  struct TCase {
    bool listed;
    bool commit;
  };
  for (const TCase& c : std::vector<TCase>{{false, true}, {false, false}, {true, true}, {true, false}}) {
    SCOPED_TRACE(std::string(c.listed ? "listed" : "all tables") + (c.commit ? ", commit" : ", rollback"));
    MakeTableWithRecord();
    const std::vector<TBytes> before = TableBytes();
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    TDataTable* table = Open(directory, "t");
    if (c.listed)
      directory->StartTransaction({"t.dat"});
    else
      directory->StartTransaction();
    ASSERT_TRUE(table->InTransaction());
    table->WriteLockTable();
    SetRecordText(*table, 1, "new");
    for (std::int32_t n = 2; n <= 40; ++n) SetRecordText(*table, n, "added");
    WriteBlobValue(*table, 3000);
    table->FlushTable(false);  // as the cursor does after each change
    table->WriteUnlockTable();
    EXPECT_EQ(TableBytes(), before) << "nothing reached the files";
    if (c.commit)
      directory->Commit(false, true);
    else
      directory->Rollback();
    EXPECT_FALSE(directory->InTransaction());
    EXPECT_FALSE(table->InTransaction());
    EXPECT_EQ(table->LockSlot()->Flags(), 0);
    if (c.commit) {
      EXPECT_NE(TableBytes()[0], before[0]);
      EXPECT_NE(TableBytes()[2], before[2]);
    } else {
      EXPECT_EQ(TableBytes(), before);
      EXPECT_EQ(table->DataUnitCount(), 1) << "the header was read again";
      EXPECT_EQ(table->BlobUnitCount(), 0);
    }
    TDataSession reader(&fEngine);
    TDataTable* seen = Open(OpenDirectory(reader), "t");
    EXPECT_EQ(RecordText(*seen, 1), c.commit ? "new" : "old");
    EXPECT_EQ(seen->DataUnitCount(), c.commit ? 40 : 1);
    directory->CloseTable(table, true, false, false, false);
  }
}

TEST_F(DataDirectoryTest, CommitWithoutEndWritesButKeepsTheReleasedRecordLocks) {
  MakeTableWithRecord();
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  TDataTable* table = Open(directory, "t");
  const std::int64_t recordByte = fEngine.RecordLockBase - 1;
  directory->StartTransaction({"t"});
  table->LockRecord(1);
  SetRecordText(*table, 1, "first");
  table->UnlockRecord(1);
  directory->Commit(false, false);
  EXPECT_TRUE(directory->InTransaction());
  EXPECT_TRUE(table->InTransaction());
  EXPECT_TRUE(table->IsRecordHeld(1));
  EXPECT_TRUE(IsByteLocked(fDir.file("t.dat"), recordByte));
  EXPECT_TRUE(IsByteLocked(fDir.file("qvt_lock.lck"), fEngine.TransBase - table->SlotNumber()));
  {
    TDataSession reader(&fEngine);
    EXPECT_EQ(RecordText(*Open(OpenDirectory(reader), "t"), 1), "first") << "the changes so far are written";
  }
  directory->Commit(false, true);
  EXPECT_FALSE(table->IsRecordHeld(1));
  EXPECT_FALSE(IsByteLocked(fDir.file("t.dat"), recordByte));
  EXPECT_FALSE(IsByteLocked(fDir.file("qvt_lock.lck"), fEngine.TransBase - table->SlotNumber()));
}

TEST_F(DataDirectoryTest, TablesOpenedDuringATransactionOverAllTablesJoinIt) {
  MakeTable("a");
  MakeTable("b");
  MakeTable("c");
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  TDataTable* a = Open(directory, "a");
  directory->StartTransaction();
  EXPECT_TRUE(a->InTransaction());
  EXPECT_TRUE(Open(directory, "b")->InTransaction());
  EXPECT_FALSE(Open(directory, "c", false, false, true)->InTransaction()) << "a cursor of the second kind stays out";
  directory->CommitIfActive();
  EXPECT_FALSE(directory->InTransaction());
  EXPECT_FALSE(a->InTransaction());
  for (std::int32_t slot = 1; slot <= 3; ++slot)
    EXPECT_FALSE(IsByteLocked(fDir.file("qvt_lock.lck"), fEngine.TransBase - slot));
}

TEST_F(DataDirectoryTest, InMemoryDatabaseKeepsItsTablesInTheEnginesMemoryFiles) {
  TDataSession session(&fEngine);
  TDataDirectory* directory = session.OpenDataDirectory("Memory", "", false, false);
  ASSERT_TRUE(directory->IsMemory());
  EXPECT_FALSE(directory->ReadOnly());
  TDataTable* table = directory->CreateTable("m", false, TextAndBlobTable(), "", false);
  SetRecordText(*table, 1, "in memory");
  directory->CloseTable(table, true, false, false, false);
  EXPECT_TRUE(directory->TableExists("m", false));
  std::vector<std::string> names;
  directory->GetTableNames(names);
  EXPECT_EQ(names, std::vector<std::string>{"m"});
  EXPECT_FALSE(fs::exists("m.dat"));
  table = Open(directory, "m");
  EXPECT_EQ(RecordText(*table, 1), "in memory");
  EXPECT_NE(table->LockSlot(), nullptr);
}

TEST_F(DataDirectoryTest, UniqueTableNamesCannotBeForeseen) {
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    const std::string name = directory->GetUniqueTableName();
    EXPECT_TRUE(name.ends_with(".dat")) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 50u);
}

// A work table's files are created exclusively: a file found under one of
// its names (planted, or left by another process) is refused and stays as
// it was, and the files made before it go again.
TEST_F(DataDirectoryTest, AWorkTableNeverOverwritesAFileOfItsName) {
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  const std::string kForeign = "someone else's";
  for (const char* planted : {"w.dat", "w.idx", "w.blb"}) {
    std::ofstream(fDir.file(planted), std::ios::binary) << kForeign;
    EXPECT_NE(ErrorCodeOf([&] { directory->CreateTable("w", false, TextAndBlobTable(), "", false, true); }), 0)
        << planted;
    EXPECT_EQ(FileBytes(fDir.file(planted)), TBytes(kForeign.begin(), kForeign.end())) << planted;
    for (const char* other : {"w.dat", "w.idx", "w.blb"}) {
      if (std::string(other) != planted) {
        EXPECT_FALSE(Exists(other)) << planted << " " << other;
      }
    }
    EXPECT_EQ(directory->FindTable("w"), nullptr);
    fs::remove(fDir.file(planted));
  }
  // Without files in the way it is made; made once more it stays as it is.
  TDataTable* table = directory->CreateTable("w", false, TextAndBlobTable(), "", false, true);
  SetRecordText(*table, 1, "work");
  directory->CloseTable(table, true, false, false, false);
  EXPECT_NE(ErrorCodeOf([&] { directory->CreateTable("w", false, TextAndBlobTable(), "", false, true); }), 0);
  EXPECT_EQ(RecordText(*Open(directory, "w"), 1), "work");
}

TEST_F(DataDirectoryTest, FreeingTheDirectoryRollsBackAndFreesItsCursorsAndTables) {
  MakeTableWithRecord();
  const std::vector<TBytes> before = TableBytes();
  int freed = 0;
  {
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    new TMember(directory, true, freed);
    new TMember(directory, true, freed);
    new TMember(directory, false, freed);
    EXPECT_EQ(directory->CursorCount(), 2u);
    TDataTable* table = Open(directory, "t");
    directory->StartTransaction();
    SetRecordText(*table, 1, "dropped");
    table->FlushTable(false);
    session.CloseDataDirectory(directory);
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(fEngine.Files(false).Count(), 0u) << "tables and lock file closed";
  }
  EXPECT_EQ(TableBytes(), before);
  EXPECT_FALSE(IsByteLocked(fDir.file("qvt_lock.lck"), fEngine.TransBase - 1));
}

}  // namespace
