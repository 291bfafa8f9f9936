/*
 * Makes inserts and modifications fail on a unique index and checks that the data and index
 * headers return to what they were. HeadersOf takes a copy before the failing change, and
 * ExpectSameHeaders compares it with the state after. Successful changes come first, so that the
 * failing one starts from headers already altered in memory. The same steps run alone and inside a
 * transaction, and then on two tables in turn.
 */
#include <algorithm>
#include <cstring>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/IndexFile.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

// A change that fails puts back the data and index headers as they were when
// it began, counter aside, however many changes before it took their images
// from one another.
class EditJournalHeaderTest : public CursorTest {
protected:
  // Copies of the header bytes, not pointers, since the images they come from go on changing with
  // the table.
  struct THeaders {
    TBytes Data;
    TBytes Index;
    std::uint32_t Counter = 0;
  };
  // Both headers but their change counters and the time of the data file's
  // last write, which a change outside a transaction sets as it writes.
  static THeaders HeadersOf(TDataCursor& cursor) {
    TDataTable& table = *cursor.Table();
    // The change counter fills the first four bytes of an image and is left out here; it is kept
    // apart in Counter.
    const auto bytes = [](const std::uint8_t* image) {
      return TBytes(image + 4, image + TTableFileHeader::kSize);
    };
    THeaders headers{bytes(table.DataFile().HeaderImage()), bytes(table.IndexFile().HeaderImage()),
                     table.DataFile().ChangeCounter()};
    // The offset counts from the start of the image, but the copy starts at byte 4, hence the
    // subtraction. Zeroing the eight bytes makes two copies comparable whatever the time of
    // writing.
    std::fill_n(headers.Data.begin() + (TDataFileHeader::kOfsLastUpdate - 4), 8, 0);
    return headers;
  }
  static void ExpectSameHeaders(TDataCursor& cursor, const THeaders& before) {
    const THeaders now = HeadersOf(cursor);
    EXPECT_TRUE(now.Data == before.Data) << "data header";
    EXPECT_TRUE(now.Index == before.Index) << "index header";
    // The counter may have moved on during the failed change, but must not go back.
    EXPECT_GE(now.Counter, before.Counter);
  }
  // Finds the record by walking ByNumber, then writes the new number and name. If no record
  // matches, the buffer still holds the last one read and the assertion after the loop stops the
  // change.
  static void ModifyNumber(TDataCursor& cursor, std::int32_t from, std::int32_t to, const std::string& name) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.SetIndexName("ByNumber");
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data()) == 0)
      if (GetInt(cursor, record.data(), 1) == from) break;
    ASSERT_EQ(GetInt(cursor, record.data(), 1), from);
    ASSERT_EQ(cursor.GetCurrentRecord(record.data(), true), 0);
    SetInt(cursor, record, 1, to);
    SetText(cursor, record, 2, name);
    try {
      cursor.ModifyRecord(record.data());
    } catch (...) {
      // Ends the edit so that the cursor can be used again, then passes the exception on for
      // CodeOf to read.
      cursor.CancelRecord();
      throw;
    }
  }
};

}  // namespace

TEST_F(EditJournalHeaderTest, AFailedChangeAfterARunOfChangesPutsBackTheHeadersItFound) {
  for (const bool transaction : {false, true}) {
    SCOPED_TRACE(transaction ? "in a transaction" : "alone");
    // Two table names, because both rounds create their table in the same database.
    const std::string name = transaction ? "tx" : "t";
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Add(Index("ByName", {2})).Add(Index("ByNumber", {1}, true));
    Create(name, spec);
    TDataCursor* cursor = Open(name);
    if (transaction) fDatabase->StartTransaction();
    const std::string text = "n";
    for (int i = 1; i <= 3; ++i) AppendInt(*cursor, i, &text);
    // Changes that move only the counters, then one refused by the unique index.
    for (int i = 0; i < 4; ++i) ModifyNumber(*cursor, 1, 1, Named("m", i));
    // Taken after the successful changes: these are the headers the refused change must restore,
    // not those of the newly opened table.
    THeaders before = HeadersOf(*cursor);
    EXPECT_EQ(CodeOf([&] { ModifyNumber(*cursor, 1, 2, "dup"); }), 9729);
    ExpectSameHeaders(*cursor, before);
    // A change of the headers, then an append refused by the unique index.
    ASSERT_TRUE(cursor->SetToRecordNumber(2));
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->GetCurrentRecord(record.data(), false);
    cursor->DeleteRecord(record.data());
    // The deleted record heads the chain of free records, so its physical number is where the next
    // append should go.
    const std::uint32_t freed = cursor->GetDeletedRecordChain();
    ASSERT_NE(freed, 0u);
    before = HeadersOf(*cursor);
    EXPECT_EQ(CodeOf([&] { AppendInt(*cursor, 3, &text); }), 9729);
    ExpectSameHeaders(*cursor, before);
    EXPECT_EQ(cursor->GetTotalRecordCount(), 2);
    EXPECT_EQ(cursor->GetDeletedRecordChain(), freed);
    AppendInt(*cursor, 4, &text);
    // The refused append gave the free record back, so this one takes the same place instead of
    // extending the file.
    EXPECT_EQ(cursor->GetCurrentPhysicalRecord(), freed);
    if (transaction) fDatabase->Commit(false, true);
    delete cursor;
    // As stored: the records, their indexes and the counts.
    cursor = Open(name);
    EXPECT_EQ(cursor->GetTotalRecordCount(), 3);
    // Slot 0 is the primary index, 1 is ByName and 2 is ByNumber.
    for (std::uint8_t slot : {0, 1, 2}) EXPECT_TRUE(cursor->VerifyIndex(slot)) << int(slot);
    cursor->SetIndexName("ByNumber");
    EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1, 3, 4}));
    delete cursor;
  }
}

TEST_F(EditJournalHeaderTest, ChangesOfTwoTablesInterleavedEachPutBackTheirOwnHeaders) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
  spec.Add(Index("ByName", {2})).Add(Index("ByNumber", {1}, true));
  Create("a", spec);
  Create("b", spec);
  TDataCursor* a = Open("a");
  TDataCursor* b = Open("b");
  const std::string text = "n";
  for (int i = 1; i <= 3; ++i) {
    AppendInt(*a, i, &text);
    // Table b holds 10, 20 and 30, so 2 and 20 are the duplicates that the rounds below try to
    // insert.
    AppendInt(*b, 10 * i, &text);
  }
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Both copies are taken before either failure, so a change that restored the other table's
    // headers would show.
    const THeaders beforeA = HeadersOf(*a);
    const THeaders beforeB = HeadersOf(*b);
    EXPECT_EQ(CodeOf([&] { AppendInt(*a, 2, &text); }), 9729);
    EXPECT_EQ(CodeOf([&] { AppendInt(*b, 20, &text); }), 9729);
    ExpectSameHeaders(*a, beforeA);
    ExpectSameHeaders(*b, beforeB);
    // Each round ends with a successful append to both tables, so the next one starts from
    // different headers. Three rounds bring each table from 3 records to 6.
    AppendInt(*a, 100 + round, &text);
    AppendInt(*b, 200 + round, &text);
  }
  EXPECT_EQ(a->GetTotalRecordCount(), 6);
  EXPECT_EQ(b->GetTotalRecordCount(), 6);
  delete a;
  delete b;
}
