/*
 * Exercises how a cursor locks, buffers and finds its place in a table shared or held exclusively.
 * The tests start from MakeTable, then compare lock state, the bytes of the data file and the
 * numbers read back. Comparing file bytes with what the cursor reports separates changes held in
 * memory from changes written out. The last tests cover field lookups and the read lock taken
 * during an open.
 */
#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/DataTableLocks.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

class CursorLocksTest : public CursorTest {
protected:
  // Creates and opens table t with Numbers 1 to records in append order, indexed by ByNumber. The
  // caller owns the returned cursor and must delete it.
  TDataCursor* MakeTable(bool exclusive, int records = 3) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Add(Index("ByNumber", {1}));
    Create("t", spec);
    TDataCursor* cursor = Open("t", exclusive);
    for (int i = 1; i <= records; ++i) AppendInt(*cursor, i);
    return cursor;
  }
};

}  // namespace

TEST_F(CursorLocksTest, AnExclusiveCursorTakesNoLocksAndDefersHeaders) {
  TDataCursor* cursor = MakeTable(true);
  cursor->LockRecord(1);
  cursor->LockRecord(2);
  // On a shared cursor this call would raise 10241 after the record locks; here all three calls
  // succeed without locking anything.
  cursor->LockTable();
  EXPECT_FALSE(cursor->Table()->IsRecordLocked(1));
  EXPECT_FALSE(cursor->Table()->TableLocked());
  const TBytes before = FileBytes(fDir.file("t.dat"));
  AppendInt(*cursor, 99);
  // With the first argument false the flush leaves the file untouched even though a record was
  // appended; passing true below writes it out.
  cursor->FlushBuffers(false, false, false, true, true);
  EXPECT_EQ(FileBytes(fDir.file("t.dat")), before);
  cursor->FlushBuffers(true, false, false, true, true);
  EXPECT_NE(FileBytes(fDir.file("t.dat")), before);
  delete cursor;
}

TEST_F(CursorLocksTest, TableLockAfterRecordLocksIsRefused) {
  TDataCursor* cursor = MakeTable(false);
  cursor->LockRecord(2);
  EXPECT_TRUE(cursor->Table()->IsRecordLocked(2));
  EXPECT_EQ(CodeOf([&] { cursor->LockTable(); }), 10241);
  cursor->UnlockRecord(2);
  // The lock is already gone, so a second unlock is an error and not a silent no-op.
  EXPECT_EQ(CodeOf([&] { cursor->UnlockRecord(2); }), 10242);
  cursor->LockTable();
  EXPECT_TRUE(cursor->Table()->TableLocked());
  cursor->UnlockTable();
  delete cursor;
}

TEST_F(CursorLocksTest, RecordUnlockedInATransactionStaysHeldUntilItEnds) {
  TDataCursor* cursor = MakeTable(false);
  fDatabase->StartTransaction();
  cursor->LockRecord(1);
  cursor->UnlockRecord(1);
  // Inside a transaction an unlock only marks the record as finished with; the commit is what lets
  // go of it.
  EXPECT_TRUE(cursor->Table()->IsRecordHeld(1));
  fDatabase->Commit(false, true);
  EXPECT_FALSE(cursor->Table()->IsRecordHeld(1));
  EXPECT_FALSE(cursor->Table()->IsRecordLocked(1));
  delete cursor;
}

TEST_F(CursorLocksTest, ChangesOfARolledBackTransactionVanish) {
  TDataCursor* cursor = MakeTable(false);
  const TBytes before = FileBytes(fDir.file("t.dat"));
  fDatabase->StartTransaction();
  AppendInt(*cursor, 50);
  AppendInt(*cursor, 60);
  // The cursor counts its own uncommitted appends, 3 + 2, while the file still has its old bytes.
  EXPECT_EQ(cursor->GetTotalRecordCount(), 5);
  EXPECT_EQ(FileBytes(fDir.file("t.dat")), before);
  fDatabase->Rollback();
  // Reading through the index shows that the entries for 50 and 60 were rolled back along with
  // their records.
  cursor->SetIndexName("ByNumber");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_TRUE(cursor->VerifyIndex(1));
  // A rollback must leave the table fit for a further transaction, whose append does survive.
  fDatabase->StartTransaction();
  AppendInt(*cursor, 70);
  fDatabase->Commit(false, true);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1, 2, 3, 70}));
  delete cursor;
}

TEST_F(CursorLocksTest, AppendWithoutRepositionKeepsThePosition) {
  TDataCursor* cursor = MakeTable(true, 0);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // Appends the even numbers 0 to 198, leaving gaps for the odd ones to fall between them in index
  // order.
  for (int i = 0; i < 200; i += 2) {
    SetInt(*cursor, record, 1, i);
    cursor->AppendRecord(record.data());
  }
  cursor->SetIndexName("ByNumber");
  ASSERT_TRUE(cursor->SetToRecordNumber(3));  // 4
  // Many appends in front of the position, enough to split its leaf.
  for (int i = 1; i < 200; i += 2) {
    SetInt(*cursor, record, 1, i);
    // The false argument keeps the cursor on its current record instead of moving it to the new
    // one.
    cursor->AppendRecord(record.data(), false);
  }
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 4);
  std::vector<std::int32_t> following;
  while (cursor->GetNextRecord(record.data()) == 0) following.push_back(GetInt(*cursor, record.data(), 1));
  // The table now holds 0 to 199, so 5 to 199 follow the record with 4, which makes 195 records. A
  // stale position in the split leaf would skip or repeat some.
  ASSERT_EQ(following.size(), 195u);
  EXPECT_EQ(following.front(), 5);
  EXPECT_EQ(following.back(), 199);
  delete cursor;
}

TEST_F(CursorLocksTest, FieldLookupsByName) {
  TDataCursor* cursor = MakeTable(false, 0);
  EXPECT_TRUE(cursor->FieldNameExists("NAME"));
  // Names match regardless of case. A missing name raises 9985 here, whereas the TableField
  // lookups below report it with -1 or a null pointer.
  EXPECT_EQ(cursor->FieldDescByName("number").FieldNumber(), 1);
  EXPECT_EQ(CodeOf([&] { cursor->FieldDescByName("Missing"); }), 9985);
  EXPECT_EQ(cursor->TableFieldNumberByName("RecordID"), -1);
  EXPECT_EQ(cursor->TableFieldNumberByName("Name"), 2);
  EXPECT_EQ(cursor->TableFieldByName("none"), nullptr);
  EXPECT_EQ(cursor->GetFieldDesc(2).FieldNumber(), 2);
  // Field numbers run from 1 to 2, so 3 and 0 are the nearest misses. The smallest int is written
  // as a subtraction because 2147483648 does not fit in an int literal.
  for (int number : {3, 0, -1, -2147483647 - 1, 2147483647})
    EXPECT_EQ(CodeOf([&] { cursor->GetFieldDesc(number); }), 9985) << number;
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  EXPECT_EQ(CodeOf([&] { cursor->SetFieldValue(0, record.data(), nullptr); }), 9985);
  delete cursor;
}

// Opening a table, checking its indexes and reading the first record run
// under one read lock, given back when the open ends: a table opened fresh,
// one opened again while another cursor holds it, and one opened in a
// transaction hold no read lock afterwards.
TEST_F(CursorLocksTest, AnOpenGivesBackTheReadLockItReadUnder) {
  // Deleting the cursor at once leaves the three records on disk, so the next open starts fresh.
  delete MakeTable(false);
  const auto readLocked = [](TDataCursor& cursor) {
    // Tests the read bit in the table's own lock slot, which shows the lock state directly without
    // provoking a conflict.
    return (cursor.Table()->LockSlot()->Flags() & TDataTableLocks::kReadFlag) != 0;
  };
  TDataCursor* first = Open("t");
  EXPECT_FALSE(readLocked(*first));
  EXPECT_EQ(Ints(*first, 1), (std::vector<std::int32_t>{1, 2, 3}));
  // The first cursor is still open here, so this covers opening a table that is already in use.
  TDataCursor* second = Open("t");
  EXPECT_FALSE(readLocked(*second));
  delete second;
  delete first;
  fDatabase->StartTransaction();
  TDataCursor* inTransaction = Open("t");
  AppendInt(*inTransaction, 4);
  fDatabase->Commit(false, true);
  // Checked after the commit, once the transaction's own locks have ended too.
  EXPECT_FALSE(readLocked(*inTransaction));
  delete inTransaction;
  // A writer of another directory finds the table free.
  TDataDirectory* other = fSession->OpenDataDirectory("db2", Folder(), false, false);
  {
    // This cursor lives on the stack and closes with the block. It opens the same folder through a
    // second directory, and must see the committed 4 before its own 5.
    TDataCursor writer(other);
    writer.SetTableName("t");
    writer.OpenCursor();
    AppendInt(writer, 5);
    EXPECT_EQ(Ints(writer, 1), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  }
}
