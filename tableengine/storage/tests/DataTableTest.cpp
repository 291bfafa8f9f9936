#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tableengine/storage/DataTableLocks.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

class DataTableTest : public TableTest {
protected:
  std::int64_t RecordByte(std::uint32_t n) const { return fEngine.RecordLockBase - n; }
  std::int64_t SemaphoreByte(std::int64_t n) const { return fEngine.RecordLockBase - fEngine.MaxRecordCount64 - n; }
  std::string DataPath(const std::string& name = "t") const { return fDir.file(name + ".dat"); }
};

TEST_F(DataTableTest, CreatedTableOpensSharedWithASlotAndItsThreeFiles) {
  MakeTable("Members");
  for (const char* extension : {".dat", ".idx", ".blb"})
    EXPECT_TRUE(std::filesystem::exists(fDir.file(std::string("Members") + extension))) << extension;
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  TDataTable* table = directory->OpenTable("Members", "Members list", true, false, false, false, false, false);
  EXPECT_TRUE(table->IsOpen());
  EXPECT_FALSE(table->Exclusive());
  EXPECT_FALSE(table->ReadOnly());
  ASSERT_NE(table->LockSlot(), nullptr);
  EXPECT_EQ(table->LockSlot()->Flags(), 0) << "the read lock of the open is released";
  EXPECT_EQ(table->DataFile().GetFieldCount(), 2);
  EXPECT_TRUE(table->HasBlobFields());
  EXPECT_EQ(table->GetDisplayName(), "Members list");
  EXPECT_FALSE(table->IndexRebuild());
}

TEST_F(DataTableTest, RecordAndTableLockRules) {
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataTable* table = OpenDirectory(session)->OpenTable("t", "", false, false, false, false, false, false);
  EXPECT_EQ(ErrorCodeOf([&] { table->LockRecord(0); }), 10258);
  table->LockRecord(5);
  EXPECT_TRUE(table->IsRecordLocked(5));
  EXPECT_TRUE(IsByteLocked(DataPath(), RecordByte(5)));
  EXPECT_EQ(ErrorCodeOf([&] { table->LockRecord(5); }), 10258) << "a record locked already";
  EXPECT_EQ(ErrorCodeOf([&] { table->LockTable(); }), 10241) << "the table-wide lock while a record is held";
  table->UnlockRecord(5);
  EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(5)));
  EXPECT_EQ(ErrorCodeOf([&] { table->UnlockRecord(5); }), 10242) << "a record not locked";
  EXPECT_FALSE(table->IsRecordLocked(0));
  EXPECT_FALSE(table->IsRecordLocked(100000)) << "beyond the bitmap";

  table->LockTable();
  EXPECT_TRUE(table->TableLocked());
  EXPECT_FALSE(table->LockRecord(7)) << "nothing to do under the table-wide lock";
  EXPECT_FALSE(table->IsRecordLocked(7));
  EXPECT_EQ(ErrorCodeOf([&] { table->LockTable(); }), 10241);
  table->UnlockTable();
  EXPECT_EQ(ErrorCodeOf([&] { table->UnlockTable(); }), 10242);

  table->LockRecord(20000);
  EXPECT_TRUE(table->IsRecordLocked(20000)) << "the bitmap grows past its first 8192 records";
  table->UnlockAllRecords(false);
  EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(20000)));
}

TEST_F(DataTableTest, RecordLockOfAnotherSessionIsRefusedAfterTheRetries) {
  MakeTable("t");
  TDataSession first(&fEngine), second(&fEngine);
  second.SetLockRetryCount(2);
  second.SetLockWaitTime(1);
  TDataTable* mine = OpenDirectory(first)->OpenTable("t", "", false, false, false, false, false, false);
  TDataTable* theirs = OpenDirectory(second)->OpenTable("t", "", false, false, false, false, false, false);
  mine->LockRecord(3);
  EXPECT_EQ(ErrorCodeOf([&] { theirs->LockRecord(3); }), 10258);
  EXPECT_FALSE(theirs->LockSlot()->Flags() & TDataTableLocks::kReadFlag) << "a refused lock leaves no read lock";
  EXPECT_EQ(ErrorCodeOf([&] { theirs->UnlockRecord(3); }), 10242) << "another session's record is not released";
  EXPECT_TRUE(IsByteLocked(DataPath(), RecordByte(3)));
  mine->UnlockRecord(3);
  theirs->LockRecord(3);
  EXPECT_TRUE(theirs->IsRecordLocked(3));
}

TEST_F(DataTableTest, SemaphoresOutsideOneTo1024AreRefusedWithoutTouchingTheFile) {
  MakeTable("t");
  TDataSession session(&fEngine), other(&fEngine);
  other.SetLockRetryCount(0);
  TDataTable* table = OpenDirectory(session)->OpenTable("t", "", false, false, false, false, false, false);
  TDataTable* rival = OpenDirectory(other)->OpenTable("t", "", false, false, false, false, false, false);
  struct TCase {
    std::int32_t n;
    bool granted;
  };
  for (const TCase& c : std::vector<TCase>{{0, false}, {-1, false}, {1025, false}, {1, true}, {1024, true}}) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(table->LockSemaphore(c.n), c.granted);
    EXPECT_EQ(IsByteLocked(DataPath(), SemaphoreByte(c.n)), c.granted);
    EXPECT_EQ(table->IsSemaphoreLocked(c.n), c.granted);
  }
  EXPECT_FALSE(table->LockSemaphore(1)) << "held already";
  EXPECT_FALSE(rival->LockSemaphore(1024)) << "held by another session";
  EXPECT_FALSE(rival->UnlockSemaphore(1024)) << "not held by this object";
  EXPECT_TRUE(table->UnlockSemaphore(1024));
  EXPECT_FALSE(table->UnlockSemaphore(1024));
  EXPECT_TRUE(rival->LockSemaphore(1024));
  table->UnlockAllSemaphores();
  EXPECT_FALSE(IsByteLocked(DataPath(), SemaphoreByte(1)));
}

TEST_F(DataTableTest, RecordReleasedInATransactionStaysLockedUntilItEnds) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    MakeTable("t");
    TDataSession session(&fEngine);
    TDataTable* table = OpenDirectory(session)->OpenTable("t", "", false, false, false, false, false, false);
    table->StartTableTransaction(false);
    EXPECT_TRUE(table->LockSlot()->Flags() & TDataTableLocks::kTransFlag);
    table->LockRecord(3);
    table->UnlockRecord(3);
    EXPECT_FALSE(table->IsRecordLocked(3));
    EXPECT_TRUE(table->IsRecordHeld(3));
    EXPECT_TRUE(IsByteLocked(DataPath(), RecordByte(3)));
    table->LockRecord(3);  // takes the kept byte over without locking it again
    EXPECT_TRUE(table->IsRecordLocked(3));
    EXPECT_FALSE(table->IsRecordHeld(3));
    table->UnlockRecord(3);
    EXPECT_EQ(ErrorCodeOf([&] { table->LockTable(); }), 10241) << "a record is still held";
    table->CommitTableTransaction(false, false);
    EXPECT_TRUE(table->IsRecordHeld(3)) << "a commit that continues releases nothing";
    EXPECT_TRUE(IsByteLocked(DataPath(), RecordByte(3)));
    if (commit)
      table->CommitTableTransaction(false, true);
    else
      table->RollbackTableTransaction();
    EXPECT_FALSE(table->InTransaction());
    EXPECT_FALSE(table->IsRecordHeld(3));
    EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(3)));
    EXPECT_EQ(table->LockSlot()->Flags(), 0);
  }
}

TEST_F(DataTableTest, TransactionEndReleasesEveryRunOfHeldRecordsAndKeepsAnEditLock) {
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataTable* table = OpenDirectory(session)->OpenTable("t", "", false, false, false, false, false, false);
  const std::vector<std::uint32_t> held = {1, 3, 4, 5, 9, 200, 201, 8000, 8001, 8002};
  table->StartTableTransaction(false);
  for (std::uint32_t n : held) {
    table->LockRecord(n);
    table->UnlockRecord(n);
  }
  table->LockRecord(2);  // an edit's lock between held runs
  table->LockRecord(8003);
  table->CommitTableTransaction(false, true);
  for (std::uint32_t n : held) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(table->IsRecordHeld(n));
    EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(n)));
  }
  for (std::uint32_t n : {2u, 8003u}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(table->IsRecordLocked(n));
    EXPECT_TRUE(IsByteLocked(DataPath(), RecordByte(n)));
  }
  for (std::uint32_t n : {6u, 10u, 199u, 202u, 7999u}) EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(n))) << n;
  table->UnlockAllRecords(false);
  EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(2)));
}

TEST_F(DataTableTest, TableLockReleasedInATransactionIsKeptUntilItEnds) {
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataTable* table = OpenDirectory(session)->OpenTable("t", "", false, false, false, false, false, false);
  const std::int64_t allRecords = fEngine.RecordLockBase - fEngine.MaxRecordCount64;
  table->StartTableTransaction(false);
  table->LockTable();
  table->UnlockTable();
  EXPECT_TRUE(table->TableLockHeld());
  EXPECT_TRUE(IsByteLocked(DataPath(), allRecords));
  EXPECT_FALSE(table->LockRecord(4)) << "the kept table-wide lock covers it";
  table->LockTable();
  EXPECT_TRUE(table->TableLocked());
  table->UnlockTable();
  table->CommitTableTransaction(false, true);
  EXPECT_FALSE(table->TableLockHeld());
  EXPECT_FALSE(IsByteLocked(DataPath(), allRecords));
}

TEST_F(DataTableTest, MissingOrUnreadableIndexFileIsMadeAnewForRebuilding) {
  for (const bool deleted : {true, false}) {
    SCOPED_TRACE(deleted ? "deleted" : "emptied");
    MakeTable("t");
    if (deleted)
      std::filesystem::remove(fDir.file("t.idx"));
    else
      std::ofstream(fDir.file("t.idx"), std::ios::trunc);
    TDataSession session(&fEngine);
    TDataTable* table = OpenDirectory(session)->OpenTable("t", "", true, false, false, false, false, false);
    EXPECT_TRUE(table->IndexRebuild());
    EXPECT_TRUE(table->IndexFile().IsDefaultPrimaryIndex());
    EXPECT_EQ(table->IndexUnitCount(), 0);
    EXPECT_GE(std::filesystem::file_size(fDir.file("t.idx")), 0x6200u);
  }
}

TEST_F(DataTableTest, FailedCreationDeletesTheFilesMadeSoFar) {
  TTableDefinition definition = TextAndBlobTable();
  TIndexDescriptor unnamed;
  unnamed.SetFieldCount(1);
  unnamed.SetKeyField(1, 1);
  unnamed.SetKeySize(22);
  definition.SecondaryIndexes.push_back(unnamed);
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  EXPECT_EQ(ErrorCodeOf([&] { directory->CreateTable("t", false, definition, "", false); }), 10010);
  EXPECT_EQ(directory->TableCount(), 0u);
  for (const char* extension : {".dat", ".idx", ".blb"})
    EXPECT_FALSE(std::filesystem::exists(fDir.file(std::string("t") + extension))) << extension;
}

TEST_F(DataTableTest, ReadOnlyDatabaseDoesNotMakeAMissingIndexAnew) {
  MakeTable("t");
  std::filesystem::remove(fDir.file("t.idx"));
  ASSERT_EQ(chmod(fDir.file("qvt_lock.lck").c_str(), 0444), 0);
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  ASSERT_TRUE(directory->ReadOnly());
  EXPECT_EQ(ErrorCodeOf([&] { directory->OpenTable("t", "", false, false, false, false, false, false); }), 11010);
  EXPECT_FALSE(std::filesystem::exists(fDir.file("t.idx")));
}

TEST_F(DataTableTest, MissingDataFileFailsTheOpenAndLeavesNothingOpen) {
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  EXPECT_EQ(ErrorCodeOf([&] { directory->OpenTable("none", "", false, false, false, false, false, false); }), 11010);
  EXPECT_EQ(directory->TableCount(), 0u);
  EXPECT_EQ(fEngine.Files(false).Count(), 1u) << "only the lock file";
}

TEST_F(DataTableTest, BlobOnlyWriteMovesTheDataHeaderCounter) {
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataTable* table = OpenDirectory(session)->OpenTable("t", "", false, false, false, false, false, false);
  const TBytes before = FileBytes(DataPath());
  const std::uint32_t counter = table->DataChangeCounter();
  WriteLocked(*table, [&] { WriteBlobValue(*table, 100); });
  EXPECT_EQ(table->DataChangeCounter(), counter + 1);
  const TBytes after = FileBytes(DataPath());
  ASSERT_EQ(after.size(), before.size());
  EXPECT_NE(std::vector<std::uint8_t>(after.begin(), after.begin() + 4),
            std::vector<std::uint8_t>(before.begin(), before.begin() + 4));
}

TEST_F(DataTableTest, PasswordEventIsAskedAndAWrongPasswordRefused) {
  MakeTable("secret", TextAndBlobTable(), "Open Sesame");
  EXPECT_NE(FileBytes(fDir.file("secret.dat")), TBytes()) << "made";
  struct TCase {
    std::vector<std::string> supplied;  // one password per call of the event, then it declines
    std::uint16_t code;
    int calls;
  };
  const std::vector<TCase> cases = {
      {{}, 10498, 1}, {{"open sesame"}, 10498, 2}, {{"wrong", "Open Sesame"}, 0, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.supplied.size());
    TDataSession session(&fEngine);
    int calls = 0;
    session.OnPassword = [&](TDataSession& s) {
      if (calls >= static_cast<int>(c.supplied.size())) {
        ++calls;
        return false;
      }
      s.AddPassword(c.supplied[static_cast<std::size_t>(calls++)]);
      return true;
    };
    TDataDirectory* directory = OpenDirectory(session);
    EXPECT_EQ(ErrorCodeOf([&] { directory->OpenTable("secret", "", true, false, false, false, false, false); }),
              c.code);
    EXPECT_EQ(calls, c.calls);
    if (c.code == 0) {
      TDataTable* table = directory->FindTable("secret");
      ASSERT_NE(table, nullptr);
      EXPECT_TRUE(table->IsEncrypted());
      EXPECT_EQ(table->GetPassword(), "Open Sesame");
      EXPECT_EQ(table->DataFile().FindFieldByName("Notes")->FieldNumber(), 2) << "descriptors decrypted";
    } else {
      EXPECT_EQ(directory->TableCount(), 0u);
    }
  }
}

TEST_F(DataTableTest, ExclusiveTableIsFlushedWhenItCloses) {
  {
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    TDataTable* table = directory->CreateTable("t", false, TextAndBlobTable(), "", false);
    EXPECT_TRUE(table->Exclusive());
    EXPECT_EQ(table->LockSlot(), nullptr);
    SetRecordText(*table, 2, "kept");
    directory->CloseTable(table, true, false, false, false);
    EXPECT_EQ(directory->TableCount(), 0u);
  }
  TDataSession session(&fEngine);
  TDataTable* table = OpenDirectory(session)->OpenTable("t", "", true, false, false, false, false, false);
  EXPECT_EQ(table->DataUnitCount(), 2);
  EXPECT_EQ(RecordText(*table, 2), "kept");
}

}  // namespace
