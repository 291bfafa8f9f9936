// Shared tables of two or more processes. Each test makes its tables in a
// session that is gone before the children are forked, so that no process
// shares another's open files.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tableengine/storage/DataTableLocks.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

class DataTableProcessTest : public TableTest {
protected:
  // Makes table t with record 1 holding "old".
  void MakeTableWithRecord() {
    MakeTable("t");
    TDataSession session(&fEngine);
    TDataTable* table = OpenDirectory(session)->OpenTable("t", "", false, false, false, false, false, false);
    WriteLocked(*table, [&] { SetRecordText(*table, 1, "old"); });
  }
  TDataTable* OpenT(TDataSession& session) {
    return OpenDirectory(session)->OpenTable("t", "", false, false, false, false, false, false);
  }
  std::int64_t TransByte(std::int32_t slot) const { return fEngine.TransBase - slot; }
};

TEST_F(DataTableProcessTest, AnotherProcessesChangeIsNoticedThroughTheDataHeaderCounter) {
  for (const bool blobOnly : {false, true}) {
    SCOPED_TRACE(blobOnly ? "BLOB data only" : "a record");
    MakeTableWithRecord();
    ExpectNoFileOpen();
    TPipe go, done;
    const pid_t child = Spawn([&] {
      go.Wait();
      TDataSession session(&fEngine);
      TDataTable* table = OpenT(session);
      WriteLocked(*table, [&] {
        if (blobOnly)
          WriteBlobValue(*table, 1000);
        else
          SetRecordText(*table, 1, "new");
      });
      done.Signal();
      return 0;
    });
    TDataSession session(&fEngine);
    TDataTable* table = OpenT(session);
    EXPECT_EQ(RecordText(*table, 1), "old");  // now cached
    EXPECT_FALSE(table->ReadLockTable()) << "nothing changed yet";
    table->ReadUnlockTable();
    go.Signal();
    done.Wait();
    EXPECT_EQ(RecordText(*table, 1), "old") << "a cache hit does not look at the disk";
    EXPECT_TRUE(table->ReadLockTable());
    if (blobOnly)
      EXPECT_EQ(table->BlobUnitCount(), 3) << "the BLOB header was read again";
    else
      EXPECT_EQ(RecordText(*table, 1), "new") << "the cache was dropped";
    table->ReadUnlockTable();
    EXPECT_EQ(WaitFor(child), 0);
  }
}

// The holder of a record lets it go only under its table write lock, which
// waits for this process's read lock: that is released first by the wait
// between two tries, so a grant means the lock was refused and retried.
TEST_F(DataTableProcessTest, RecordLockedInAnotherProcessIsRefusedWithoutRetriesAndGrantedAfterThem) {
  MakeTableWithRecord();
  ExpectNoFileOpen();
  TPipe locked, release;
  const pid_t child = Spawn([&] {
    TDataSession session(&fEngine);
    TDataTable* table = OpenT(session);
    table->LockRecord(2);
    table->ReadUnlockTable();
    locked.Signal();
    release.Wait();
    WriteLocked(*table, [&] { table->UnlockRecord(2); });
    return 0;
  });
  locked.Wait();
  TDataSession session(&fEngine);
  session.SetLockRetryCount(0);
  TDataTable* table = OpenT(session);
  EXPECT_EQ(ErrorCodeOf([&] { table->LockRecord(2); }), 10258);
  EXPECT_FALSE(table->IsRecordLocked(2));
  table->LockRecord(1);  // other records are free
  session.SetLockRetryCount(255);
  session.SetLockWaitTime(100);
  table->ReadLockTable();
  release.Signal();
  table->LockRecord(2);
  EXPECT_TRUE(table->IsRecordLocked(2));
  EXPECT_EQ(WaitFor(child), 0);
}

// The change can only be made once the waiting lock released this process's
// read lock between two tries, so it is the wait that must notice it.
TEST_F(DataTableProcessTest, RecordLockThatHadToWaitReportsTheChangeMadeMeanwhile) {
  MakeTableWithRecord();
  ExpectNoFileOpen();
  TPipe locked, trying;
  const pid_t child = Spawn([&] {
    TDataSession session(&fEngine);
    TDataTable* table = OpenT(session);
    table->LockRecord(1);
    table->ReadUnlockTable();  // as the cursor does before it writes
    locked.Signal();
    trying.Wait();
    WriteLocked(*table, [&] {
      SetRecordText(*table, 1, "by child");
      table->UnlockRecord(1);
    });
    return 0;
  });
  locked.Wait();
  TDataSession session(&fEngine);
  ASSERT_FALSE(session.StrictChangeDetection());
  session.SetLockRetryCount(255);
  session.SetLockWaitTime(100);
  TDataTable* table = OpenT(session);
  EXPECT_EQ(RecordText(*table, 1), "old");
  EXPECT_FALSE(table->ReadLockTable()) << "nothing changed yet";
  trying.Signal();
  EXPECT_TRUE(table->LockRecord(1)) << "the counter moved while the lock waited";
  EXPECT_EQ(RecordText(*table, 1), "by child");
  EXPECT_EQ(WaitFor(child), 0);
}

TEST_F(DataTableProcessTest, WriterWaitsForTheReadersOfOtherProcesses) {
  MakeTableWithRecord();
  ExpectNoFileOpen();
  TPipe held[2], release[2], released;
  pid_t readers[2];
  for (int i = 0; i < 2; ++i) {
    readers[i] = Spawn([&, i] {
      TDataSession session(&fEngine);
      TDataTable* table = OpenT(session);
      table->ReadLockTable();
      held[i].Signal();
      release[i].Wait();
      table->ReadUnlockTable();
      if (i == 0) released.Signal();
      return 0;
    });
  }
  held[0].Wait();
  held[1].Wait();
  {
    TDataEngine quick;
    ActivateWithLockWaits(quick, 5, 1);
    TDataSession session(&quick);
    TDataTable* table = OpenT(session);
    EXPECT_EQ(ErrorCodeOf([&] { table->WriteLockTable(); }), 10227);
    EXPECT_EQ(table->LockSlot()->Flags(), 0) << "the refused lock left nothing held";
  }
  TDataSession session(&fEngine);
  TDataTable* table = OpenT(session);
  std::atomic<bool> secondReleased{false};
  bool grantedAfterBoth = false;
  std::thread writer([&] {
    try {
      table->WriteLockTable();
      grantedAfterBoth = secondReleased;
    } catch (const ELORNEXEngineError& e) {
      ADD_FAILURE() << e.what();
    }
  });
  release[0].Signal();
  released.Wait();
  secondReleased = true;
  release[1].Signal();
  writer.join();
  EXPECT_TRUE(grantedAfterBoth) << "the writer took the lock while a reader held it";
  WriteLocked(*table, [&] { SetRecordText(*table, 1, "written"); });
  table->WriteUnlockTable();
  for (pid_t reader : readers) EXPECT_EQ(WaitFor(reader), 0);
}

TEST_F(DataTableProcessTest, ListedTransactionTakesTheTransactionBytesInSlotOrder) {
  {
    // Slots: A is 3, B is 7.
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    for (const char* name : {"s1", "s2", "A", "s4", "s5", "s6", "B"}) directory->Locks().GetTableLocks(name);
  }
  MakeTable("A");
  MakeTable("B");
  ExpectNoFileOpen();
  const std::string lockFile = fDir.file("qvt_lock.lck");
  TPipe held, release, released;
  const pid_t child = Spawn([&] {
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    TDataTableLocks* slotA = directory->Locks().GetTableLocks("A");
    TDataTableLocks* slotB = directory->Locks().GetTableLocks("B");
    if (slotA->Slot() != 3 || slotB->Slot() != 7) return 3;
    slotA->TransLock();
    slotB->TransLock();
    held.Signal();
    release.Wait();
    slotA->TransUnlock();
    slotB->TransUnlock();
    released.Signal();
    return 0;
  });
  held.Wait();
  TDataEngine once;
  ActivateWithLockWaits(once, 0, 1);
  TDataSession session(&once);
  TDataDirectory* directory = OpenDirectory(session);
  // Both bytes are held elsewhere, so a single try fails at the first byte
  // taken, which the error names: A's, though the list names B first.
  std::string refusedTable;
  try {
    directory->StartTransaction({"B", "A"});
    ADD_FAILURE() << "the transaction started while its bytes were held";
  } catch (const ELORNEXEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), 10229);
    refusedTable = e.Details().TableName;
  }
  EXPECT_EQ(refusedTable, "A");
  EXPECT_TRUE(directory->TransactionTables().empty());
  release.Signal();
  released.Wait();
  directory->StartTransaction({"B", "A"});
  EXPECT_EQ(WaitFor(child), 0);
  EXPECT_TRUE(IsByteLocked(lockFile, TransByte(3)));
  EXPECT_TRUE(IsByteLocked(lockFile, TransByte(7)));
  ASSERT_EQ(directory->TransactionTables().size(), 2u);
  EXPECT_EQ(directory->TransactionTables()[0]->Name(), "A");
  EXPECT_EQ(directory->TransactionTables()[1]->Name(), "B");
  directory->Commit(false, true);
  EXPECT_FALSE(IsByteLocked(lockFile, TransByte(3)));
  EXPECT_FALSE(IsByteLocked(lockFile, TransByte(7)));
  EXPECT_EQ(directory->TableCount(), 0u) << "tables opened for the transaction close with it";
}

}  // namespace
