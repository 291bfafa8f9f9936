/*
 * Checks what happens to a record on its way into a table: defaults, constraints, automatic
 * numbers, locks, triggers, index upkeep and the stored digest. An edit follows one path in these
 * tests: a plain read makes a record current and fills a buffer, an edit read of the same buffer
 * checks that the record is unchanged since, and a modify stores it or a cancel gives it up. Two
 * cursors of one session play the part of competing users. Hooks set on the engine stay set until
 * cleared and refer to a test's local variables, so the tests clear them before those go.
 */
#include <cmath>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/cursor/CursorEvalHooks.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/MD5Routines.h"
#include "tableengine/storage/ValueConversions.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

class RecordEditingTest : public CursorTest {
protected:
  // One field of the type with the given default, minimum and maximum texts.
  TDataCursor* OneField(std::uint8_t type, std::uint16_t length, const std::string& def,
                        const std::string& minimum = {}, const std::string& maximum = {}, bool required = false) {
    TTableSpec spec;
    // The field under test is number 1. The files always carry the name "one", so a test that
    // calls this twice must delete the cursor and remove both files in between.
    spec.Fields = Numbered({Field("F", type, length), Field("Other", dtInteger)});
    spec.Fields[0].SetDefaultValue(def);
    spec.Fields[0].SetMinValue(minimum);
    spec.Fields[0].SetMaxValue(maximum);
    spec.Fields[0].SetRequired(required);
    Create("one", spec);
    return Open("one");
  }
  // Two cursors of one session, each having read the table's one record.
  struct TTwoCursors {
    // The test that receives the struct deletes both cursors.
    TDataCursor* First;
    TDataCursor* Second;
    std::vector<std::uint8_t> A, B;
  };
  TTwoCursors TwoCursorsOnOneRecord() {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger)});
    Create("t", spec);
    TTwoCursors cursors{Open("t"), nullptr, {}, {}};
    AppendInt(*cursors.First, 1);
    // The second cursor reads after the append, so A and B hold images of the same stored state
    // and either cursor can start an edit from its own.
    cursors.Second = Open("t");
    cursors.A = cursors.First->NewRecordBuffer();
    cursors.B = cursors.Second->NewRecordBuffer();
    cursors.First->SetToBegin();
    cursors.First->GetNextRecord(cursors.A.data());
    cursors.Second->SetToBegin();
    cursors.Second->GetNextRecord(cursors.B.data());
    return cursors;
  }
  template <class TValue>
  std::uint16_t AppendValue(TDataCursor& cursor, const TValue& value) {
    // The value is copied bytewise into a zeroed 16-byte buffer, so TValue must be trivially
    // copyable and no larger than that. The result is the engine's error code, 0 when the record
    // was stored.
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    std::uint8_t bytes[16] = {};
    std::memcpy(bytes, &value, sizeof value);
    cursor.SetFieldValue(1, record.data(), bytes);
    return CodeOf([&] { cursor.AppendRecord(record.data()); });
  }
};

}  // namespace

TEST_F(RecordEditingTest, GuidDefaultsDifferPerRecord) {
  TDataCursor* cursor = OneField(dtString, 38, "current_guid");
  std::vector<std::uint8_t> a = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> b = cursor->NewRecordBuffer();
  // Defaults are filled in when a record is initialised, before anything is appended, so two
  // buffers are enough to see two values.
  cursor->InitRecord(a.data());
  cursor->InitRecord(b.data());
  const std::string first = GetText(*cursor, a.data(), 1);
  // A GUID in braces takes 32 hexadecimal digits, 4 hyphens and 2 braces, 38 characters, which is
  // also the field's length.
  EXPECT_EQ(first.size(), 38u);
  EXPECT_EQ(first.front(), '{');
  EXPECT_NE(first, GetText(*cursor, b.data(), 1));
  delete cursor;
}

TEST_F(RecordEditingTest, DateDefaults) {
  // Dropping the fraction of the day leaves midnight, the value a date default must match.
  const double today = std::floor(LocalNow());
  TDataCursor* cursor = OneField(dtDate, 0, "CURRENT_DATE");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->InitRecord(record.data());
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), DateTimeToDayNumber(today));
  delete cursor;
  // The table has to go before OneField can create it again with another field type.
  std::filesystem::remove(fDir.file("one.dat"));
  std::filesystem::remove(fDir.file("one.idx"));
  cursor = OneField(dtTimestamp, 0, "CURRENT_DATE");
  cursor->InitRecord(record.data());
  std::uint8_t bytes[8];
  ASSERT_TRUE(cursor->GetFieldValue(1, record.data(), bytes));
  // In a timestamp field the same default means midnight of today, with no time of day.
  EXPECT_EQ(ReadDoubleLE(bytes), DateTimeToTimestamp(today));
  delete cursor;
}

TEST_F(RecordEditingTest, ConstraintErrors) {
  // Code 9730 stands for a value below the minimum, 9731 for one above the maximum, and 0 for a
  // value accepted. The bounds themselves are allowed: 5 passes a maximum of 5, and 08:00:00 a
  // minimum of 08:00:00. Times are given in milliseconds, so 07:59:59 is 28799000, one second
  // under the minimum of 28800000. The large integers lie beyond 32 bits, so a comparison cut to
  // that width would fail.
  struct TCase {
    std::uint8_t type;
    std::string minimum, maximum;
    std::int64_t value;
    std::uint16_t code;
  } cases[] = {{dtBoolean, "TRUE", "", 0, 9730},
               {dtBoolean, "", "FALSE", 1, 9731},
               {dtBoolean, "TRUE", "", 1, 0},
               {dtTime, "08:00:00", "", (7 * 3600 + 59 * 60 + 59) * 1000, 9730},
               {dtTime, "08:00:00", "", 8 * 3600 * 1000, 0},
               {dtLargeInt, "", "5000000000", 4999999999, 0},
               {dtLargeInt, "", "5000000000", 5000000001, 9731},
               {dtInteger, "-5", "5", -6, 9730},
               {dtInteger, "-5", "5", 5, 0}};
  for (const TCase& c : cases) {
    TDataCursor* cursor = OneField(c.type, 0, "", c.minimum, c.maximum);
    EXPECT_EQ(AppendValue(*cursor, c.value), c.code) << int(c.type) << " " << c.value;
    // A refused append must not leave a record behind.
    EXPECT_EQ(cursor->GetTotalRecordCount(), c.code == 0 ? 1 : 0);
    delete cursor;
    std::filesystem::remove(fDir.file("one.dat"));
    std::filesystem::remove(fDir.file("one.idx"));
  }
}

TEST_F(RecordEditingTest, AnEmptyStringIsNull) {
  TDataCursor* cursor = OneField(dtString, 10, "", "", "", true);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // A string of blanks counts as no value, so the required field refuses it with 9732.
  SetText(*cursor, record, 1, "   ");
  EXPECT_EQ(CodeOf([&] { cursor->AppendRecord(record.data()); }), 9732);
  SetText(*cursor, record, 1, "x  ");
  cursor->AppendRecord(record.data());
  // The blanks after the x are not part of the value read back.
  EXPECT_EQ(GetText(*cursor, cursor->GetCurrentRecordData(), 1), "x");
  delete cursor;
}

TEST_F(RecordEditingTest, AutoIncrementValuesFollowTheLargestGiven) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Id", dtInteger, 0, stAutoInc), Field("Name", dtString, 5)});
  Create("auto", spec);
  TDataCursor* cursor = Open("auto");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // A null pointer leaves the Id unset, so the engine gives the next number; otherwise the given
  // Id is stored. The value returned is read from the record as it stands after the append, not
  // from the buffer handed in.
  auto append = [&](const std::int32_t* id) {
    cursor->InitRecord(record.data());
    if (id) SetInt(*cursor, record, 1, *id);
    cursor->AppendRecord(record.data());
    return GetInt(*cursor, cursor->GetCurrentRecordData(), 1);
  };
  EXPECT_EQ(append(nullptr), 1);
  EXPECT_EQ(append(nullptr), 2);
  const std::int32_t explicitId = 50;
  EXPECT_EQ(append(&explicitId), 50);
  // The explicit 50 moved the counter on, so the next number is 51 and not 3.
  EXPECT_EQ(append(nullptr), 51);
  EXPECT_EQ(cursor->GetLastAutoIncValue(), 51);
  // RecordIDs do not follow the Id field: four records were appended, so the last has RecordID 4
  // although its Id is 51.
  EXPECT_EQ(cursor->GetLastRecordID(), 4u);
  delete cursor;
}

TEST_F(RecordEditingTest, UniqueDuplicateLeavesTheTableUnchanged) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
  // ByName stands before the unique ByNumber on purpose for this test: its key is already inserted
  // when the duplicate number is met, which gives the undo something to take back.
  spec.Add(Index("ByName", {2})).Add(Index("ByNumber", {1}, true));
  Create("t", spec);
  TDataCursor* cursor = Open("t");
  const std::string a = "a";
  const std::string b = "b";
  AppendInt(*cursor, 1, &a);
  AppendInt(*cursor, 2, &b);
  const std::vector<TBytes> before = {FileBytes(fDir.file("t.dat")), FileBytes(fDir.file("t.idx"))};
  // The number 2 exists already, and the repeated name "a" is no obstacle since ByName is not
  // unique.
  EXPECT_EQ(CodeOf([&] { AppendInt(*cursor, 2, &a); }), 9729);
  // The same duplicate met only while the keys are inserted (the checks
  // skipped): the index changed before it and the record are undone.
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  SetInt(*cursor, record, 1, 1);
  SetText(*cursor, record, 2, "c");
  EXPECT_EQ(CodeOf([&] { cursor->AppendRecord(record.data(), true, false, false, true); }), 9729);
  EXPECT_EQ(cursor->GetTotalRecordCount(), 2);
  // Slot 0 is the RecordID order, 1 is ByName and 2 is ByNumber; a key left over from the refused
  // append would show in one of them.
  for (std::uint8_t slot : {0, 1, 2}) EXPECT_TRUE(cursor->VerifyIndex(slot)) << int(slot);
  cursor->SetIndexName("ByName");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1, 2}));
  const std::vector<TBytes> after = {FileBytes(fDir.file("t.dat")), FileBytes(fDir.file("t.idx"))};
  // Only the file sizes are compared, so the refused appends may have rewritten bytes but must not
  // have made either file longer.
  EXPECT_EQ(after[1].size(), before[1].size());
  EXPECT_EQ(FileBytes(fDir.file("t.dat")).size(), before[0].size());
  // A change onto another record's unique key is refused the same way.
  ASSERT_TRUE(cursor->SetToRecordNumber(1));
  cursor->GetCurrentRecord(record.data(), false);
  cursor->GetCurrentRecord(record.data(), true);
  // Under ByName the first record is "a" with the number 1; changing it to 2 meets the key of "b".
  SetInt(*cursor, record, 1, 2);
  EXPECT_EQ(CodeOf([&] { cursor->ModifyRecord(record.data(), true, true); }), 9729);
  // The refused modify leaves the edit open, so it is ended here before the indexes are looked at.
  cursor->CancelRecord();
  for (std::uint8_t slot : {0, 1, 2}) EXPECT_TRUE(cursor->VerifyIndex(slot)) << int(slot);
  cursor->SetIndexName("ByNumber");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1, 2}));
  delete cursor;
}

TEST_F(RecordEditingTest, ModifyAndDeleteKeepEveryIndexInStep) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
  spec.Add(Index("ByName", {2})).Add(Index("ByNumber", {1}, true));
  Create("t", spec);
  TDataCursor* cursor = Open("t");
  for (int i = 1; i <= 20; ++i) {
    // The names run from 99 down to 80 while the numbers rise, so ByName is the reverse of the
    // numbers and its record n has the number 21 - n.
    const std::string name = Named("n", 100 - i);
    AppendInt(*cursor, i, &name);
  }
  // The names keep their order while the numbers change.
  cursor->SetIndexName("ByName");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // Positions 1, 3, 5 up to 19 under ByName are the numbers 20, 18, 16 down to 2, which become
  // 1020, 1018 down to 1002. Since the active index is over the unchanged names, no record shifts
  // to another position during the loop.
  for (int n = 1; n <= 20; n += 2) {
    ASSERT_TRUE(cursor->SetToRecordNumber(n));
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
    SetInt(*cursor, record, 1, GetInt(*cursor, record.data(), 1) + 1000);
    cursor->ModifyRecord(record.data());
  }
  // First by name is the old number 20, now 1020, so the deletion takes the largest number away.
  ASSERT_TRUE(cursor->SetToRecordNumber(1));
  cursor->GetCurrentRecord(record.data(), false);
  cursor->DeleteRecord(record.data());
  cursor->SetIndexName("ByNumber");
  std::vector<std::int32_t> expected;
  // What is left is the ten odd numbers 1 to 19, then 1002 to 1018; 1020 was deleted.
  for (int i = 1; i <= 19; i += 2) expected.push_back(i);
  for (int i = 2; i <= 18; i += 2) expected.push_back(1000 + i);
  EXPECT_EQ(Ints(*cursor, 1), expected);
  for (std::uint8_t slot : {0, 1, 2}) EXPECT_TRUE(cursor->VerifyIndex(slot)) << int(slot);
  // The freed slot takes the next record.
  const std::uint32_t freed = cursor->GetDeletedRecordChain();
  // The append takes the slot at the head of the chain of deleted records, read just before,
  // because the append itself changes that chain.
  AppendInt(*cursor, 5000);
  EXPECT_EQ(cursor->GetCurrentPhysicalRecord(), freed);
  delete cursor;
}

TEST_F(RecordEditingTest, ModifiesFollowAnIndexRedefinedInItsSlot) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
  spec.Add(Index("ByNumber", {1}));
  Create("t", spec);
  TDataCursor* cursor = Open("t", true);
  for (int i = 1; i <= 5; ++i) {
    const std::string name = Named("n", i);
    AppendInt(*cursor, i, &name);
  }
  // Each modify changes both fields of record 3.
  const auto modify = [&](int step) {
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    ASSERT_TRUE(cursor->SetToRecordNumber(3));
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
    // Both fields change every time, so whichever of them the index in slot 1 covers, its key has
    // to move.
    SetInt(*cursor, record, 1, 100 + step);
    SetText(*cursor, record, 2, Named("z", step));
    cursor->ModifyRecord(record.data());
  };
  modify(1);
  EXPECT_TRUE(cursor->VerifyIndex(1));
  // Another index in the same slot, over the other field.
  cursor->DeleteIndex("ByNumber");
  cursor->AddSecondaryIndex(Index("ByName", {2}), false);
  // The test depends on the new index getting the very slot of the old one: anything remembered
  // for slot 1 under ByNumber would now be about the wrong field.
  ASSERT_EQ(cursor->GetIndexDescriptor(1).Name(), "ByName");
  modify(2);
  EXPECT_TRUE(cursor->VerifyIndex(1));
  cursor->SetIndexName("ByName");
  // The names starting with n sort before the one starting with z, so the modified record, now
  // 102, comes last.
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1, 2, 4, 5, 102}));
  delete cursor;
}

TEST_F(RecordEditingTest, OptimisticEditsOfOneRecordConflict) {
  // Under this protocol an edit read takes no lock that stops another cursor, so both edits can
  // begin and the conflict comes out only when the second one is stored.
  fSession->SetLockProtocol(kLockOptimistic);
  TTwoCursors cursors = TwoCursorsOnOneRecord();
  TDataCursor* first = cursors.First;
  TDataCursor* second = cursors.Second;
  std::vector<std::uint8_t>& a = cursors.A;
  std::vector<std::uint8_t>& b = cursors.B;
  ASSERT_EQ(first->GetCurrentRecord(a.data(), true), 0);
  ASSERT_EQ(second->GetCurrentRecord(b.data(), true), 0);
  SetInt(*first, a, 1, 2);
  first->ModifyRecord(a.data());
  SetInt(*second, b, 1, 3);
  // The second cursor's image dates from before the first one's change, so its modify is refused
  // with 8708 and the stored 2 is kept.
  EXPECT_EQ(CodeOf([&] { second->ModifyRecord(b.data()); }), 8708);
  second->CancelRecord();
  EXPECT_EQ(Ints(*second, 1), (std::vector<std::int32_t>{2}));
  // Deleting from a stale copy is refused too.
  std::vector<std::uint8_t> fresh = second->NewRecordBuffer();
  second->SetToBegin();
  ASSERT_EQ(second->GetNextRecord(fresh.data()), 0);
  // Buffer b still carries the image from before the change, while fresh holds the stored state;
  // only the delete given the latter goes through.
  EXPECT_EQ(CodeOf([&] { second->DeleteRecord(b.data()); }), 8708);
  second->DeleteRecord(fresh.data());
  EXPECT_EQ(second->GetTotalRecordCount(), 0);
  delete second;
  delete first;
}

TEST_F(RecordEditingTest, PessimisticEditHoldsTheRecordLock) {
  // Few retries with a short wait make the refused lock below come back quickly.
  fSession->SetLockRetryCount(2);
  fSession->SetLockWaitTime(1);
  TTwoCursors cursors = TwoCursorsOnOneRecord();
  TDataCursor* first = cursors.First;
  TDataCursor* second = cursors.Second;
  std::vector<std::uint8_t>& a = cursors.A;
  std::vector<std::uint8_t>& b = cursors.B;
  ASSERT_EQ(first->GetCurrentRecord(a.data(), true), 0);
  EXPECT_TRUE(first->IsRecordLocked());
  // The first cursor holds the record lock from its edit read on, so the second one's edit read
  // gives up with 10258.
  EXPECT_EQ(CodeOf([&] { second->GetCurrentRecord(b.data(), true); }), 10258);
  SetInt(*first, a, 1, 7);
  first->ModifyRecord(a.data());
  // Storing the change gives the lock back, with no call to cancel.
  EXPECT_FALSE(first->IsRecordLocked());
  // The second cursor's copy is stale now.
  EXPECT_EQ(CodeOf([&] { second->GetCurrentRecord(b.data(), true); }), 8708);
  // The plain read renews the image in b; after that the edit read finds buffer and record in
  // agreement and takes the lock.
  ASSERT_EQ(second->GetCurrentRecord(b.data(), false), 0);
  ASSERT_EQ(second->GetCurrentRecord(b.data(), true), 0);
  second->CancelRecord();
  EXPECT_FALSE(second->IsRecordLocked());
  delete second;
  delete first;
}

TEST_F(RecordEditingTest, ErrorEventsRetryOrAbort) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger)});
  // A required field left unset makes the append fail with 9732, which is what calls the hook.
  spec.Fields[0].SetRequired(true);
  Create("t", spec);
  TDataCursor* cursor = Open("t");
  int errors = 0;
  // The hook decides through action what follows an error: 2 runs the append again with the record
  // as the hook left it, 1 ends it with EAbortOperation. The first error is mended by setting the
  // number to 9, so the first append succeeds; the second is aborted.
  fEngine.ErrorEventHook = [&](int kind, TDataSession*, int& action, const std::exception&, std::uint8_t* record,
                               std::int32_t number, TDataCursor* source, TDataDirectory*) {
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(number, -1);
    ++errors;
    if (errors == 1) {
      // Mends the record and has the append run again.
      std::uint8_t bytes[4];
      WriteUInt32LE(bytes, 9);
      source->SetFieldValue(1, record, bytes);
      action = 2;
    } else {
      action = 1;
    }
  };
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->AppendRecord(record.data());
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{9}));
  std::vector<std::uint8_t> empty = cursor->NewRecordBuffer();
  EXPECT_THROW(cursor->AppendRecord(empty.data()), EAbortOperation);
  EXPECT_EQ(errors, 2);
  // With NoTriggers set the hook is passed over: the caller gets the plain 9732 and the count of
  // errors stays at 2.
  cursor->NoTriggers = true;
  EXPECT_EQ(CodeOf([&] { cursor->AppendRecord(empty.data()); }), 9732);
  EXPECT_EQ(errors, 2);
  // The hook refers to the local errors, so it must not outlive this test.
  fEngine.ErrorEventHook = nullptr;
  delete cursor;
}

TEST_F(RecordEditingTest, TriggersSeeEachStep) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger)});
  Create("t", spec);
  TDataCursor* cursor = Open("t");
  std::vector<int> kinds;
  // The hook records the kind of each call and, before the insert, overwrites the number in the
  // record about to be stored.
  fEngine.TriggerHook = [&](int kind, TDataSession*, std::uint8_t*, std::uint8_t* record, std::int32_t, TDataCursor* source,
                            TDataDirectory*) {
    kinds.push_back(kind);
    // A trigger before the insert may change the values.
    if (kind == 0) {
      std::uint8_t bytes[4];
      WriteUInt32LE(bytes, 77);
      source->SetFieldValue(1, record, bytes);
    }
  };
  AppendInt(*cursor, 1);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->GetCurrentRecord(record.data(), false);
  cursor->GetCurrentRecord(record.data(), true);
  // The append was given 1, but the value written by the trigger is the one stored.
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 77);
  cursor->ModifyRecord(record.data());
  cursor->DeleteRecord(record.data());
  // Append, modify and delete each call the hook twice, before and after the change: 0 and 1, 2
  // and 3, 4 and 5.
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  fEngine.TriggerHook = nullptr;
  delete cursor;
}

TEST_F(RecordEditingTest, ExpressionsOverACursorReadItsLastAutoIncrementValue) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Id", dtInteger, 0, stAutoInc)});
  // The counter starts at 41, so the append below gets 42, a value that cannot come from counting
  // the records.
  spec.Values.LastAutoInc = 41;
  Create("auto", spec);
  TDataCursor* cursor = Open("auto");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->AppendRecord(record.data());
  TExpToken token;
  token.Kind = tkFunctionName;
  token.Code = fnLastAutoInc;
  // The function takes its value from this cursor, which has to stay open until the token is
  // evaluated.
  token.SourceTable = cursor;
  token.DataType = dtInteger;
  TExpEvalContext context;
  // The evaluator reaches the cursor through these hooks.
  context.Hooks = &CursorEvalHooks();
  EvaluateExpToken(token, context);
  EXPECT_FALSE(token.IsNull);
  EXPECT_EQ(ValueAsInteger(token.DataType, token.Value), 42);
  delete cursor;
}

TEST_F(RecordEditingTest, TheModifiedRecordIsTakenAsAReadWouldGiveIt) {
  // Taken or not, the record after a modify is the one a read gives; the
  // trigger after the modify sees the record as stored.
  enum TMeddler { kNone, kTriggerWrites, kOtherCursorAfter, kFilterChangesIt };
  // Taken says whether the cursor may hand over the record it has just modified without a read.
  // Stored is the number a read must give afterwards: 2 from the modify itself, or 3 where the
  // second cursor changed the record later.
  struct TCase {
    const char* Name;
    bool IndexOrder;
    TMeddler Meddler;
    bool Taken;
    std::int32_t Stored;
  };
  const TCase cases[] = {
      {"physical order", false, kNone, true, 2},
      {"index order", true, kNone, true, 2},
      {"a trigger writes into the current record", false, kTriggerWrites, false, 2},
      {"another cursor changes the record after", false, kOtherCursorAfter, false, 3},
      {"a filter asked about the change changes it", false, kFilterChangesIt, false, 3},
      {"a filter asked about the change changes it, index order", true, kFilterChangesIt, false, 3},
  };
  // Optimistic: the other cursor changes the record while the first one's
  // change of it runs.
  fSession->SetLockProtocol(kLockOptimistic);
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger), Field("Other", dtInteger)});
  spec.Add(Index("ByNumber", {1}));
  Create("t", spec);
  TDataCursor* first = Open("t");
  TDataCursor* second = Open("t");
  AppendInt(*first, 0);
  // Sets the number of the table's one record through the cursor.
  const auto setNumber = [](TDataCursor& cursor, std::int32_t number) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.SetToBegin();
    ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
    ASSERT_EQ(cursor.GetCurrentRecord(record.data(), true), 0);
    SetInt(cursor, record, 1, number);
    cursor.ModifyRecord(record.data());
  };
  // The second cursor writes 3, which differs from the 1 before the modify and the 2 it stores, so
  // the value read tells whose change came last.
  const auto changeThroughSecond = [&] { setNumber(*second, 3); };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.IndexOrder)
      first->SetIndexName("ByNumber");
    else
      first->SetActiveIndex(TDataCursor::kPhysicalOrder);
    // Brings the record back to 1 after the case before and leaves the first cursor standing on
    // it.
    setNumber(*first, 1);
    // A modified record can only be taken inside a transaction, so the whole case runs in one.
    fDatabase->StartTransaction();
    std::vector<std::uint8_t> record = first->NewRecordBuffer();
    ASSERT_EQ(first->GetCurrentRecord(record.data(), false), 0);
    ASSERT_EQ(first->GetCurrentRecord(record.data(), true), 0);
    SetInt(*first, record, 1, 2);
    // Lets the filter change the record once per case; the filter is asked again later, and
    // without the flag it could write each time it saw a 2.
    bool armed = c.Meddler == kFilterChangesIt;
    TFilter* filter = nullptr;
    if (c.Meddler == kFilterChangesIt) {
      filter = first->AddFilter(
          nullptr, "", nullptr,
          [&](void*, std::uint16_t, const std::uint8_t* seen, std::uint32_t) {
            // Waits until the filter is shown the new number 2, that is, until the modify has come
            // far enough to ask about the changed record.
            if (armed && GetInt(*first, seen, 1) == 2) {
              armed = false;
              try {
                changeThroughSecond();
              } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
              }
            }
            // The filter lets every record through; it is here only for what it does when asked.
            return true;
          },
          false, false, false, false, false);
      first->ActivateFilter(filter);
    }
    // Stays at -1 if the trigger never runs, which no expected value matches.
    std::int32_t triggerSaw = -1;
    if (c.Meddler == kTriggerWrites || c.Meddler == kFilterChangesIt)
      fEngine.TriggerHook = [&](int kind, TDataSession*, std::uint8_t*, std::uint8_t* current, std::int32_t,
                                TDataCursor* source, TDataDirectory*) {
        // The second cursor's modify calls the hook as well, so only the first cursor's call after
        // a modify counts.
        if (kind != 3 || source != first) return;
        triggerSaw = GetInt(*first, current, 1);
        // The 99 goes into the cursor's current record and not into the table. That copy no longer
        // equals what is stored, so it must not be taken, and the read below still gives 2.
        if (c.Meddler == kTriggerWrites) {
          std::uint8_t bytes[4];
          WriteUInt32LE(bytes, 99);
          first->SetFieldValue(1, current, bytes);
        }
      };
    first->ModifyRecord(record.data());
    fEngine.TriggerHook = nullptr;
    if (c.Meddler == kFilterChangesIt) {
      // A flag still set would mean the filter never saw the change and the case had tested
      // nothing.
      EXPECT_FALSE(armed);
      // The trigger is shown the record as stored at that moment, the second cursor's 3, not the 2
      // this modify was given.
      EXPECT_EQ(triggerSaw, 3);
    }
    if (c.Meddler == kOtherCursorAfter) changeThroughSecond();
    std::vector<std::uint8_t> taken = first->NewRecordBuffer();
    std::vector<std::uint8_t> read = first->NewRecordBuffer();
    // Taking comes before the read, which then serves as the measure: a record taken must equal
    // the one read in all its bytes.
    const bool wasTaken = first->TakeModifiedRecord(taken.data());
    ASSERT_EQ(first->GetCurrentRecord(read.data(), false), 0);
    EXPECT_EQ(wasTaken, c.Taken);
    if (wasTaken) {
      EXPECT_EQ(taken, read);
    }
    EXPECT_EQ(GetInt(*first, read.data(), 1), c.Stored);
    // Not twice, nor outside a transaction.
    EXPECT_FALSE(first->TakeModifiedRecord(taken.data()));
    fDatabase->Commit(false, true);
    // The filter refers to this round's local variables, so it has to be dropped before the round
    // ends.
    if (filter) first->DropFilter(filter);
  }
  // Outside a transaction another process may change the record at once.
  std::vector<std::uint8_t> record = first->NewRecordBuffer();
  ASSERT_EQ(first->GetCurrentRecord(record.data(), false), 0);
  ASSERT_EQ(first->GetCurrentRecord(record.data(), true), 0);
  SetInt(*first, record, 1, 4);
  first->ModifyRecord(record.data());
  EXPECT_FALSE(first->TakeModifiedRecord(record.data()));
  delete second;
  delete first;
}

// In a transaction an edit read right after a physical read may take the
// record the read left current, but only while nothing wrote it since: a
// read or move that failed, or another cursor's change, is seen.
TEST_F(RecordEditingTest, AnEditReadAfterAPhysicalReadSeesWhatChangedSince) {
  enum TBetween { kNothing, kReadPastTheEnd, kMovePastTheEnd, kOtherCursorChanges };
  struct TCase {
    const char* Name;
    TBetween Between;
    std::uint16_t Code;
  };
  // Only the change by the other cursor may refuse the edit, with 8708. After a failed read or
  // move the buffer still matches record 2, and the edit read must succeed.
  const TCase cases[] = {
      {"nothing", kNothing, 0},
      {"a physical read past the end", kReadPastTheEnd, 0},
      {"a move past the end", kMovePastTheEnd, 0},
      {"another cursor changes the record", kOtherCursorChanges, 8708},
  };
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger)});
  Create("t", spec);
  TDataCursor* first = Open("t");
  TDataCursor* second = Open("t");
  AppendInt(*first, 5);
  AppendInt(*first, 7);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fDatabase->StartTransaction();
    std::vector<std::uint8_t> record = first->NewRecordBuffer();
    std::vector<std::uint8_t> other = first->NewRecordBuffer();
    // Physical record 2 holds the 7 and is the one each case goes on to edit.
    ASSERT_EQ(first->ReadPhysicalRecord(2, record.data()), 0);
    if (c.Between == kReadPastTheEnd) {
      // The table has two records, so asking for the third gives 8709.
      EXPECT_EQ(first->ReadPhysicalRecord(3, other.data()), 8709);
    }
    if (c.Between == kMovePastTheEnd) first->SetToPhysicalRecord(3);
    if (c.Between == kOtherCursorChanges) {
      ASSERT_EQ(second->ReadPhysicalRecord(2, other.data()), 0);
      ASSERT_EQ(second->GetCurrentRecord(other.data(), true), 0);
      SetInt(*second, other, 1, 8);
      second->ModifyRecord(other.data());
    }
    EXPECT_EQ(CodeOf([&] { first->GetCurrentRecord(record.data(), true); }), c.Code);
    if (c.Code == 0) {
      // The edit read must give record 2 again, not whatever the failed read or move left behind.
      EXPECT_EQ(GetInt(*first, record.data(), 1), 7);
      SetInt(*first, record, 1, 9);
      first->ModifyRecord(record.data());
      ASSERT_EQ(first->GetCurrentRecord(other.data(), false), 0);
      EXPECT_EQ(GetInt(*first, other.data(), 1), 9);
    }
    // Undoes the 8 or the 9, so every case starts again from 5 and 7.
    fDatabase->Rollback();
  }
  delete second;
  delete first;
}

// An edit read of a record read before checks the image that read gave (its
// number and digest), whatever the buffer it fills holds: a mismatch is
// refused with the record lock given back, a match fills the buffer and
// holds the lock. Alike in a transaction, where the edit read may take the
// record the read left current, and outside one.
TEST_F(RecordEditingTest, AnEditReadChecksTheImageTheRecordWasReadInto) {
  fSession->SetLockRetryCount(2);
  fSession->SetLockWaitTime(1);
  enum TBetween { kNothing, kOtherCursorChanges, kImageOfAnotherSlot };
  struct TCase {
    const char* Name;
    bool InTransaction;
    TBetween Between;
    std::uint16_t Code;
  };
  // Each situation comes once inside and once outside a transaction, with the same code expected
  // for both.
  const TCase cases[] = {
      {"nothing, in a transaction", true, kNothing, 0},
      {"nothing, outside", false, kNothing, 0},
      {"another cursor changes the record, in a transaction", true, kOtherCursorChanges, 8708},
      {"another cursor changes the record, outside", false, kOtherCursorChanges, 8708},
      {"the image names another slot, in a transaction", true, kImageOfAnotherSlot, 8708},
      {"the image names another slot, outside", false, kImageOfAnotherSlot, 8708},
  };
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger)});
  Create("t", spec);
  TDataCursor* first = Open("t");
  TDataCursor* second = Open("t");
  AppendInt(*first, 5);
  AppendInt(*first, 7);
  // Follows the number in physical record 2 from case to case, since the changes are kept. It goes
  // from 7 to 8, 9, 10 and 11 over the first four cases and stays at 11 in the last two, where
  // nothing is written.
  std::int32_t stored = 7;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.InTransaction) fDatabase->StartTransaction();
    std::vector<std::uint8_t> scanned = first->NewRecordBuffer();
    std::vector<std::uint8_t> other = second->NewRecordBuffer();
    ASSERT_EQ(first->ReadPhysicalRecord(2, scanned.data()), 0);
    if (c.Between == kOtherCursorChanges) {
      ASSERT_EQ(second->ReadPhysicalRecord(2, other.data()), 0);
      ASSERT_EQ(second->GetCurrentRecord(other.data(), true), 0);
      SetInt(*second, other, 1, ++stored);
      second->ModifyRecord(other.data());
    }
    // The record's number stands at offset 1 of the image. Setting it to 1 makes the image name
    // the other record while the cursor stands on record 2.
    if (c.Between == kImageOfAnotherSlot) WriteUInt32LE(scanned.data() + 1, 1);
    // A buffer whose own prefix matches nothing: only the image is checked.
    std::vector<std::uint8_t> buffer(scanned.size(), 0xA5);
    // The buffer to fill and the image to check are passed apart, so the junk in the buffer plays
    // no part in the check.
    EXPECT_EQ(CodeOf([&] { first->GetCurrentRecordForEdit(buffer.data(), scanned.data()); }), c.Code);
    if (c.Code == 0) {
      EXPECT_EQ(GetInt(*first, buffer.data(), 1), stored);
      // The junk prefix has been replaced as well: the buffer now names record 2.
      EXPECT_EQ(ReadUInt32LE(buffer.data() + 1), 2u);
      EXPECT_TRUE(first->IsRecordLocked());
      // A plain read by the second cursor is not hindered by the lock; its edit read is, with
      // 10258.
      ASSERT_EQ(second->ReadPhysicalRecord(2, other.data()), 0);
      EXPECT_EQ(CodeOf([&] { second->GetCurrentRecord(other.data(), true); }), 10258);
      SetInt(*first, buffer, 1, ++stored);
      first->ModifyRecord(buffer.data());
    } else {
      EXPECT_FALSE(first->IsRecordLocked());
      ASSERT_EQ(second->ReadPhysicalRecord(2, other.data()), 0);
      // The second cursor can lock the record at once, which shows that the refused edit read kept
      // no lock.
      EXPECT_EQ(CodeOf([&] { second->GetCurrentRecord(other.data(), true); }), 0);
      second->CancelRecord();
    }
    ASSERT_EQ(second->ReadPhysicalRecord(2, other.data()), 0);
    EXPECT_EQ(GetInt(*second, other.data(), 1), stored);
    if (c.InTransaction) fDatabase->Commit(false, true);
  }
  delete second;
  delete first;
}

TEST_F(RecordEditingTest, EveryStoredRecordCarriesTheDigestOfItsBytes) {
  // Changes storing the same bytes again, and changes of the first hashed
  // byte or the record's last byte alone, each store the digest of the bytes
  // stored (a kept digest of equal bytes taken, of other bytes not); with a
  // BLOB field only the other fields' bytes are hashed, the rest as zeros.
  for (const bool withBlob : {false, true}) {
    SCOPED_TRACE(withBlob ? "with a BLOB field" : "without");
    TTableSpec spec;
    spec.Fields = withBlob ? Numbered({Field("Number", dtInteger), Field("Notes", dtBlob, 0, stMemo),
                                       Field("Tail", dtString, 8)})
                           : Numbered({Field("Number", dtInteger), Field("Tail", dtString, 8)});
    const std::string table = withBlob ? "b" : "t";
    // The BLOB field sits between the two others, so the number of the Tail field depends on it.
    const int tail = withBlob ? 3 : 2;
    Create(table, spec);
    TDataCursor* cursor = Open(table);
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, 1);
    SetText(*cursor, record, tail, "aaaaaaaa");
    cursor->AppendRecord(record.data());
    // The steps run one after another on the same record, so what matters is each step's
    // difference from the one before. Repeats such as 1, "aaaaaaaa" store equal bytes again, and
    // the later steps return to earlier contents, where a digest kept from another state would be
    // caught.
    const struct {
      std::int32_t Number;
      const char* Tail;
      int Flipped;  // the byte flipped after the fields are set: 0 none, 1 the first hashed, -1 the record's last
    } steps[] = {{1, "aaaaaaaa", 0}, {1, "aaaaaaaa", 0}, {1, "aaaaaaab", 0}, {1, "aaaaaaab", -1}, {1, "aaaaaaab", 0},
                 {1, "aaaaaaab", 1}, {1, "aaaaaaab", 0}, {1, "aaaaaaaa", 0}, {2, "aaaaaaaa", 0}, {2, "aaaaaaaa", 0},
                 {1, "aaaaaaaa", 0}};
    for (const auto& step : steps) {
      SCOPED_TRACE(std::to_string(step.Number) + " " + step.Tail + " " + std::to_string(step.Flipped));
      cursor->SetToBegin();
      ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
      ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
      SetInt(*cursor, record, 1, step.Number);
      SetText(*cursor, record, tail, step.Tail);
      // The hashed bytes start at offset 25. Flipping one bit there, or in the last byte, gives a
      // change at the very edge of the hashed stretch, where a comparison one byte short would
      // miss it.
      if (step.Flipped != 0) record[step.Flipped > 0 ? 25 : record.size() - 1] ^= 1;
      // Copied before the modify, since the buffer is read into again afterwards.
      const std::vector<std::uint8_t> given = record;
      cursor->ModifyRecord(record.data());
      cursor->SetToBegin();
      ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
      std::vector<std::uint8_t> hashed(record.begin() + 25, record.end());
      // The stored bytes must be the given ones, flipped bit included; otherwise the digest would
      // be checked for other contents than the step meant.
      EXPECT_TRUE(std::equal(hashed.begin(), hashed.end(), given.begin() + 25));
      if (withBlob) {
        // Only the bytes of the fields other than BLOBs are hashed.
        std::fill(hashed.begin(), hashed.end(), 0);
        for (int f = 1; f <= cursor->GetFieldCount(); ++f) {
          const TFieldDescriptor& field = cursor->GetFieldDesc(f);
          if (field.DataType() == dtBlob) continue;
          // The source offset counts from the start of the record, the target offset from byte 25,
          // hence the subtraction. One byte more than the stored size is copied for each field.
          std::copy_n(record.begin() + field.Offset(), field.StoredSize() + 1u, hashed.begin() + (field.Offset() - 25));
        }
      }
      TMD5Digest expected;
      CalcMD5Digest(hashed.data(), hashed.size(), expected);
      // The digest lies at offset 9 and takes 16 bytes, so it ends right before the hashed bytes
      // at 25 and is not part of its own input.
      EXPECT_EQ(0, std::memcmp(record.data() + 9, expected.data(), expected.size()));
    }
  }
}

TEST_F(RecordEditingTest, AKeyChangedInOneByteMovesItsIndexEntry) {
  // The first record of a field's order changed in the first or the last
  // byte of its value alone, in fields of 2 to 9 stored bytes, moves after
  // the other record in that field's index.
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger), Field("A", dtString, 1), Field("B", dtString, 3),
                          Field("C", dtString, 6), Field("D", dtString, 7)});
  spec.Add(Index("ByNumber", {1})).Add(Index("ByA", {2})).Add(Index("ByB", {3}));
  spec.Add(Index("ByC", {4})).Add(Index("ByD", {5}));
  Create("t", spec);
  TDataCursor* cursor = Open("t");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // In every text field the second record differs from the first only in its last byte and sorts
  // after it.
  const char* const texts[2][4] = {{"b", "bbb", "bbbbbb", "bbbbbbb"}, {"c", "bbc", "bbbbbc", "bbbbbbc"}};
  for (int i = 0; i < 2; ++i) {
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, 1 + i);
    for (int f = 2; f <= 5; ++f) SetText(*cursor, record, f, texts[i][f - 2]);
    cursor->AppendRecord(record.data());
  }
  // Each change takes the record that is first in the field's index and makes it the last. The
  // number goes from 1 to 3, past 2; then 2, now first, becomes 16777218, which differs from it in
  // the top byte alone. In B, "bbb" becomes "bbd", past "bbc"; then "bbc" becomes "dbc", past
  // "bbd". The order of the entries matters, as each one starts from the result of the one before.
  const struct {
    int Field;
    std::int32_t Number;  // the new value of the first record's field
    const char* Text;
  } changes[] = {{1, 3, nullptr},       {1, 2 + (1 << 24), nullptr}, {2, 0, "d"},         {3, 0, "bbd"},
                 {3, 0, "dbc"},         {4, 0, "bbbbbd"},            {4, 0, "dbbbbc"},    {5, 0, "bbbbbbd"},
                 {5, 0, "dbbbbbc"}};
  // The field number picks the index name directly; field numbers start at 1, so the first entry
  // is not used.
  const char* const indexes[] = {"", "ByNumber", "ByA", "ByB", "ByC", "ByD"};
  for (const auto& change : changes) {
    SCOPED_TRACE(std::to_string(change.Field) + " " + (change.Text ? change.Text : std::to_string(change.Number)));
    cursor->SetIndexName(indexes[change.Field]);
    cursor->SetToBegin();
    ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
    if (change.Text)
      SetText(*cursor, record, change.Field, change.Text);
    else
      SetInt(*cursor, record, 1, change.Number);
    // The number identifies the record after the move. It is read once the new value is set, since
    // a change of field 1 alters the number itself.
    const std::int32_t moved = GetInt(*cursor, record.data(), 1);
    cursor->ModifyRecord(record.data());
    // The changed record must now be the last one in that index.
    cursor->SetToEnd();
    ASSERT_EQ(cursor->GetPriorRecord(record.data()), 0);
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), moved);
    // All six orders are checked after each change, so an index over an unchanged field that was
    // wrongly touched shows too.
    for (std::uint8_t slot = 0; slot <= 5; ++slot) EXPECT_TRUE(cursor->VerifyIndex(slot)) << int(slot);
  }
}
