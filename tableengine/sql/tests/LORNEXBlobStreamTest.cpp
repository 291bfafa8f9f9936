/*
 * Checks how a BLOB stream on a table field reads and writes, and how its changes follow the Edit,
 * Post and Cancel of the table. The tests write through short-lived streams on the Notes field,
 * then read the field back through new streams. What a stream writes belongs to the current edit:
 * later streams see it, Post stores it and Cancel drops it. OpenBlobs counts what the cursor still
 * holds open, to show that no path leaves a BLOB behind.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/LORNEXBlobStream.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

// A table whose state can be switched the way the framework switches it to
// show old values.
class TStateTable : public TLORNEXTable {
public:
  using TDataSet::SetTempState;
};

// Each test starts with one member whose notes have not been set. fNotes is owned by the table and
// is valid only until the table is closed, so a test that reopens the table must fetch it again.
class BlobStreamTest : public TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    CreateMembers();
    fTable = std::make_unique<TStateTable>();
    fTable->SetDatabaseName(FolderName());
    fTable->SetTableName(QStringLiteral("Members"));
    fTable->Open();
    AppendMember(*fTable, 1, QStringLiteral("Ann"), 10);
    fNotes = fTable->FieldByName(QStringLiteral("Notes"));
  }
  void TearDown() override {
    // The table goes first, because it still uses the folder and session that the base class takes
    // down.
    fTable.reset();
    TableTest::TearDown();
  }

  // A stream made as *Stream(mode) inside a statement is destroyed at the end of that statement,
  // so it is already gone when a following Post runs. Keep one in a variable only within a scope
  // that ends before the Post.
  std::unique_ptr<TLORNEXBlobStream> Stream(TBlobStreamMode mode) {
    return std::make_unique<TLORNEXBlobStream>(*fNotes, mode);
  }
  // Writes the text in pieces of at most two bytes.
  static void WriteInPieces(TLORNEXBlobStream& stream, const QByteArray& text) {
    // Seven bytes go out as 2, 2, 2 and 1, so the write position has to carry over between calls.
    for (qsizetype at = 0; at < text.size(); at += 2) {
      const QByteArray piece = text.mid(at, 2);
      EXPECT_EQ(stream.Write(piece.constData(), static_cast<std::int32_t>(piece.size())), piece.size());
    }
  }
  // The whole contents, read in pieces of at most three bytes.
  static QByteArray ReadInPieces(TLORNEXBlobStream& stream) {
    QByteArray all;
    char piece[3];
    for (;;) {
      const std::int32_t n = stream.Read(piece, 3);
      if (n == 0) break;
      all.append(piece, n);
    }
    return all;
  }
  void SetNotes(const QByteArray& text) {
    fTable->Edit();
    WriteInPieces(*Stream(bmWrite), text);
    fTable->Post();
  }
  QByteArray StoredNotes() { return ReadInPieces(*Stream(bmRead)); }
  std::size_t OpenBlobs() const { return fTable->Cursor()->OpenBlobCount(); }

  std::unique_ptr<TStateTable> fTable;
  TField* fNotes = nullptr;
};

TEST_F(BlobStreamTest, WrittenAndReadInPieces) {
  SetNotes("abcdefg");
  EXPECT_EQ(OpenBlobs(), 0u);
  EXPECT_EQ(StoredNotes(), "abcdefg");
  EXPECT_EQ(fNotes->AsString(), QStringLiteral("abcdefg"));
  fTable->Close();
  fTable->Open();
  fNotes = fTable->FieldByName(QStringLiteral("Notes"));  // fields are made anew at the open
  EXPECT_EQ(StoredNotes(), "abcdefg");

  auto read = Stream(bmRead);
  // The length is 7, so two back from the end is 5 and the byte there is 'f'. Ten back from the
  // end is -3: the seek reports the negative position instead of failing, and the read then
  // returns 0.
  EXPECT_EQ(read->Seek(0, TLORNEXBlobStream::soEnd), 7);
  char byte = 0;
  EXPECT_EQ(read->Read(&byte, 1), 0);  // past the end
  EXPECT_EQ(read->Seek(-2, TLORNEXBlobStream::soCurrent), 5);
  EXPECT_EQ(read->Read(&byte, 1), 1);
  EXPECT_EQ(byte, 'f');
  // A position below 0 reads nothing.
  EXPECT_EQ(read->Seek(-10, TLORNEXBlobStream::soEnd), -3);
  EXPECT_EQ(read->Read(&byte, 1), 0);
}

TEST_F(BlobStreamTest, WriteModeStartsEmptyAndReadWriteKeepsTheContents) {
  SetNotes("abcdef");
  fTable->Edit();
  // A bmReadWrite stream starts at position 0 over the existing contents, so "XY" replaces "ab"
  // and the rest stays. With bmWrite the old contents go at once, which is why "Q" alone remains
  // further down.
  Stream(bmReadWrite)->Write("XY", 2);
  fTable->Post();
  EXPECT_EQ(StoredNotes(), "XYcdef");
  SetNotes("Q");
  EXPECT_EQ(StoredNotes(), "Q");
}

TEST_F(BlobStreamTest, SecondStreamOfAnEditContinuesTheFirstsChanges) {
  SetNotes("old");
  fTable->Edit();
  WriteInPieces(*Stream(bmWrite), "12345");
  EXPECT_TRUE(fNotes->Modified());
  {
    auto more = Stream(bmReadWrite);
    EXPECT_EQ(ReadInPieces(*more), "12345");
    more->Seek(0, TLORNEXBlobStream::soEnd);
    more->Write("67", 2);
  }
  EXPECT_EQ(fNotes->AsString(), QStringLiteral("1234567"));
  // The old-value state reads what the record held before the edit and
  // closes its own open.
  const std::size_t before = OpenBlobs();
  // The edit keeps its own BLOB open while the old-value read opens another. The count must return
  // to its earlier value, and the state must be set back to dsEdit for the Post.
  fTable->SetTempState(dsOldValue);
  EXPECT_EQ(StoredNotes(), "old");
  fTable->SetTempState(dsEdit);
  EXPECT_EQ(OpenBlobs(), before);
  fTable->Post();
  EXPECT_FALSE(fNotes->Modified());
  EXPECT_EQ(OpenBlobs(), 0u);
  EXPECT_EQ(StoredNotes(), "1234567");
}

TEST_F(BlobStreamTest, CancelDropsTheWrittenContents) {
  SetNotes("kept");
  fTable->Edit();
  WriteInPieces(*Stream(bmWrite), "gone");
  fTable->Cancel();
  EXPECT_FALSE(fNotes->Modified());
  EXPECT_EQ(OpenBlobs(), 0u);
  EXPECT_EQ(StoredNotes(), "kept");
}

TEST_F(BlobStreamTest, ManyEditsThroughStreamsLeaveNoOpenBlobBehind) {
  // More posts than the cursor may hold BLOBs open at once.
  for (std::size_t i = 0; i <= TDataCursor::kMaxOpenBlobs + 2; ++i) {
    fTable->Edit();
    {
      auto stream = Stream(bmReadWrite);
      stream->Seek(0, TLORNEXBlobStream::soEnd);
      stream->Write("x", 1);
    }
    fTable->Post();
  }
  EXPECT_EQ(OpenBlobs(), 0u);
  EXPECT_EQ(StoredNotes(), QByteArray(static_cast<qsizetype>(TDataCursor::kMaxOpenBlobs + 3), 'x'));
}

// Setting the length it already has, or writing below position 0, leaves the field unmodified. A
// write of zero bytes at a valid position does mark it.
TEST_F(BlobStreamTest, SizeChangesAndWhatMarksTheFieldModified) {
  SetNotes("abcdef");
  fTable->Edit();
  {
    auto stream = Stream(bmReadWrite);
    stream->SetSize(6);  // the current length
    stream->Seek(-1, TLORNEXBlobStream::soBeginning);
    EXPECT_EQ(stream->Write("z", 1), 0);  // below 0: nothing written
  }
  EXPECT_FALSE(fNotes->Modified());
  Stream(bmReadWrite)->Write("", 0);
  EXPECT_TRUE(fNotes->Modified());
  {
    auto stream = Stream(bmReadWrite);
    // Growing from 6 to 8 fills the new bytes with zeros, visible to a read stream before the
    // Post.
    stream->SetSize(8);
    EXPECT_EQ(stream->GetBlobSize(), 8);
  }
  EXPECT_EQ(ReadInPieces(*Stream(bmRead)), QByteArray("abcdef\0\0", 8));
  {
    auto stream = Stream(bmReadWrite);
    // Shrinking to 3 leaves "abc"; Truncate then cuts at the current position, 1, so "a" is
    // stored.
    stream->SetSize(3);
    stream->Seek(1, TLORNEXBlobStream::soBeginning);
    stream->Truncate();
  }
  fTable->Post();
  EXPECT_EQ(StoredNotes(), "a");
}

// The checks happen when a writing stream is made, before any Write. Outside an edit the state
// error is raised, and within an edit a read-only field is refused.
TEST_F(BlobStreamTest, WritingStreamsNeedAnEditAndAWritableField) {
  EXPECT_EQ(DatabaseErrorOf([&] { Stream(bmWrite); }), QStringLiteral("Table is not in edit or insert mode"));
  EXPECT_EQ(DatabaseErrorOf([&] { Stream(bmReadWrite); }), QStringLiteral("Table is not in edit or insert mode"));
  fNotes->SetReadOnly(true);
  fTable->Edit();
  EXPECT_EQ(DatabaseErrorOf([&] { Stream(bmWrite); }), QStringLiteral("Field 'Notes' cannot be modified"));
  EXPECT_EQ(StoredNotes(), "");  // reading is still allowed
  fTable->Cancel();
  // The refused streams must not leave a BLOB open either.
  EXPECT_EQ(OpenBlobs(), 0u);
  // A read stream cannot write.
  EXPECT_NE(EngineCodeOf([&] { Stream(bmRead)->Write("a", 1); }), 0);
}

}  // namespace
}  // namespace qvt::test
