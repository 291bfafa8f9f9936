/*
 * Gives BLOB and full-text tests a ready table and helpers that write, find and read its memos
 * through one cursor. A memo travels through a handle tied to the record buffer: it is opened and
 * filled before the record is posted, and freed after. The helpers that look up an Id scan from
 * the beginning, so they move the cursor.
 */
#pragma once

#include <string>
#include <vector>

#include "tableengine/cursor/tests/CursorTestSupport.h"

namespace qvt::test {

// A table with an integer Id (1), a memo Notes (2), a string Title (3) and
// a compressed binary BLOB Packed (4), 64-byte BLOB blocks (46 usable), the
// memo and the title in the full-text index.
class BlobTableTest : public CursorTest {
protected:
  // Holds for the default block size of 64 only. A 100-byte text takes three blocks: 46 + 46 + 8.
  static constexpr std::uint32_t kUsable = 46;

  TDataCursor* CreateNotes(const std::string& table = "notes", std::uint32_t blockSize = 64) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Id", dtInteger), Field("Notes", dtBlob, 0, stMemo), Field("Title", dtString, 80),
                            Field("Packed", dtBlob)});
    spec.Fields[3].SetCompression(6);
    spec.Values.BlobBlockSize = blockSize;
    // SetKeyField takes the key part and then the field number, counted from 1, so parts 1 and 2
    // are Notes and Title; Fields[3] above counts from 0.
    spec.Indexes[TDataCursor::kTextIndexSlot].SetKeyField(1, 2);
    spec.Indexes[TDataCursor::kTextIndexSlot].SetKeyField(2, 3);
    Create(table, spec);
    return Open(table);
  }

  static std::string ReadBlob(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field) {
    const std::uint32_t length = cursor.OpenBlob(field, record.data(), false, TDataCursor::kBlobRead);
    std::string text(length, '\0');
    cursor.ReadBlobData(field, record.data(), length, reinterpret_cast<std::uint8_t*>(text.data()), 0);
    cursor.FreeBlob(field, record.data());
    return text;
  }
  // Leaves the handle open, holding the text; the post writes it.
  static void PutBlob(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field, const std::string& text) {
    cursor.OpenBlob(field, record.data(), false, TDataCursor::kBlobReadWrite);
    // Without this, a shorter text would keep the old tail: 10 bytes written over 100 would leave
    // 90 old ones.
    cursor.TruncateBlob(field, record.data(), 0);
    cursor.WriteBlobData(field, record.data(), static_cast<std::uint32_t>(text.size()),
                         reinterpret_cast<const std::uint8_t*>(text.data()), 0);
  }
  static void Append(TDataCursor& cursor, std::int32_t id, const std::string& notes, const std::string& title = {}) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.InitRecord(record.data());
    SetInt(cursor, record, 1, id);
    if (!title.empty()) SetText(cursor, record, 3, title);
    PutBlob(cursor, record, 2, notes);
    cursor.AppendRecord(record.data());
    // Freed only after the post, which takes the text from the open handle.
    cursor.FreeBlob(2, record.data());
  }
  // The record with the Id, the cursor on it; false when there is none.
  static bool GoTo(TDataCursor& cursor, std::int32_t id, std::vector<std::uint8_t>& record) {
    // Replaces the caller's buffer, so no BLOB handle may still be open in it.
    record = cursor.NewRecordBuffer();
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data()) == 0)
      if (GetInt(cursor, record.data(), 1) == id) return true;
    return false;
  }
  // A failed assertion returns from this helper only; the calling test runs on.
  static void EditNotes(TDataCursor& cursor, std::int32_t id, const std::string& notes) {
    std::vector<std::uint8_t> record;
    ASSERT_TRUE(GoTo(cursor, id, record));
    ASSERT_EQ(cursor.GetCurrentRecord(record.data(), true), 0);
    PutBlob(cursor, record, 2, notes);
    cursor.ModifyRecord(record.data());
    cursor.FreeBlob(2, record.data());
  }
  static std::string Notes(TDataCursor& cursor, std::int32_t id) {
    std::vector<std::uint8_t> record;
    // Tells a missing record from an empty memo, which reads as "".
    if (!GoTo(cursor, id, record)) return "<none>";
    return ReadBlob(cursor, record, 2);
  }
  // Keys in the full-text index.
  static int TextKeyCount(TDataCursor& cursor) {
    const std::uint8_t active = cursor.ActiveIndex();
    cursor.SetActiveIndex(TDataCursor::kTextIndexSlot);
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    int count = 0;
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data()) == 0) ++count;
    // Restores the index but not the position, which the count has moved.
    cursor.SetActiveIndex(active);
    return count;
  }
};

}  // namespace qvt::test
