// A transaction that locks many records takes the range of all records in
// their place. Another engine stands for another process: its files, and so
// its locks, are its own.

#include <gtest/gtest.h>

#include <initializer_list>

#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

// Each test opens one table, "t" on disk or "m" in memory, from two sessions and checks from the
// second what the first one's locks keep off. The helpers build on each other: RefuseAtOnce makes
// a conflict come back as an error, CanLock turns that error into false, and LockScattered drives
// a transaction up to the range.
class RecordLockRangeTest : public TableTest {
protected:
  // Lock bytes run downwards from the base: record 1 is at base - 1 and record 40000 at base -
  // 40000.
  std::int64_t RecordByte(std::uint32_t n) const { return fEngine.RecordLockBase - n; }
  std::string DataPath() const { return fDir.file("t.dat"); }
  TDataTable* OpenT(TDataSession& session) {
    return OpenDirectory(session)->OpenTable("t", "", false, false, false, false, false, false);
  }
  // A session that gives up a refused record lock at once.
  static void RefuseAtOnce(TDataSession& session) {
    session.SetLockRetryCount(0);
    session.SetLockWaitTime(1);
  }
  // Locks and releases every other record from first on, as an UPDATE
  // does, until the range is taken or limit is passed: the next record.
  static std::uint32_t LockScattered(TDataTable& table, std::uint32_t first, std::uint32_t limit) {
    std::uint32_t n = first;
    // Steps of two leave a gap beside every locked record, so a refusal in a gap can only come
    // from the range. The step is taken after the lock, so the last record locked is the result -
    // 2: from 2 with limit 3002 and no range, 3002 is locked and 3004 returned.
    for (; !table.RecordsEscalated() && n <= limit; n += 2) {
      table.LockRecord(n);
      table.UnlockRecord(n);
    }
    return n;
  }
  // Whether the table can lock record n now; a lock it gets is given back.
  static bool CanLock(TDataTable& table, std::uint32_t n) {
    // Any error counts as refused, whatever its code. Use this on a table outside a transaction:
    // inside one, UnlockRecord leaves the record held to the end, and the probe would not give
    // back what it took.
    if (ErrorCodeOf([&] { table.LockRecord(n); }) != 0) return false;
    table.ReadUnlockTable();
    table.UnlockRecord(n);
    return true;
  }
};

// Both ends of a transaction must drop the range and yet leave the edit locks, so the whole
// sequence runs once with commit and once with rollback.
TEST_F(RecordLockRangeTest, RangeKeepsOtherProcessesOffEveryRecordUntilTheEndAndKeepsEditLocks) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    MakeTable("t");
    TDataEngine other;
    ActivateWithLockWaits(other, 0, 1);
    TDataSession session(&fEngine), elsewhere(&other);
    RefuseAtOnce(elsewhere);
    TDataTable* mine = OpenT(session);
    TDataTable* theirs = OpenT(elsewhere);
    mine->LockRecord(1);  // an edit's lock from before the transaction
    mine->ReadUnlockTable();
    mine->StartTableTransaction(false);
    mine->LockRecord(2);
    mine->UnlockRecord(2);
    EXPECT_FALSE(mine->RecordsEscalated()) << "not for a few records";
    EXPECT_TRUE(CanLock(*theirs, 3));
    const std::uint32_t next = LockScattered(*mine, 4, 20000);
    ASSERT_TRUE(mine->RecordsEscalated());
    // Both records lie past LockScattered's limit of 20000, so neither can have a lock from before
    // the range. 30001 stays locked and 40000 is unlocked again, which decides their fate at the
    // end of the transaction.
    mine->LockRecord(30001);  // locked under the range and still at the end
    mine->LockRecord(40000);
    mine->UnlockRecord(40000);
    EXPECT_TRUE(mine->IsRecordLocked(30001));
    EXPECT_TRUE(mine->IsRecordHeld(40000));
    EXPECT_EQ(ErrorCodeOf([&] { mine->LockRecord(30001); }), 10258) << "locked by this table already";
    EXPECT_EQ(ErrorCodeOf([&] { mine->LockTable(); }), 10241) << "records are held";
    // Records 3, next and 50000 were never locked by this table, and 3 was still free to the other
    // engine before the range; only the range can refuse them.
    for (std::uint32_t n : {1u, 2u, 3u, next - 2, next, 30001u, 40000u, 50000u})
      EXPECT_FALSE(CanLock(*theirs, n)) << n;
    EXPECT_EQ(ErrorCodeOf([&] { theirs->LockTable(); }), 10241);

    if (commit)
      mine->CommitTableTransaction(false, true);
    else
      mine->RollbackTableTransaction();
    EXPECT_FALSE(mine->RecordsEscalated());
    // With the range gone, an edit lock needs a byte of its own again, also for 30001, which was
    // first locked under the range. Without it this table would still count the record as locked
    // while another process could take it, so the file is asked as well as the table.
    for (std::uint32_t n : {1u, 30001u}) {
      SCOPED_TRACE(n);
      EXPECT_TRUE(mine->IsRecordLocked(n));
      EXPECT_TRUE(IsByteLocked(DataPath(), RecordByte(n)));
      EXPECT_FALSE(CanLock(*theirs, n));
    }
    for (std::uint32_t n : {2u, 3u, 4u, next - 2, next, 40000u, 50000u}) {
      SCOPED_TRACE(n);
      EXPECT_FALSE(mine->IsRecordHeld(n));
      EXPECT_TRUE(CanLock(*theirs, n));
    }
    // Outside a transaction an unlock frees the byte at once.
    mine->UnlockRecord(30001);
    EXPECT_TRUE(CanLock(*theirs, 30001));
    mine->UnlockAllRecords(false);
    EXPECT_TRUE(CanLock(*theirs, 1));
  }
}

// One foreign record anywhere refuses the range, and the transaction then goes on with single
// bytes. Record 7 is odd, so LockScattered, which starts at 2, never meets it itself.
TEST_F(RecordLockRangeTest, RangeRefusedForARecordOfAnotherProcessLeavesEachRecordItsOwnByte) {
  MakeTable("t");
  TDataEngine other;
  ActivateWithLockWaits(other, 0, 1);
  TDataSession session(&fEngine), elsewhere(&other);
  RefuseAtOnce(session);
  TDataTable* mine = OpenT(session);
  TDataTable* theirs = OpenT(elsewhere);
  theirs->LockRecord(7);
  theirs->ReadUnlockTable();
  mine->StartTableTransaction(false);
  const std::uint32_t next = LockScattered(*mine, 2, 3002);
  EXPECT_FALSE(mine->RecordsEscalated());
  // These records were unlocked inside the transaction and still hold their bytes until the
  // commit. Records 3 and next were never locked, so their free bytes show that no range was
  // taken.
  for (std::uint32_t n : {2u, 10u, next - 2}) EXPECT_TRUE(IsByteLocked(DataPath(), RecordByte(n))) << n;
  for (std::uint32_t n : {3u, next}) EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(n))) << n;
  EXPECT_EQ(ErrorCodeOf([&] { mine->LockRecord(7); }), 10258);
  mine->CommitTableTransaction(false, true);
  for (std::uint32_t n : {2u, 10u, next - 2}) EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(n))) << n;
  EXPECT_TRUE(theirs->IsRecordLocked(7));
  EXPECT_TRUE(IsByteLocked(DataPath(), RecordByte(7)));

  // Each transaction counts its own locks: once the other record is free the range is taken.
  theirs->UnlockRecord(7);
  mine->StartTableTransaction(false);
  LockScattered(*mine, 2, 3002);
  EXPECT_TRUE(mine->RecordsEscalated());
  mine->CommitTableTransaction(false, true);
}

// Both sessions belong to one engine here, so the refusals between them cannot rest on the file's
// locks, which do not conflict within one handle.
TEST_F(RecordLockRangeTest, AnotherSessionOfThisProcessKeepsItsRecordAndIsKeptOffTheRange) {
  MakeTable("t");
  TDataSession session(&fEngine), neighbour(&fEngine);
  RefuseAtOnce(neighbour);
  TDataTable* mine = OpenT(session);
  TDataTable* theirs = OpenT(neighbour);
  // Its byte is on the handle that both tables share: no range over it.
  theirs->LockRecord(5);
  theirs->ReadUnlockTable();
  mine->StartTableTransaction(false);
  const std::uint32_t next = LockScattered(*mine, 10, 3010);
  EXPECT_FALSE(mine->RecordsEscalated());
  EXPECT_FALSE(CanLock(*theirs, next - 2));
  mine->CommitTableTransaction(false, true);
  // The commit frees the transaction's bytes one by one and must leave the neighbour's byte,
  // though it is held through the same handle.
  EXPECT_TRUE(IsByteLocked(DataPath(), RecordByte(5)));
  EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(next - 2)));
  theirs->UnlockRecord(5);
  EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(5)));

  // Under the range the other session gets no record, changed or not, nor
  // the table; its semaphores lie outside the range.
  mine->StartTableTransaction(false);
  // The result less 2 is the last record locked, so last + 1 is a gap that only the range covers.
  const std::uint32_t last = LockScattered(*mine, 10, 20010) - 2;
  ASSERT_TRUE(mine->RecordsEscalated());
  for (std::uint32_t n : {10u, last, 3u, last + 1}) EXPECT_FALSE(CanLock(*theirs, n)) << n;
  EXPECT_EQ(ErrorCodeOf([&] { theirs->LockTable(); }), 10241);
  // The refused attempts must leave no trace in the other table: it neither counts record 10 as
  // its own nor may unlock it, which gives 10242.
  EXPECT_FALSE(theirs->IsRecordLocked(10));
  EXPECT_EQ(ErrorCodeOf([&] { theirs->UnlockRecord(10); }), 10242);
  EXPECT_TRUE(theirs->LockSemaphore(1));
  EXPECT_TRUE(theirs->UnlockSemaphore(1));
  mine->RollbackTableTransaction();
  for (std::uint32_t n : {10u, last, 3u}) EXPECT_TRUE(CanLock(*theirs, n)) << n;
}

// A caller that tells how many locks will follow gets the range early. The rows show that 600
// expected is enough and 100 is not, while 450 already locked and 100 expected, 550 together, is
// enough again. Outside a transaction no number takes it.
TEST_F(RecordLockRangeTest, ExpectedRecordsTakeTheRangeAtTheNextByteWhenEnough) {
  struct TCase {
    const char* name;
    bool transaction;
    std::uint32_t before;    // records locked in the transaction first
    std::uint32_t expected;  // told, 0 for an expectation ended again
    bool escalated;          // by the next record's lock
  };
  const TCase cases[] = {
      {"many", true, 0, 600, true},
      {"few", true, 0, 100, false},
      {"with those before", true, 450, 100, true},
      {"ended", true, 0, 0, false},
      {"outside a transaction", false, 0, 600, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeTable("t");
    TDataSession session(&fEngine);
    TDataTable* mine = OpenT(session);
    if (c.transaction) mine->StartTableTransaction(false);
    for (std::uint32_t n = 1; n <= c.before; ++n) {
      mine->LockRecord(n);
      mine->UnlockRecord(n);
    }
    mine->ExpectRecordLocks(600);
    // The later call replaces the earlier one: after 600 and then 100 no range may be taken, and 0
    // withdraws the expectation altogether.
    if (c.expected != 600) mine->ExpectRecordLocks(c.expected);
    mine->LockRecord(1000);
    mine->ReadUnlockTable();
    EXPECT_EQ(mine->RecordsEscalated(), c.escalated);
    mine->UnlockRecord(1000);
    if (c.transaction) mine->CommitTableTransaction(false, true);
    EXPECT_FALSE(mine->RecordsEscalated());
    // In a transaction the commit frees this byte; outside one the unlock before has done so.
    EXPECT_FALSE(IsByteLocked(DataPath(), RecordByte(1000)));
  }
}

// A refused early range must not fail the record's own lock, nor be tried again at each following
// lock; the count of locks made decides from then on.
TEST_F(RecordLockRangeTest, ExpectedRangeRefusedLeavesTheUsualSchedule) {
  MakeTable("t");
  TDataEngine other;
  ActivateWithLockWaits(other, 0, 1);
  TDataSession session(&fEngine), elsewhere(&other);
  RefuseAtOnce(session);
  TDataTable* mine = OpenT(session);
  TDataTable* theirs = OpenT(elsewhere);
  theirs->LockRecord(7);
  theirs->ReadUnlockTable();
  mine->StartTableTransaction(false);
  mine->ExpectRecordLocks(3000);
  // The expected 3000 would be enough, but record 7 is held elsewhere, so record 2 gets only its
  // own byte.
  mine->LockRecord(2);
  mine->UnlockRecord(2);
  EXPECT_FALSE(mine->RecordsEscalated());
  theirs->UnlockRecord(7);
  // Not at once: at the usual count.
  mine->LockRecord(4);
  mine->UnlockRecord(4);
  EXPECT_FALSE(mine->RecordsEscalated());
  LockScattered(*mine, 6, 3006);
  EXPECT_TRUE(mine->RecordsEscalated());
  mine->CommitTableTransaction(false, true);
}

// No lock bytes in a file can be asked about here, so every check goes through the tables
// themselves.
TEST_F(RecordLockRangeTest, InMemoryTablesOfTwoSessionsFollowTheSameRules) {
  TDataSession session(&fEngine), neighbour(&fEngine);
  RefuseAtOnce(session);
  RefuseAtOnce(neighbour);
  TDataDirectory* directory = session.OpenDataDirectory("Memory", "", false, false);
  // The new table is closed first; each session then opens "m" for itself and both reach the same
  // records.
  directory->CloseTable(directory->CreateTable("m", false, TextAndBlobTable(), "", false), true, false, false, false);
  TDataTable* mine = directory->OpenTable("m", "", false, false, false, false, false, false);
  TDataTable* theirs =
      neighbour.OpenDataDirectory("Memory", "", false, false)->OpenTable("m", "", false, false, false, false, false, false);
  theirs->LockRecord(5);
  theirs->ReadUnlockTable();
  mine->StartTableTransaction(false);
  LockScattered(*mine, 10, 3010);
  EXPECT_FALSE(mine->RecordsEscalated()) << "the other session holds a record";
  mine->CommitTableTransaction(false, true);
  // The transaction is over, and the neighbour's record has outlived its commit.
  EXPECT_FALSE(CanLock(*mine, 5));
  theirs->UnlockRecord(5);

  mine->StartTableTransaction(false);
  mine->LockRecord(3);  // still locked after the end
  const std::uint32_t next = LockScattered(*mine, 10, 20010);
  ASSERT_TRUE(mine->RecordsEscalated());
  for (std::uint32_t n : {3u, 10u, next - 2, next}) EXPECT_FALSE(CanLock(*theirs, n)) << n;
  mine->CommitTableTransaction(false, true);
  EXPECT_FALSE(CanLock(*theirs, 3));
  for (std::uint32_t n : {10u, next - 2, next}) EXPECT_TRUE(CanLock(*theirs, n)) << n;
  mine->UnlockRecord(3);
  EXPECT_TRUE(CanLock(*theirs, 3));
}

}  // namespace
