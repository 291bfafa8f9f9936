// Changes of a record inside a transaction or on an exclusive table, of an
// unindexed field and of fields an index, the full-text index or a BLOB
// follows: each stores the record with its digest, number and RecordID,
// keeps every index, word and BLOB in step, and goes with its transaction;
// a change whose writing fails leaves the record as it was.

#include "tableengine/cursor/tests/BlobTableSupport.h"
#include "tableengine/storage/FileRegistry.h"
#include "tableengine/storage/MD5Routines.h"
#include "tableengine/storage/tests/FaultFileLayer.h"

using namespace qvt::test;

namespace {

// Field numbers start at 1, and the helpers below use them both to address values in a record
// buffer and to name the key fields of the indexes.
constexpr int kNumber = 1;  // the primary index's, unique
constexpr int kName = 2;    // ByName
constexpr int kCount = 3;   // no index; at most 1000
constexpr int kTitle = 4;   // the full-text index's only field, where it has one
constexpr int kNotes = 5;   // a memo, where the table has one
constexpr int kRecords = 12;

enum TScope { scTransaction, scExclusive };

// Describes one kind of change. ChangeOddRecords and ExpectRecords read Field and the two flags
// but not Scope; the test body acts on Scope by opening the table exclusively or by starting a
// transaction.
struct TCase {
  const char* What;
  TScope Scope;
  int Field;  // the field each change sets
  bool TextIndex;
  bool Blob;
};

// The value a change gives the field of the record numbered n.
std::string NewText(int n) { return Named("changed", n); }

// Fills a table with twelve records, changes the odd-numbered ones and compares each stored record
// with what its number foretells. The even-numbered ones are the control: a change that reaches a
// neighbour shows up there. Expected values are worked out from n, the changed field and one flag,
// so the same check serves inside a transaction, after a rollback and after a reopen.
class UnkeyedModifyTest : public BlobTableTest {
protected:
  // Returns a cursor that stands open on the filled table, not exclusively; the caller deletes it.
  // Without blob the table has no field kNotes, so a case that changes kNotes must ask for one.
  TDataCursor* CreateTable(const std::string& table, bool textIndex, bool blob) {
    TTableSpec spec;
    std::vector<TFieldDescriptor> fields{Field("Number", dtInteger), Field("Name", dtString, 20),
                                         Field("Count", dtInteger), Field("Title", dtString, 30)};
    if (blob) fields.push_back(Field("Notes", dtBlob, 0, stMemo));
    // The vector counts from 0 and field numbers from 1, hence the minus 1. The limit gives a test
    // a value that ModifyRecord refuses: 2000 is over it, while the other counts used here stay
    // below 100.
    fields[kCount - 1].SetMaxValue("1000");
    spec.Fields = Numbered(fields);
    spec.Indexes[0] = Index("", {kNumber}, true);
    spec.Add(Index("ByName", {kName}));
    // The full-text index has a slot of its own in the spec, so it is set in place and not added
    // to the list as ByName is.
    if (textIndex) spec.Indexes[TDataCursor::kTextIndexSlot].SetKeyField(1, kTitle);
    Create(table, spec);
    TDataCursor* cursor = Open(table);
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (int n = 1; n <= kRecords; ++n) {
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, kNumber, n);
      // Names run from 99 down to 88 while Number runs from 1 to 12, so ByName holds the records
      // in the opposite order to the primary index, and a mix-up of the two is visible.
      SetText(*cursor, record, kName, Named("name", 100 - n));
      SetInt(*cursor, record, kCount, 0);
      SetText(*cursor, record, kTitle, Named("title", n));
      if (blob) PutBlob(*cursor, record, kNotes, Named("notes", n));
      cursor->AppendRecord(record.data());
      // The BLOB value placed in the buffer is released after the append has used it and before
      // InitRecord starts the buffer afresh.
      if (blob) cursor->FreeBlob(kNotes, record.data());
    }
    return cursor;
  }

  // Changes the field of every odd-numbered record, in Number order.
  static void ChangeOddRecords(TDataCursor& cursor, const TCase& c) {
    // An ASSERT that fails in this helper ends the helper alone; the calling test carries on and
    // then reports the records that were not changed.
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    for (int n = 1; n <= kRecords; n += 2) {
      // Each record is sought anew from the start of the index, so a change that moves the current
      // record, such as Number 1 to 1001, cannot make the loop skip or repeat one.
      ASSERT_TRUE(Seek(cursor, n, record));
      ASSERT_EQ(cursor.GetCurrentRecord(record.data(), true), 0);
      if (c.Field == kNumber) SetInt(cursor, record, kNumber, n + 1000);
      // Adds n to the stored count instead of setting it. From 0, record 3 becomes 3; if a
      // rollback had left that 3 behind, the second round of changes would give 6 and
      // ExpectRecords would fail.
      if (c.Field == kCount) SetInt(cursor, record, kCount, GetInt(cursor, record.data(), kCount) + n);
      if (c.Field == kName || c.Field == kTitle) SetText(cursor, record, c.Field, NewText(n));
      if (c.Field == kNotes) PutBlob(cursor, record, kNotes, NewText(n));
      cursor.ModifyRecord(record.data());
      if (c.Field == kNotes) cursor.FreeBlob(kNotes, record.data());
    }
  }

  // The record whose Number is n, changed or not, in Number order.
  static bool Seek(TDataCursor& cursor, int n, std::vector<std::uint8_t>& record) {
    // Goes back to the primary index, whichever order the caller had active, and leaves the cursor
    // there, standing on the record found. GetCurrentRecord and ModifyRecord then work on that
    // position.
    cursor.SetIndexName("");
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data()) == 0) {
      const std::int32_t number = GetInt(cursor, record.data(), kNumber);
      // The two forms cannot be confused: unchanged numbers lie in 1 to 12 and changed ones in
      // 1001 to 1011, so 1003 can be nothing but record 3.
      if (number == n || number == n + 1000) return true;
    }
    return false;
  }

  // Every record as stored: changed or not as asked, its digest, number and
  // RecordID right, and every index and word in step.
  static void ExpectRecords(TDataCursor& cursor, const TCase& c, bool changed,
                            const std::vector<std::uint32_t>& ids) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    for (int n = 1; n <= kRecords; ++n) {
      SCOPED_TRACE("record " + std::to_string(n));
      ASSERT_TRUE(Seek(cursor, n, record));
      // The changes touch odd numbers alone, so even records must show their first values even
      // when changed is true.
      const bool touched = changed && n % 2 == 1;
      EXPECT_EQ(GetInt(cursor, record.data(), kNumber), touched && c.Field == kNumber ? n + 1000 : n);
      EXPECT_EQ(GetText(cursor, record.data(), kName), touched && c.Field == kName ? NewText(n) : Named("name", 100 - n));
      EXPECT_EQ(GetInt(cursor, record.data(), kCount), touched && c.Field == kCount ? n : 0);
      EXPECT_EQ(GetText(cursor, record.data(), kTitle), touched && c.Field == kTitle ? NewText(n) : Named("title", n));
      const std::uint32_t physical = cursor.GetCurrentPhysicalRecord();
      EXPECT_EQ(record[0], 0);
      // The buffer starts with one byte, then the physical number at 1, the RecordID at 5 and the
      // digest at 9; 1 + 4 + 4 + 16 puts the first field at 25.
      EXPECT_EQ(ReadUInt32LE(record.data() + 1), physical);
      // The ids were taken before any change and are looked up by physical number, so this fails
      // if a change gives the record a new RecordID or swaps two of them.
      EXPECT_EQ(ReadUInt32LE(record.data() + 5), ids[physical - 1]);
      if (!c.Blob) {
        TMD5Digest digest;
        // The digest covers the fields alone, from byte 25 to the end of the buffer, and so does
        // not depend on the record's numbers. It is recomputed here just for tables without a BLOB
        // field.
        CalcMD5Digest(record.data() + 25, record.size() - 25, digest);
        EXPECT_EQ(0, std::memcmp(record.data() + 9, digest.data(), digest.size()));
      }
      if (c.TextIndex) {
        EXPECT_TRUE(cursor.CheckRecordWords(record.data()));
      }
      if (c.Blob) {
        EXPECT_EQ(ReadBlob(cursor, record, kNotes), touched && c.Field == kNotes ? NewText(n) : Named("notes", n));
      }
    }
    // Slot 0 is the primary index and slot 1 is ByName, the first one added to the spec.
    for (std::uint8_t slot : {0, 1}) {
      EXPECT_TRUE(cursor.VerifyIndex(slot)) << int(slot);
    }
    if (c.TextIndex) {
      EXPECT_TRUE(cursor.VerifyIndex(TDataCursor::kTextIndexSlot));
    }
    // Both indexes hold the values in their order, changed ones included.
    std::vector<std::int32_t> numbers;
    for (int n = 1; n <= kRecords; ++n) numbers.push_back(changed && n % 2 == 1 && c.Field == kNumber ? n + 1000 : n);
    // Sorting puts changed numbers where the index must have them: after a change of Number the
    // list is 2, 4, 6, 8, 10, 12 and then 1001, 1003 up to 1011.
    std::sort(numbers.begin(), numbers.end());
    cursor.SetIndexName("");
    EXPECT_EQ(Ints(cursor, kNumber), numbers);
    cursor.SetIndexName("ByName");
    std::vector<std::string> names;
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data()) == 0) names.push_back(GetText(cursor, record.data(), kName));
    // The count is checked beside the order because a list that lost an entry, or kept one under
    // the old key as well, could still be sorted.
    EXPECT_EQ(names.size(), std::size_t(kRecords));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  }

  // Lists RecordIDs by physical number: element 0 belongs to physical record 1. It needs a table
  // whose physical numbers stay within 1 to kRecords, and it leaves the cursor in physical order
  // until Seek selects the primary index again.
  static std::vector<std::uint32_t> RecordIDs(TDataCursor& cursor) {
    std::vector<std::uint32_t> ids(kRecords, 0);
    cursor.SetActiveIndex(TDataCursor::kPhysicalOrder);
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data()) == 0) ids[cursor.GetCurrentPhysicalRecord() - 1] = ReadUInt32LE(record.data() + 5);
    return ids;
  }
};

}  // namespace

// Takes each case through its whole course. In a transaction the changes are made twice, first
// rolled back and then committed, with a check after each step; on an exclusive table they are
// made once. A last check goes through a new cursor.
TEST_F(UnkeyedModifyTest, ChangesKeepEveryRecordIndexWordAndBlobInStep) {
  const TCase cases[] = {
      {"count in a transaction", scTransaction, kCount, false, false},
      {"count on an exclusive table", scExclusive, kCount, false, false},
      {"number in a transaction", scTransaction, kNumber, false, false},
      {"name on an exclusive table", scExclusive, kName, false, false},
      {"untexted title in a transaction", scTransaction, kTitle, false, false},
      {"texted title in a transaction", scTransaction, kTitle, true, false},
      {"texted title on an exclusive table", scExclusive, kTitle, true, false},
      {"count beside a text index", scTransaction, kCount, true, false},
      {"memo in a transaction", scTransaction, kNotes, false, true},
      {"memo on an exclusive table", scExclusive, kNotes, false, true},
      {"count beside a memo", scTransaction, kCount, false, true},
  };
  int round = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case gets a table of its own, so no case sees what an earlier one left.
    const std::string table = Named("t", ++round);
    TDataCursor* cursor = CreateTable(table, c.TextIndex, c.Blob);
    if (c.Scope == scExclusive) {
      // The cursor from CreateTable must be gone before the table can be opened exclusively.
      delete cursor;
      cursor = Open(table, true);
    }
    const std::vector<std::uint32_t> ids = RecordIDs(*cursor);
    if (c.Scope == scTransaction) {
      // Rolled back, the changes leave nothing.
      fDatabase->StartTransaction({table});
      ChangeOddRecords(*cursor, c);
      // Read through the same cursor before the transaction ends, so the records, indexes and
      // words must already show the pending changes.
      ExpectRecords(*cursor, c, true, ids);
      fDatabase->Rollback();
      ExpectRecords(*cursor, c, false, ids);
      fDatabase->StartTransaction({table});
    }
    ChangeOddRecords(*cursor, c);
    ExpectRecords(*cursor, c, true, ids);
    if (c.Scope == scTransaction) fDatabase->Commit(false, true);
    delete cursor;
    // What the files hold after the end of the transaction or the close.
    cursor = Open(table);
    ExpectRecords(*cursor, c, true, ids);
    delete cursor;
  }
}

TEST_F(UnkeyedModifyTest, AnErrorOnOneRecordLeavesTheEarlierChangesOfTheTransaction) {
  TDataCursor* cursor = CreateTable("t", false, false);
  const TCase count{"count", scTransaction, kCount, false, false};
  const std::vector<std::uint32_t> ids = RecordIDs(*cursor);
  fDatabase->StartTransaction({"t"});
  ChangeOddRecords(*cursor, count);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  ASSERT_TRUE(Seek(*cursor, 2, record));
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  // 2000 exceeds the maximum of 1000 set in CreateTable, so ModifyRecord refuses the record with
  // code 9731. Record 2 is even, so ExpectRecords then demands its old count of 0 beside the
  // changed odd ones.
  SetInt(*cursor, record, kCount, 2000);
  EXPECT_EQ(CodeOf([&] { cursor->ModifyRecord(record.data()); }), 9731);
  cursor->CancelRecord();
  ExpectRecords(*cursor, count, true, ids);
  fDatabase->Commit(false, true);
  ExpectRecords(*cursor, count, true, ids);
  delete cursor;
}

TEST_F(UnkeyedModifyTest, AnUnindexedChangeFailingAtAnyWriteChangesNothing) {
  // Outside a transaction every change writes the files.
  auto layer = std::make_shared<TFaultFileLayer>();
  // The layer is put in place before the table is created, so the table's files are opened through
  // it.
  fEngine.Files(false).SetFileLayer(layer);
  TDataCursor* cursor = CreateTable("t", false, false);
  const TCase count{"count", scTransaction, kCount, false, false};
  const std::vector<std::uint32_t> ids = RecordIDs(*cursor);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // Round n lets write n fail. If a change took three writes, rounds 1 to 3 would fail and have to
  // leave the count at 0, and round 4 would succeed and end the loop. The limit of 20 stops a loop
  // that would never succeed.
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 20) << "the change never succeeded";
    SCOPED_TRACE("failing at write " + std::to_string(n));
    ASSERT_TRUE(Seek(*cursor, 1, record));
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
    SetInt(*cursor, record, kCount, 1);
    layer->FailWrite(n, TFaultFileLayer::wfDiskFull, true);
    // CodeOf gives 0 when nothing was thrown, which is how the round knows that the change went
    // through.
    const std::uint16_t code = CodeOf([&] { cursor->ModifyRecord(record.data()); });
    cursor->CancelRecord();
    // What the cursor reads, and then a fresh open from disk.
    ASSERT_TRUE(Seek(*cursor, 1, record));
    EXPECT_EQ(GetInt(*cursor, record.data(), kCount), code == 0 ? 1 : 0);
    // Healed before the close, so that the close and the new open do not run into the planned
    // failure.
    layer->Heal();
    cursor->CloseCursor();
    cursor->OpenCursor();
    ASSERT_TRUE(Seek(*cursor, 1, record));
    EXPECT_EQ(GetInt(*cursor, record.data(), kCount), code == 0 ? 1 : 0);
    if (code == 0) break;
  }
  // Only the first record changed.
  ASSERT_TRUE(Seek(*cursor, 1, record));
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  // Setting the count back to 0 lets ExpectRecords compare all twelve records with their first
  // state, which also proves that no failed round touched another record.
  SetInt(*cursor, record, kCount, 0);
  cursor->ModifyRecord(record.data());
  ExpectRecords(*cursor, count, false, ids);
  delete cursor;
}

TEST_F(UnkeyedModifyTest, AnIndexAddedOverAChangedFieldFollowsItsLaterChanges) {
  delete CreateTable("t", false, false);
  TDataCursor* cursor = Open("t", true);
  ChangeOddRecords(*cursor, {"count", scExclusive, kCount, false, false});
  // The index is built over counts that already differ: 0 in the even records and 1 to 11 in the
  // odd ones. It lands in slot 2, after the primary index and ByName.
  cursor->AddSecondaryIndex(Index("ByCount", {kCount}), false);
  // The counts reversed: each change moves its record in ByCount.
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  for (int n = 1; n <= kRecords; ++n) {
    ASSERT_TRUE(Seek(*cursor, n, record));
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
    SetInt(*cursor, record, kCount, 100 - n);
    cursor->ModifyRecord(record.data());
  }
  for (std::uint8_t slot : {0, 1, 2}) {
    EXPECT_TRUE(cursor->VerifyIndex(slot)) << int(slot);
  }
  std::vector<std::int32_t> counts;
  // Record 12 has count 88 and record 1 has 99, so ascending order in ByCount means going through
  // n backwards.
  for (int n = kRecords; n >= 1; --n) counts.push_back(100 - n);
  cursor->SetIndexName("ByCount");
  EXPECT_EQ(Ints(*cursor, kCount), counts);
  delete cursor;
}

TEST_F(UnkeyedModifyTest, AChangeOfAKeysLastByteMovesItsRecordAtEveryKeyLength) {
  // An unindexed field apart the two keys, so that each is compared alone:
  // Number's five bytes, and Key's, whose values differ in their last byte.
  constexpr int kKey = 3;
  struct TKeyCase {
    const char* What;
    std::uint16_t Length;  // of the text key; 0: an integer key
  };
  const TKeyCase keys[] = {{"integer", 0},  {"text of 2", 2},   {"text of 6", 6},  {"text of 7", 7},
                           {"text of 12", 12}, {"text of 15", 15}, {"text of 16", 16}, {"text of 40", 40}};
  // The key of record n, before and after its change; only the last byte differs.
  const auto key = [](const TKeyCase& k, int n, bool changed) {
    // The shift by 24 alters just the highest of the integer's four bytes. Record 1 goes from 1 to
    // 1 + 12 * 16777216 = 201326593 and record 11 to 33554443, so the changed records end up
    // behind the unchanged ones and in reverse order.
    if (k.Length == 0) return std::to_string(n + (changed ? (kRecords + 1 - n) << 24 : 0));
    // Unchanged even records end in c to m and changed odd ones in o to y: record 1 goes from b to
    // y. No two keys are equal, and each changed record has to move.
    return std::string(k.Length - 1u, 'k') + char(changed ? 'z' - n : 'a' + n);
  };
  int round = 0;
  for (const TKeyCase& k : keys) {
    for (const TScope scope : {scTransaction, scExclusive}) {
      SCOPED_TRACE(std::string(k.What) + (scope == scTransaction ? " in a transaction" : " on an exclusive table"));
      const std::string table = Named("k", ++round);
      TTableSpec spec;
      spec.Fields = Numbered({Field("Number", dtInteger), Field("Count", dtInteger),
                              k.Length == 0 ? Field("Key", dtInteger) : Field("Key", dtString, k.Length)});
      spec.Indexes[0] = Index("", {kNumber}, true);
      spec.Add(Index("ByKey", {kKey}));
      Create(table, spec);
      TDataCursor* cursor = Open(table, scope == scExclusive);
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      // These helpers hold the cursor variable by reference, so after the table is reopened they
      // use the new cursor without being made again.
      const auto setKey = [&](const std::string& value) {
        if (k.Length == 0)
          SetInt(*cursor, record, kKey, std::stoi(value));
        else
          SetText(*cursor, record, kKey, value);
      };
      const auto getKey = [&] {
        return k.Length == 0 ? std::to_string(GetInt(*cursor, record.data(), kKey)) : GetText(*cursor, record.data(), kKey);
      };
      for (int n = 1; n <= kRecords; ++n) {
        cursor->InitRecord(record.data());
        SetInt(*cursor, record, kNumber, n);
        SetInt(*cursor, record, 2, 0);
        setKey(key(k, n, false));
        cursor->AppendRecord(record.data());
      }
      // Begun after the appends, so the transaction contains the key changes and nothing else.
      if (scope == scTransaction) fDatabase->StartTransaction({table});
      for (int n = 1; n <= kRecords; n += 2) {
        ASSERT_TRUE(Seek(*cursor, n, record));
        ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
        setKey(key(k, n, true));
        cursor->ModifyRecord(record.data());
      }
      if (scope == scTransaction) fDatabase->Commit(false, true);
      // ByKey holds every record under its key as it is now, in key order.
      const auto expectKeys = [&](TDataCursor& c) {
        EXPECT_TRUE(c.VerifyIndex(1));
        std::vector<std::pair<std::string, std::int32_t>> expected;
        for (int n = 1; n <= kRecords; ++n) expected.emplace_back(key(k, n, n % 2 == 1), n);
        // Integer keys are kept as text here but must be sorted by value: as text, 12 would come
        // before 2.
        if (k.Length == 0)
          std::sort(expected.begin(), expected.end(),
                    [](const auto& a, const auto& b) { return std::stoll(a.first) < std::stoll(b.first); });
        else
          std::sort(expected.begin(), expected.end());
        std::vector<std::pair<std::string, std::int32_t>> found;
        c.SetIndexName("ByKey");
        c.SetToBegin();
        while (c.GetNextRecord(record.data()) == 0) found.emplace_back(getKey(), GetInt(c, record.data(), kNumber));
        // Comparing pairs shows not just that the keys are in order but that each leads to its own
        // record, and that no old key is left.
        EXPECT_EQ(found, expected);
      };
      expectKeys(*cursor);
      delete cursor;
      cursor = Open(table);
      expectKeys(*cursor);
      delete cursor;
    }
  }
}
