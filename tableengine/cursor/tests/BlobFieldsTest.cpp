/*
 * Tests how a cursor opens, reads, changes, stores and frees the BLOB values of a small notes
 * table. A record buffer refers to a BLOB by a number: above zero it names the first block of the
 * stored chain, below zero a handle held open for that buffer. OpenBlob puts the handle in place
 * of the chain number, reads and writes go through it, ModifyRecord or AppendRecord stores its
 * contents, and FreeBlob closes it. Where a test changes a value through its own handle, the post
 * therefore comes before the free. Block counts show whether freed blocks were used again, and a
 * second or reopened cursor shows what was stored.
 */
#include <map>

#include "tableengine/cursor/tests/BlobTableSupport.h"
#include "tableengine/storage/DataTable.h"

using namespace qvt::test;

namespace {

class BlobFieldsTest : public BlobTableTest {};

// Repeats a run of 26 consecutive characters from first on, without wrapping at 'z': from 'b' it
// goes on to '{'. Two texts with different first characters differ at each position they share, so
// bytes left over from an older value would show up in a comparison.
std::string Letters(std::size_t n, char first = 'a') {
  std::string text(n, ' ');
  for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>(first + i % 26);
  return text;
}

// Reads the four bytes after the field's leading NULL flag byte, as a signed number. The sign
// tells the two uses apart: a positive value is a stored chain, a negative one an open handle.
std::int32_t Reference(const TDataCursor& cursor, const std::vector<std::uint8_t>& record, int field) {
  return static_cast<std::int32_t>(ReadUInt32LE(record.data() + cursor.GetFieldDesc(field).Offset() + 1));
}

}  // namespace

TEST_F(BlobFieldsTest, OpensOfOneRecordBufferShareAHandle) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "first text");
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  const std::int32_t chain = Reference(*cursor, record, 2);
  EXPECT_GT(chain, 0);
  // The open returns the length of the value, 10 for "first text", and writes the handle into the
  // buffer where the chain number was.
  EXPECT_EQ(cursor->OpenBlob(2, record.data(), false, TDataCursor::kBlobRead), 10u);
  const std::int32_t handle = Reference(*cursor, record, 2);
  EXPECT_LT(handle, 0);
  // The buffer already holds a handle, so this open only raises its count to 2 and takes no second
  // slot.
  cursor->OpenBlob(2, record.data(), false, TDataCursor::kBlobRead);
  EXPECT_EQ(cursor->ValidateBlobHandle(handle).OpenCount(), 2);
  EXPECT_EQ(cursor->OpenBlobCount(), 1u);
  // Takes the count from 2 to 1, so the handle stays in the buffer. Only the second free closes it
  // and puts the chain number back.
  cursor->FreeBlob(2, record.data());
  EXPECT_EQ(Reference(*cursor, record, 2), handle);
  EXPECT_EQ(cursor->OpenBlobCount(), 1u);
  cursor->FreeBlob(2, record.data());
  EXPECT_EQ(Reference(*cursor, record, 2), chain);
  EXPECT_EQ(cursor->OpenBlobCount(), 0u);
  // Once closed, the handle number is refused, and so is another free through the buffer, which
  // holds a chain number again.
  EXPECT_EQ(CodeOf([&] { cursor->ValidateBlobHandle(handle); }), 10030);
  EXPECT_EQ(CodeOf([&] { cursor->FreeBlob(2, record.data()); }), 10030);
  delete cursor;
}

TEST_F(BlobFieldsTest, ReadingAndWritingByOffset) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "0123456789");
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  cursor->OpenBlob(2, record.data(), false, TDataCursor::kBlobRead);
  std::uint8_t bytes[20] = {};
  // The last argument is a zero-based offset: 4 bytes from 3 are "3456". A read is cut at the end
  // of the value, so 20 bytes from 8 give 2, and a read starting at the end, 10, gives 0 without
  // an error.
  EXPECT_EQ(cursor->ReadBlobData(2, record.data(), 4, bytes, 3), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "3456");
  EXPECT_EQ(cursor->ReadBlobData(2, record.data(), 20, bytes, 8), 2u);
  EXPECT_EQ(cursor->ReadBlobData(2, record.data(), 5, bytes, 10), 0u);
  // A handle opened for reading refuses writes.
  EXPECT_EQ(CodeOf([&] {
              cursor->WriteBlobData(2, record.data(), 3, reinterpret_cast<const std::uint8_t*>("xyz"), 0);
            }),
            10030);
  EXPECT_EQ(CodeOf([&] { cursor->TruncateBlob(2, record.data(), 2); }), 10030);
  EXPECT_EQ(cursor->GetBlobSize(2, record.data()), 10u);
  // The refused write and truncation must not mark the handle as changed either.
  EXPECT_FALSE(cursor->ValidateBlobHandle(Reference(*cursor, record, 2)).Modified);
  cursor->FreeBlob(2, record.data());
  // Writing past the end fills the gap with zero bytes.
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  cursor->OpenBlob(2, record.data(), false, TDataCursor::kBlobReadWrite);
  // The value ends at 10 and the write starts at 12, so bytes 10 and 11 become the gap and the
  // size is 12 + 2 = 14.
  cursor->WriteBlobData(2, record.data(), 2, reinterpret_cast<const std::uint8_t*>("AB"), 12);
  EXPECT_EQ(cursor->GetBlobSize(2, record.data()), 14u);
  cursor->ModifyRecord(record.data());
  cursor->FreeBlob(2, record.data());
  // The length is given because the text contains zero bytes; without it the expected string would
  // end after the ten digits.
  EXPECT_EQ(Notes(*cursor, 1), std::string("0123456789\0\0AB", 14));
  delete cursor;
}

TEST_F(BlobFieldsTest, MemoShrinksAndGrowsAcrossBlocksReusingFreedOnes) {
  TDataCursor* cursor = CreateNotes();
  // kUsable is how many bytes of a value one block holds, so multiples of it fill whole blocks and
  // make the block counts below exact.
  const std::string five = Letters(5 * kUsable);
  Append(*cursor, 1, five);
  EXPECT_EQ(cursor->GetBlobBlockCount(), 5);
  // Five blocks down to two: three go to the free-block chain.
  EditNotes(*cursor, 1, Letters(2 * kUsable - 10, 'b'));
  // Freed blocks stay in the file and are still counted; the count rises only when the free-block
  // chain cannot supply enough.
  EXPECT_EQ(cursor->GetBlobBlockCount(), 5);
  // A new three-block memo takes exactly those.
  Append(*cursor, 2, Letters(3 * kUsable, 'c'));
  EXPECT_EQ(cursor->GetBlobBlockCount(), 5);
  // Growing to four blocks needs two blocks more than the chain has.
  EditNotes(*cursor, 1, Letters(4 * kUsable - 1, 'd'));
  // The memo has 2 blocks and needs 4, while the second memo has used up the free ones: 5 + 2 = 7.
  EXPECT_EQ(cursor->GetBlobBlockCount(), 7);
  delete cursor;

  // A new cursor has no handles or buffers from the edits, so it shows that both chains were
  // linked correctly in the file, although their blocks are now interleaved.
  cursor = Open("notes");
  EXPECT_EQ(Notes(*cursor, 1), Letters(4 * kUsable - 1, 'd'));
  EXPECT_EQ(Notes(*cursor, 2), Letters(3 * kUsable, 'c'));
  delete cursor;
}

TEST_F(BlobFieldsTest, TruncatingToEmptyFreesTheChainAndLeavesNull) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, Letters(3 * kUsable));
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  cursor->OpenBlob(2, record.data(), false, TDataCursor::kBlobReadWrite);
  cursor->TruncateBlob(2, record.data(), 0);
  // The post comes while the handle is still open, as the handle is what carries the truncated
  // contents to the table.
  cursor->ModifyRecord(record.data());
  cursor->FreeBlob(2, record.data());
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  // Filled with ones so that the zero check below proves the call clears the value for a NULL
  // field and does not just leave it alone.
  std::uint8_t value[4] = {1, 1, 1, 1};
  EXPECT_FALSE(cursor->GetFieldValue(2, record.data(), value));
  EXPECT_EQ(ReadUInt32LE(value), 0u);
  // A NULL BLOB can still be opened. It has length 0 but takes a handle, which needs its own free.
  EXPECT_EQ(cursor->OpenBlob(2, record.data(), false, TDataCursor::kBlobRead), 0u);
  cursor->FreeBlob(2, record.data());
  // The three blocks are free again.
  Append(*cursor, 2, Letters(3 * kUsable));
  EXPECT_EQ(cursor->GetBlobBlockCount(), 3);
  delete cursor;
}

TEST_F(BlobFieldsTest, DeletingARecordFreesItsChains) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, Letters(4 * kUsable));
  Append(*cursor, 2, "short");
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  cursor->DeleteRecord(record.data());
  EXPECT_EQ(cursor->OpenBlobCount(), 0u);
  Append(*cursor, 3, Letters(4 * kUsable, 'k'));
  // Four blocks and one make 5. The delete frees four and the new memo takes those four, so the
  // file does not grow; a leaked chain would make it 9.
  EXPECT_EQ(cursor->GetBlobBlockCount(), 5);
  EXPECT_EQ(Notes(*cursor, 3), Letters(4 * kUsable, 'k'));
  EXPECT_EQ(Notes(*cursor, 2), "short");
  delete cursor;
}

TEST_F(BlobFieldsTest, CompressedBlobsAreStoredPackedAndReadPlain) {
  TDataCursor* cursor = CreateNotes();
  std::string data;
  // 200 times 18 bytes give 3600 bytes of repeated text, which packs well.
  for (int i = 0; i < 200; ++i) data += "member list entry ";
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  SetInt(*cursor, record, 1, 1);
  PutBlob(*cursor, record, 4, data);
  cursor->AppendRecord(record.data());
  // The open handle still holds the plain contents after the post.
  EXPECT_EQ(cursor->GetBlobSize(4, record.data()), data.size());
  std::string again(data.size(), '\0');
  cursor->ReadBlobData(4, record.data(), static_cast<std::uint32_t>(again.size()),
                       reinterpret_cast<std::uint8_t*>(again.data()), 0);
  EXPECT_EQ(again, data);
  cursor->FreeBlob(4, record.data());
  // The packed value must take fewer than a quarter of the blocks that the plain text would fill.
  EXPECT_LT(cursor->GetBlobBlockCount(), static_cast<std::int32_t>(data.size() / kUsable / 4));
  delete cursor;

  cursor = Open("notes");
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  EXPECT_EQ(ReadBlob(*cursor, record, 4), data);
  delete cursor;
}

TEST_F(BlobFieldsTest, ClonedRecordGetsItsOwnCopyOfEachBlob) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, Letters(2 * kUsable + 5));
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  std::vector<std::uint8_t> copy = cursor->NewRecordBuffer();
  ASSERT_EQ(cursor->CloneCurrentRecord(copy.data()), 0);
  SetInt(*cursor, copy, 1, 2);
  cursor->AppendRecord(copy.data());
  // The test frees nothing itself, so the append must leave no handle open for the cloned value.
  EXPECT_EQ(cursor->OpenBlobCount(), 0u);
  // Each copy takes 3 blocks, two full ones and one for the last 5 bytes. A shared chain would
  // leave the count at 3, and the edit below would then change both records.
  EXPECT_EQ(cursor->GetBlobBlockCount(), 6);
  EditNotes(*cursor, 1, "changed");
  EXPECT_EQ(Notes(*cursor, 2), Letters(2 * kUsable + 5));
  delete cursor;
}

TEST_F(BlobFieldsTest, AFailedPostLeavesChainsAndHandlesAsTheyWere) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, Letters(3 * kUsable), "first title");
  const std::int32_t blocks = cursor->GetBlobBlockCount();
  // The packed field's compression fails after the memo's chain was rewritten.
  fEngine.OnCompress = [](const std::uint8_t*, std::size_t, std::uint8_t) -> TByteBuffer {
    // An exception thrown by the hook reaches the caller of ModifyRecord as engine error 15001.
    throw std::runtime_error("no compression");
  };
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  PutBlob(*cursor, record, 2, Letters(5 * kUsable, 'z'));
  PutBlob(*cursor, record, 4, "packed value");
  EXPECT_EQ(CodeOf([&] { cursor->ModifyRecord(record.data()); }), 15001);
  // The new memo needs 5 blocks where the old one has 3, so an unchanged count shows that the
  // growth was undone along with the rewrite.
  EXPECT_EQ(cursor->GetBlobBlockCount(), blocks);
  // Both handles survive the failure with their new contents, which lets the caller repeat the
  // post without entering the values again.
  EXPECT_EQ(cursor->OpenBlobCount(), 2u);

  TDataCursor* other = Open("notes");
  EXPECT_EQ(Notes(*other, 1), Letters(3 * kUsable));
  delete other;

  // The same handles post once compression works.
  fEngine.OnCompress = nullptr;
  cursor->ModifyRecord(record.data());
  cursor->FreeBlob(2, record.data());
  cursor->FreeBlob(4, record.data());
  other = Open("notes");
  EXPECT_EQ(Notes(*other, 1), Letters(5 * kUsable, 'z'));
  std::vector<std::uint8_t> stored;
  ASSERT_TRUE(GoTo(*other, 1, stored));
  EXPECT_EQ(ReadBlob(*other, stored, 4), "packed value");
  delete other;
  delete cursor;
}

TEST_F(BlobFieldsTest, OpeningAfterAnotherCursorRewroteTheBlobReadsTheNewChain) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "old contents");
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  TDataCursor* other = Open("notes");
  EditNotes(*other, 1, Letters(2 * kUsable, 'n'));
  delete other;
  // The buffer was read before the other cursor's edit, so its chain number may be out of date.
  // The open has to go by the record as it is now, not by the buffer alone.
  EXPECT_EQ(ReadBlob(*cursor, record, 2), Letters(2 * kUsable, 'n'));
  delete cursor;
}

TEST_F(BlobFieldsTest, FieldErrors) {
  TDataCursor* cursor = CreateNotes();
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // Field 1 is an integer, so it has no BLOB to open.
  EXPECT_EQ(CodeOf([&] { cursor->OpenBlob(1, record.data(), false, TDataCursor::kBlobRead); }), 9985);
  // A negative reference claims to be a handle, but none was opened for this buffer. Opening
  // reports that with a different code than the calls that need an open handle.
  WriteUInt32LE(record.data() + cursor->GetFieldDesc(2).Offset() + 1, static_cast<std::uint32_t>(-5));
  EXPECT_EQ(CodeOf([&] { cursor->OpenBlob(2, record.data(), false, TDataCursor::kBlobRead); }), 9998);
  EXPECT_EQ(CodeOf([&] { cursor->GetBlobSize(2, record.data()); }), 10030);
  // Opens through one buffer share a handle, so filling the table of handles takes a separate
  // buffer for each, and one more to go over the limit.
  std::vector<std::vector<std::uint8_t>> records(TDataCursor::kMaxOpenBlobs + 1, cursor->NewRecordBuffer());
  for (std::size_t i = 0; i < TDataCursor::kMaxOpenBlobs; ++i)
    cursor->OpenBlob(2, records[i].data(), false, TDataCursor::kBlobReadWrite);
  EXPECT_EQ(CodeOf([&] { cursor->OpenBlob(2, records.back().data(), false, TDataCursor::kBlobRead); }), 9494);
  cursor->FreeAllBlobs(true);
  EXPECT_EQ(cursor->OpenBlobCount(), 0u);
  delete cursor;
}

// The record hash of a table with BLOB fields covers every other field (the
// first and the last of the record among them) and none of the BLOB fields.
TEST_F(BlobFieldsTest, TheRecordHashCoversEveryFieldButTheBlobs) {
  TDataCursor* cursor = CreateNotes();
  // Each case against the first: what differs, and whether the hash does.
  const struct {
    std::int32_t Id;
    const char* Notes;
    const char* Title;
    bool SameHash;
  } cases[] = {{1, "notes", "title", true},
               {1, "other notes", "title", true},
               {2, "notes", "title", false},
               {1, "notes", "other title", false}};
  for (const auto& c : cases) Append(*cursor, c.Id, c.Notes, c.Title);
  // Three of the records have Id 1, so the Id alone cannot tell them apart. The combined key also
  // makes the order in which the cursor returns them unimportant.
  std::map<std::string, std::string> hashes;  // by Id, notes and title
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  while (cursor->GetNextRecord(record.data()) == 0) {
    const std::string which = std::to_string(GetInt(*cursor, record.data(), 1)) + "/" +
                              ReadBlob(*cursor, record, 2) + "/" + GetText(*cursor, record.data(), 3);
    // The hash is the 16 bytes from offset 9 of the record.
    hashes[which] = std::string(reinterpret_cast<const char*>(record.data()) + 9, 16);
  }
  ASSERT_EQ(hashes.size(), std::size(cases));
  const std::string first = hashes["1/notes/title"];
  // Looking up a missing key in the map adds an empty string, so the length check also catches a
  // first record that was not found.
  ASSERT_EQ(first.size(), 16u);
  EXPECT_NE(first, std::string(16, '\0'));
  for (const auto& c : cases) {
    const std::string which = std::to_string(c.Id) + "/" + c.Notes + "/" + c.Title;
    ASSERT_EQ(hashes.count(which), 1u) << which;
    EXPECT_EQ(hashes[which] == first, c.SameHash) << which;
  }
  delete cursor;
}

TEST_F(BlobFieldsTest, HandlesTriggersOpenOnTheOldRecordAreFreedByTheModify) {
  // The trigger before the change opens the old notes on the old record, the
  // one after it reads them through that handle, which the modify frees.
  const struct {
    const char* Name;
    std::uint8_t Protocol;
  } cases[] = {{"pessimistic", 0}, {"optimistic", kLockOptimistic}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fSession->SetLockProtocol(c.Protocol);
    // Both cases run in the same database, so each gets a table of its own.
    TDataCursor* cursor = CreateNotes(std::string("notes_") + c.Name);
    Append(*cursor, 1, "old notes");
    std::vector<std::string> seen;
    fEngine.TriggerHook = [&](int kind, TDataSession*, std::uint8_t* old, std::uint8_t*, std::int32_t,
                              TDataCursor* source, TDataDirectory*) {
      // Kind 2 is the call before the change and kind 3 the one after it; other kinds are left
      // alone so that they add nothing to seen.
      if (kind != 2 && kind != 3) return;
      // The first call opens the BLOB and leaves the handle in the old record's buffer. The second
      // gets its size through that buffer without opening, so it works only if the handle is still
      // there.
      const std::uint32_t length =
          kind == 2 ? source->OpenBlob(2, old, false, TDataCursor::kBlobSnapshot) : source->GetBlobSize(2, old);
      std::string text(length, '\0');
      source->ReadBlobData(2, old, length, reinterpret_cast<std::uint8_t*>(text.data()), 0);
      seen.push_back(text);
    };
    std::vector<std::uint8_t> record;
    ASSERT_TRUE(GoTo(*cursor, 1, record));
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
    SetText(*cursor, record, 3, "new title");
    cursor->ModifyRecord(record.data());
    // The hook refers to seen, which lives only for this round of the loop, so it is taken out
    // before that ends.
    fEngine.TriggerHook = nullptr;
    // Two entries mean that each trigger ran once and that both saw the value.
    EXPECT_EQ(seen, (std::vector<std::string>{"old notes", "old notes"}));
    EXPECT_EQ(cursor->OpenBlobCount(), 0u);
    EXPECT_EQ(Notes(*cursor, 1), "old notes");
    delete cursor;
  }
  fSession->SetLockProtocol(0);
}
