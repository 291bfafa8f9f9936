/*
 * Exercises the table operations that work on its data, index and BLOB files as a whole: backup
 * and restore of the index, emptying, header repair, flushing of marked headers, discarding of
 * buffers and the start of a transaction. The tests change a table under a write lock, then
 * compare the bytes or sizes on disk with what the table reports in memory. A second session often
 * opens the same table to show what has really reached the files. The order of lock, change, flush
 * and unlock matters throughout, since changes stay in the caches until something flushes them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tableengine/storage/IndexFileHeader.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

namespace fs = std::filesystem;

// A secondary index on the text field.
TIndexDescriptor ByNameIndex() {
  TIndexDescriptor index;
  index.SetName("ByName");
  index.SetFieldCount(1);
  index.SetKeyField(1, 1);
  index.SetKeySize(26);  // the key width 21 + 1, + 4 for an index that is not unique
  return index;
}

// Overwrites bytes in place. Both the in and the out flag are needed: with out alone the stream
// would empty the file on opening.
void PatchFile(const std::string& path, std::int64_t offset, const TBytes& bytes) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(offset);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Leaves a torn unit at the end of a file, as long as count is not a whole number of units.
void AppendToFile(const std::string& path, std::size_t count) {
  std::ofstream(path, std::ios::binary | std::ios::app) << std::string(count, '\x7F');
}

class DataTableFilesTest : public TableTest {
protected:
  // Opens the table shared, as the last argument asks for exclusive use. With verify set the
  // headers are checked on opening and a damaged table is refused with an error; without it the
  // table opens, which the repair test needs.
  TDataTable* Open(TDataDirectory* directory, const std::string& name = "t", bool verify = false) {
    return directory->OpenTable(name, "", verify, false, false, false, false, false);
  }
};

// The index is added and the record set under the write lock, with no flush by the test. That the
// backup equals the index file and that another session reads "one" shows that the backup writes
// the cached changes out first.
TEST_F(DataTableFilesTest, IndexBackupIsTakenOfTheFlushedTable) {
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  TDataTable* table = Open(directory);
  table->WriteLockTable();
  table->IndexFile().AddSecondaryIndex(ByNameIndex());
  SetRecordText(*table, 1, "one");
  table->BackupIndexFile(directory);
  table->WriteUnlockTable();

  const TBytes backup = FileBytes(fDir.file("t.ibk"));
  // Guards the reads below, which take a counter and the change number from the first bytes of the
  // copy. The change number is the first 32-bit value of the file, low byte first.
  ASSERT_GE(backup.size(), 512u);
  EXPECT_EQ(backup, FileBytes(fDir.file("t.idx")));
  EXPECT_EQ(backup[TIndexFileHeader::kOfsSecondaryCount], 1) << "the index added before is in the copy";
  EXPECT_EQ(ReadUInt32LE(backup.data()), table->IndexChangeCounter());
  TDataSession other(&fEngine);
  TDataTable* theirs = Open(OpenDirectory(other));
  EXPECT_EQ(RecordText(*theirs, 1), "one") << "the data file was flushed as well";
}

// The backup is taken before an index is added, so the saved and the current index file differ and
// each outcome can be told apart. Unless it is to be deleted, the backup ends up beside the table:
// in the first case the index file gets the saved bytes, the copy in the work folder is gone, and
// the table's own folder holds the backup.
TEST_F(DataTableFilesTest, RestoredIndexFileAndWhereItsBackupGoes) {
  struct TCase {
    bool otherDirectory;
    bool keepCurrent;
    bool deleteBackup;
  };
  const std::vector<TCase> cases = {{true, false, false}, {true, true, false}, {true, false, true},
                                    {false, false, false}, {false, true, true}};
  TempDir work;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(std::to_string(c.otherDirectory) + std::to_string(c.keepCurrent) + std::to_string(c.deleteBackup));
    // Each case has its own table name, so a backup left by one case cannot satisfy the checks of
    // the next.
    const std::string name = "t" + std::to_string(i);
    MakeTable(name);
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    TDataDirectory* backupDirectory =
        c.otherDirectory ? session.OpenDataDirectory("work", work.path().string(), false, false) : directory;
    const std::string backupPath = backupDirectory->Folder() + name + ".ibk";
    const std::string ownBackupPath = fDir.file(name + ".ibk");
    const std::string indexPath = fDir.file(name + ".idx");
    TDataTable* table = Open(directory, name);

    table->BackupIndexFile(backupDirectory);
    const TBytes saved = FileBytes(indexPath);
    ASSERT_EQ(FileBytes(backupPath), saved);
    // The new index has to be in the file, not just in memory, before its bytes are taken as the
    // changed state; the assertion below stops the case if the two states are equal.
    WriteLocked(*table, [&] { table->IndexFile().AddSecondaryIndex(ByNameIndex()); });
    const TBytes changed = FileBytes(indexPath);
    ASSERT_NE(changed, saved);

    table->WriteLockTable();
    table->RestoreIndexFile(backupDirectory, c.keepCurrent, c.deleteBackup);
    table->FlushTable(false);
    table->WriteUnlockTable();
    EXPECT_EQ(FileBytes(indexPath), c.keepCurrent ? changed : saved);
    EXPECT_EQ(table->IndexFile().GetSecondaryIndexCount(), c.keepCurrent ? 1 : 0) << "the index in memory follows";
    // When the backup lies in the table's own folder both paths are the same file, so it stays
    // unless deleted. A backup from another folder is gone from there in either case, moved or
    // deleted.
    EXPECT_EQ(fs::exists(backupPath), !c.deleteBackup && !c.otherDirectory);
    EXPECT_EQ(fs::exists(ownBackupPath), !c.deleteBackup);
    if (!c.deleteBackup) {
      EXPECT_EQ(FileBytes(ownBackupPath), saved);
    }

    // Closing and opening again with verification shows that the files on disk agree with each
    // other, not just with the table object that did the restoring.
    directory->CloseTable(table, true, false, false, false);
    table = directory->OpenTable(name, "", true, false, false, false, false, false);
    EXPECT_EQ(table->IndexFile().GetSecondaryIndexCount(), c.keepCurrent ? 1 : 0);
  }
}

// A missing backup matters when its content is needed: restoring over the current index fails with
// 11010. With the current index kept and the backup to be deleted, nothing has to be read and the
// call passes.
TEST_F(DataTableFilesTest, RestoringFromAMissingIndexBackup) {
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  TDataTable* table = Open(directory);
  const TBytes index = FileBytes(fDir.file("t.idx"));
  EXPECT_EQ(ErrorCodeOf([&] { table->RestoreIndexFile(directory, false, false); }), 11010);
  EXPECT_EQ(FileBytes(fDir.file("t.idx")), index) << "the index file is left as it was";
  EXPECT_EQ(ErrorCodeOf([&] { table->RestoreIndexFile(directory, true, true); }), 0)
      << "a backup that is not there needs no deleting";
}

// Runs once for an exclusive and once for a shared table, since the two reach the disk in
// different ways. Afterwards the data file ends where its first record would start and the BLOB
// file is down to 512 bytes, while the fields and the secondary index are kept.
TEST_F(DataTableFilesTest, ResetFilesEmptiesTheTableAndLeavesValidFiles) {
  TTableDefinition definition = TextAndBlobTable();
  definition.SecondaryIndexes.push_back(ByNameIndex());
  for (const bool exclusive : {true, false}) {
    SCOPED_TRACE(exclusive ? "exclusive" : "shared");
    MakeTable("t", definition);
    TDataSession session(&fEngine), other(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    TDataTable* table = directory->OpenTable("t", "", false, false, false, false, false, exclusive);
    WriteLocked(*table, [&] {
      for (std::int32_t n = 1; n <= 3; ++n) SetRecordText(*table, n, "record " + std::to_string(n));
      WriteBlobValue(*table, 2000);
    });
    const std::int64_t emptyDataSize = table->DataFile().FirstBufferOffset();
    // The second session opens the filled table before the reset, so that it holds counts that go
    // out of date. An exclusive table leaves no room for a second opener, hence the null pointer.
    TDataTable* theirs = exclusive ? nullptr : Open(OpenDirectory(other));

    // An exclusive table is written when it closes, a shared one by the cursor after the change.
    table->WriteLockTable();
    SetRecordText(*table, 4, "cached");  // dropped with the caches, not written after the cut
    table->ResetFiles();
    EXPECT_EQ(table->DataUnitCount(), 0);
    EXPECT_EQ(table->DataFile().GetRecordCount(), 0);
    EXPECT_EQ(table->BlobUnitCount(), 0);
    EXPECT_EQ(table->DataFile().BufferCount(), 0);
    if (exclusive) {
      directory->CloseTable(table, true, false, false, false);
    } else {
      table->FlushTable(false);
      table->WriteUnlockTable();
    }
    EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(fDir.file("t.dat"))), emptyDataSize);
    EXPECT_EQ(fs::file_size(fDir.file("t.idx")), 0x6200u);
    EXPECT_EQ(fs::file_size(fDir.file("t.blb")), 512u);
    if (theirs) {
      // The read lock returns true when the table has changed since this session last looked, and
      // its counts are then renewed. The lock must be given back before the counts are read here,
      // as they stay in memory.
      EXPECT_TRUE(theirs->ReadLockTable()) << "another session notices the emptied table";
      theirs->ReadUnlockTable();
      EXPECT_EQ(theirs->DataUnitCount(), 0);
      EXPECT_EQ(theirs->BlobUnitCount(), 0);
    }

    TDataSession fresh(&fEngine);
    TDataTable* reopened = Open(OpenDirectory(fresh), "t", true);
    EXPECT_EQ(reopened->DataFile().GetFieldCount(), 2) << "the definitions stay";
    EXPECT_EQ(reopened->IndexFile().GetSecondaryIndexCount(), 1);
    EXPECT_EQ(reopened->IndexFile().GetIndexDescriptor(1).Name(), "ByName");
    EXPECT_EQ(reopened->DataUnitCount(), 0);
    // Writing to the emptied table shows that its files can be used again from the start: the new
    // text becomes record 1 and the new BLOB value takes the first unit.
    WriteLocked(*reopened, [&] {
      SetRecordText(*reopened, 1, "new");
      WriteBlobValue(*reopened, 100);
    });
    EXPECT_EQ(RecordText(*reopened, 1), "new");
    EXPECT_EQ(reopened->BlobUnitCount(), 1);
  }
}

// Damages all three files, then verifies, repairs and verifies once more from a fresh session. The
// log lists the findings in the order data, index, BLOB.
TEST_F(DataTableFilesTest, RepairHeadersReportsAndMendsEachFile) {
  MakeTable("t");
  {
    TDataSession session(&fEngine);
    TDataTable* table = Open(OpenDirectory(session));
    WriteLocked(*table, [&] {
      SetRecordText(*table, 1, "one");
      SetRecordText(*table, 2, "two");
      WriteBlobValue(*table, 600);
    });
  }
  // The sizes are taken after the session has ended, so the writes are complete and the numbers
  // can serve as the target of the repair.
  const std::uintmax_t dataSize = fs::file_size(fDir.file("t.dat"));
  const std::uintmax_t blobSize = fs::file_size(fDir.file("t.blb"));
  // A torn record and a torn block at the ends, a free-page pointer beyond the index file.
  AppendToFile(fDir.file("t.dat"), 5);
  AppendToFile(fDir.file("t.blb"), 7);
  // The four bytes are stored low byte first: 0xE7 + 0x03 * 256 = 999, a page far beyond the end
  // of the small index file.
  PatchFile(fDir.file("t.idx"), TIndexFileHeader::kOfsFirstFreePage, {0xE7, 0x03, 0, 0});

  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  EXPECT_EQ(ErrorCodeOf([&] { Open(directory, "t", true); }), 8961) << "verification on open refuses it";
  TDataTable* table = Open(directory);
  const std::vector<TBytes> damaged = TableBytes();

  TTestCursor verifier;
  TDataTable::TRepairResult result = table->RepairHeaders(&verifier, true);
  EXPECT_FALSE(result.Data);
  EXPECT_FALSE(result.Index);
  EXPECT_FALSE(result.Blob);
  EXPECT_EQ(verifier.fLog, (std::vector<std::string>{"Physical records not aligned on even record size boundaries",
                                                      "Invalid free index page pointer",
                                                      "BLOB blocks not aligned on even block size boundaries"}));
  // An empty pass under the write lock gives any header left marked for writing the chance to
  // reach the files. The comparison would then show that verifying had touched something.
  WriteLocked(*table, [] {});
  EXPECT_EQ(TableBytes(), damaged) << "verifying changes nothing";

  TTestCursor repairer;
  result = table->RepairHeaders(&repairer, false);
  // The three results tell how each file was found, so they are false after a successful repair
  // too. The ending "error fixed" in the log tells the two runs apart.
  EXPECT_FALSE(result.Data);
  EXPECT_FALSE(result.Index);
  EXPECT_FALSE(result.Blob);
  EXPECT_EQ(repairer.fLog,
            (std::vector<std::string>{"Physical records not aligned on even record size boundaries, error fixed",
                                      "Invalid free index page pointer, error fixed",
                                      "BLOB blocks not aligned on even block size boundaries, error fixed"}));
  // The pass under the lock comes before the sizes are read. The 5 and 7 stray bytes must be gone,
  // and both files back at the sizes noted before the damage.
  WriteLocked(*table, [] {});
  EXPECT_EQ(fs::file_size(fDir.file("t.dat")), dataSize);
  EXPECT_EQ(fs::file_size(fDir.file("t.blb")), blobSize);

  // The index's page pointers are left to the index rebuild that follows a repair.
  TDataSession fresh(&fEngine);
  TDataTable* mended = Open(OpenDirectory(fresh));
  TTestCursor checker;
  result = mended->RepairHeaders(&checker, true);
  EXPECT_TRUE(result.Data);
  EXPECT_FALSE(result.Index);
  EXPECT_TRUE(result.Blob);
  EXPECT_EQ(checker.fLog, std::vector<std::string>{"Invalid free index page pointer"});
  // The cut took just the torn end: the last whole record is still there.
  EXPECT_EQ(RecordText(*mended, 2), "two");
}

// A table without BLOB fields has no use for a BLOB file, so a stray one of the same name must be
// neither opened nor judged. Its unreadable content would otherwise make the result false or fill
// the log.
TEST_F(DataTableFilesTest, RepairHeadersCountsTheBlobHeaderValidWithoutBlobFields) {
  TTableDefinition definition;
  definition.Fields = MakeFields({MakeField("Name", dtString, 20)});
  MakeTable("plain", definition);
  std::ofstream(fDir.file("plain.blb"), std::ios::binary) << "not a BLOB file";
  TDataSession session(&fEngine);
  TDataTable* table = Open(OpenDirectory(session), "plain");
  ASSERT_FALSE(table->HasBlobFields());
  for (const bool verifyOnly : {true, false}) {
    TTestCursor cursor;
    const TDataTable::TRepairResult result = table->RepairHeaders(&cursor, verifyOnly);
    EXPECT_TRUE(result.Data && result.Index && result.Blob) << verifyOnly;
    EXPECT_TRUE(cursor.fLog.empty());
  }
  EXPECT_FALSE(table->BlobFile().IsOpen());
}

// Marking a header changes nothing on disk until FlushTable runs. The data header goes out with
// the index or BLOB header as well, because other sessions look there to learn of a change:
// marking the index alone alters the first and second files and leaves the third.
TEST_F(DataTableFilesTest, MarkedHeadersReachTheFilesWithTheNextFlushOnly) {
  struct TCase {
    bool data;
    bool index;
    bool blob;
  };
  MakeTable("t");
  TDataSession session(&fEngine), other(&fEngine);
  TDataTable* table = Open(OpenDirectory(session));
  // This session stays open through all cases. Its read lock in each pass brings it up to date, so
  // the answer in the next pass speaks of that pass alone.
  TDataTable* theirs = Open(OpenDirectory(other));
  for (const TCase& c : std::vector<TCase>{{false, false, false},
                                           {true, false, false},
                                           {false, true, false},
                                           {false, false, true},
                                           {true, true, true}}) {
    SCOPED_TRACE(std::to_string(c.data) + std::to_string(c.index) + std::to_string(c.blob));
    const bool any = c.data || c.index || c.blob;
    // The bytes come in the order data, index, BLOB, which the indexes 0 to 2 below rely on.
    const std::vector<TBytes> before = TableBytes();
    table->WriteLockTable();
    table->MarkHeadersDirty(c.data, c.index, c.blob);
    table->FlushToDisk();
    EXPECT_EQ(TableBytes(), before) << "marking, and flushing to disk, write nothing";
    table->FlushTable(false);
    table->WriteUnlockTable();
    const std::vector<TBytes> after = TableBytes();
    EXPECT_EQ(after[0] != before[0], any) << "the data header is written with any other";
    EXPECT_EQ(after[1] != before[1], c.index);
    EXPECT_EQ(after[2] != before[2], c.blob);
    EXPECT_EQ(theirs->ReadLockTable(), any) << "another session sees it through the data header";
    theirs->ReadUnlockTable();
    EXPECT_EQ(theirs->IndexChangeCounter(), table->IndexChangeCounter());
    EXPECT_EQ(theirs->BlobChangeCounter(), table->BlobChangeCounter());
  }
}

// Changes an existing record, adds another, writes a BLOB value and adds an index, all in the
// caches, then drops the lot. Counts, the index descriptor and the text of record 1 must return to
// what the files hold.
TEST_F(DataTableFilesTest, DiscardedBuffersLeaveTheFilesAsTheyWere) {
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataTable* table = Open(OpenDirectory(session));
  WriteLocked(*table, [&] { SetRecordText(*table, 1, "old"); });
  const std::vector<TBytes> before = TableBytes();

  table->WriteLockTable();
  SetRecordText(*table, 1, "new");
  SetRecordText(*table, 2, "added");
  WriteBlobValue(*table, 1000);
  table->IndexFile().AddSecondaryIndex(ByNameIndex());
  table->DiscardBuffers(true, true, true);
  EXPECT_EQ(table->DataUnitCount(), 1);
  EXPECT_EQ(table->DataFile().GetRecordCount(), 1);
  EXPECT_EQ(table->BlobUnitCount(), 0);
  EXPECT_EQ(table->IndexFile().GetSecondaryIndexCount(), 0);
  EXPECT_TRUE(table->IndexFile().GetIndexDescriptor(1).Name().empty());
  EXPECT_EQ(RecordText(*table, 1), "old");
  // A flush after the discard would write any buffer or header still marked as changed, so equal
  // bytes prove that none was left.
  table->FlushTable(false);
  table->WriteUnlockTable();
  EXPECT_EQ(TableBytes(), before);
}

// A rollback throws away what is cached, so a change made before the transaction must be on disk
// when it starts or it would be lost too. An exclusive table keeps such changes in memory, which
// makes the flush at the start necessary.
TEST_F(DataTableFilesTest, ExclusiveTableIsFlushedBeforeItJoinsATransaction) {
  for (const bool allTables : {false, true}) {
    SCOPED_TRACE(allTables ? "all tables" : "listed");
    const std::string name = allTables ? "all" : "listed";
    {
      TDataSession session(&fEngine);
      TDataDirectory* directory = OpenDirectory(session);
      TDataTable* table = directory->CreateTable(name, false, TextAndBlobTable(), "", false);
      ASSERT_TRUE(table->Exclusive());
      SetRecordText(*table, 1, "before");  // an exclusive table keeps it in the cache
      // The size before the start is the yardstick: the cached record is not counted in it, so
      // growth means that the start of the transaction wrote it.
      const std::uintmax_t size = fs::file_size(fDir.file(name + ".dat"));
      // An empty list takes in all open tables of the directory; otherwise the tables are named.
      // Both ways must flush first.
      directory->StartTransaction(allTables ? std::vector<std::string>{} : std::vector<std::string>{name});
      ASSERT_TRUE(table->InTransaction());
      EXPECT_GT(fs::file_size(fDir.file(name + ".dat")), size) << "the change before it reached the file";
      SetRecordText(*table, 1, "inside");
      SetRecordText(*table, 2, "inside too");
      // Undoes the changed record 1 and the added record 2. The count returns to 1 and the text to
      // "before", the state flushed at the start.
      directory->Rollback();
      EXPECT_EQ(table->DataUnitCount(), 1);
      EXPECT_EQ(RecordText(*table, 1), "before");
      directory->CloseTable(table, true, false, false, false);
    }
    // The first session has ended by now, so this one reads from the files alone and, opening with
    // verification, also confirms that their headers are consistent.
    TDataSession session(&fEngine);
    TDataTable* table = Open(OpenDirectory(session), name, true);
    EXPECT_EQ(table->DataUnitCount(), 1);
    EXPECT_EQ(RecordText(*table, 1), "before");
  }
}

}  // namespace
