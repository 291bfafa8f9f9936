#include "tableengine/cursor/CursorEvalHooks.h"
#include "tableengine/cursor/tests/BlobTableSupport.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/RecordsBitmap.h"

using namespace qvt::test;

namespace {

class TextIndexTest : public BlobTableTest {
protected:
  // The Ids of the records whose field holds the search words, by the index.
  static std::vector<std::int32_t> Found(TDataCursor& cursor, int field, const std::string& search) {
    TRecordsBitmap records;
    cursor.TextSearchRecords(field, search, records);
    std::vector<std::int32_t> ids;
    std::vector<std::uint8_t> record;
    for (std::int32_t id = 1; id <= 9; ++id) {
      if (!GoTo(cursor, id, record)) continue;
      if (records.GetBit(cursor.GetCurrentPhysicalRecord())) ids.push_back(id);
    }
    return ids;
  }
};

using TIds = std::vector<std::int32_t>;

}  // namespace

TEST_F(TextIndexTest, AWordInSeveralLetterCasesIsOneKey) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "Green green GREEN");
  EXPECT_EQ(TextKeyCount(*cursor), 1);
  EXPECT_EQ(Found(*cursor, 2, "gReEn"), TIds{1});
  delete cursor;
}

TEST_F(TextIndexTest, StopWordsAreNotIndexed) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "the list of members", "A title");
  EXPECT_EQ(TextKeyCount(*cursor), 3);  // LIST, MEMBERS, TITLE
  EXPECT_EQ(Found(*cursor, 3, "title"), TIds{1});
  EXPECT_EQ(Found(*cursor, 2, "title"), TIds{});
  delete cursor;
}

TEST_F(TextIndexTest, OverLongWordsAreCutAt61Bytes) {
  TDataCursor* cursor = CreateNotes();
  const std::string word(70, 'q');
  Append(*cursor, 1, "x " + word + " y");
  Append(*cursor, 2, std::string(60, 'q'));
  EXPECT_EQ(Found(*cursor, 2, std::string(61, 'q')), TIds{1});
  EXPECT_EQ(Found(*cursor, 2, word), TIds{1});
  EXPECT_EQ(Found(*cursor, 2, std::string(60, 'q')), TIds{2});
  EXPECT_TRUE(cursor->TextSearch(std::string(61, 'q'), "Notes", word));
  EXPECT_FALSE(cursor->TextSearch(std::string(60, 'q'), "Notes", word));
  delete cursor;
}

TEST_F(TextIndexTest, CharactersInNeitherSetJoinTheHalvesOfAWord) {
  TDataCursor* cursor = CreateNotes();
  EXPECT_TRUE(cursor->TextSearch("well", "Notes", "a well-known list"));
  EXPECT_FALSE(cursor->TextSearch("wellknown", "Notes", "a well-known list"));
  TTextIndexCharSet space = cursor->GetSpaceChars();
  space.reset('-');
  const TTextIndexCharSet include = cursor->GetIncludeChars();
  const std::vector<std::string> stop{"A"};
  cursor->SetTextIndexParams(&stop, space, include);
  EXPECT_TRUE(cursor->TextSearch("wellknown", "Notes", "a well-known list"));
  EXPECT_FALSE(cursor->TextSearch("well", "Notes", "a well-known list"));
  Append(*cursor, 1, "a well-known list");
  EXPECT_EQ(Found(*cursor, 2, "WELLKNOWN"), TIds{1});
  delete cursor;
}

TEST_F(TextIndexTest, ChangingAMemoChangesOnlyTheWordsThatDiffer) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "red green");
  Append(*cursor, 2, "green");
  EXPECT_EQ(TextKeyCount(*cursor), 3);
  EditNotes(*cursor, 1, "green blue");
  EXPECT_EQ(TextKeyCount(*cursor), 3);
  EXPECT_EQ(Found(*cursor, 2, "red"), TIds{});
  EXPECT_EQ(Found(*cursor, 2, "blue"), TIds{1});
  EXPECT_EQ(Found(*cursor, 2, "green"), (TIds{1, 2}));
  EXPECT_TRUE(cursor->VerifyIndex(TDataCursor::kTextIndexSlot));
  delete cursor;
}

TEST_F(TextIndexTest, AHandleKeptOpenAcrossTwoPostsChangesTheStoredWords) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "alpha");
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  PutBlob(*cursor, record, 2, "beta");
  cursor->ModifyRecord(record.data());
  // The same buffer and handle, still open, changed again.
  cursor->TruncateBlob(2, record.data(), 0);
  cursor->WriteBlobData(2, record.data(), 5, reinterpret_cast<const std::uint8_t*>("gamma"), 0);
  cursor->ModifyRecord(record.data());
  cursor->FreeBlob(2, record.data());
  EXPECT_EQ(Found(*cursor, 2, "beta"), TIds{});
  EXPECT_EQ(Found(*cursor, 2, "gamma"), TIds{1});
  EXPECT_EQ(TextKeyCount(*cursor), 1);
  delete cursor;
}

TEST_F(TextIndexTest, StringFieldsAndDeletedRecords) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "memo words", "Weekly letter");
  Append(*cursor, 2, "other", "Monthly letter");
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 2, record));
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  SetText(*cursor, record, 3, "Monthly digest");
  cursor->ModifyRecord(record.data());
  EXPECT_EQ(Found(*cursor, 3, "letter"), TIds{1});
  EXPECT_EQ(Found(*cursor, 3, "digest"), TIds{2});
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  cursor->DeleteRecord(record.data());
  EXPECT_EQ(Found(*cursor, 3, "letter"), TIds{});
  EXPECT_EQ(Found(*cursor, 2, "memo"), TIds{});
  EXPECT_EQ(TextKeyCount(*cursor), 3);  // OTHER, MONTHLY, DIGEST
  ASSERT_TRUE(GoTo(*cursor, 2, record));
  EXPECT_TRUE(cursor->CheckRecordWords(record.data()));
  delete cursor;
}

TEST_F(TextIndexTest, KeptRecordIDsMoveTheWordKeys) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "memo", "Subject line");
  cursor->KeepRecordIDs = true;
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  WriteUInt32LE(record.data() + 5, 500);
  SetText(*cursor, record, 3, "Subject text");
  cursor->ModifyRecord(record.data());
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  EXPECT_EQ(ReadUInt32LE(record.data() + 5), 500u);
  EXPECT_EQ(Found(*cursor, 3, "subject"), TIds{1});
  EXPECT_EQ(TextKeyCount(*cursor), 3);
  delete cursor;
}

TEST_F(TextIndexTest, PrefixSearchAndStopWordSearches) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "greenery on the hill");
  Append(*cursor, 2, "grey sky");
  Append(*cursor, 3, "blue sea");
  EXPECT_EQ(Found(*cursor, 2, "gre*"), (TIds{1, 2}));
  EXPECT_EQ(Found(*cursor, 2, "green*"), TIds{1});
  EXPECT_EQ(Found(*cursor, 2, "gre* sky"), TIds{2});
  EXPECT_EQ(Found(*cursor, 2, "the"), TIds{});
  EXPECT_TRUE(cursor->TextSearch("gre*", "Notes", "greenery on the hill"));
  EXPECT_FALSE(cursor->TextSearch("gra*", "Notes", "greenery on the hill"));
  EXPECT_FALSE(cursor->TextSearch("green", "Notes", "greenery on the hill"));
  // A search of stop words only finds nothing, as through the index.
  EXPECT_FALSE(cursor->TextSearch("the", "Notes", "greenery on the hill"));
  EXPECT_FALSE(cursor->TextSearch("", "Notes", "blue sea"));
  delete cursor;
}

TEST_F(TextIndexTest, TextOccursCountsEveryOccurrence) {
  TDataCursor* cursor = CreateNotes();
  struct TCase {
    const char* search;
    const char* text;
    std::int32_t count;
  } cases[] = {{"list", "list one, List two", 2},
               {"list one", "list one, List two", 3},
               {"li*", "list lid lip", 3},
               {"the list", "the list of the lists", 1},
               {"absent", "list", 0}};
  for (const TCase& c : cases) EXPECT_EQ(cursor->TextOccurs(c.search, "Notes", c.text), c.count) << c.search;
  delete cursor;
}

TEST_F(TextIndexTest, EvaluatedTextPredicatesAskTheCursor) {
  TDataCursor* cursor = CreateNotes();
  const std::string memo = "news and more news";
  TExpFetchColumn fetch = [&](void*, const std::uint8_t*, TExpToken& column) {
    column.DataType = dtBlob;
    column.SubType = stMemo;
    column.SetStringValue(memo);
  };
  for (std::uint8_t code : {fnTextOccurs, fnTextSearch}) {
    TExpToken call;
    call.Kind = tkFunctionName;
    call.Code = code;
    call.DataType = code == fnTextOccurs ? dtInteger : dtBoolean;
    auto* search = new TExpToken;
    search->Kind = tkConstantValue;
    search->DataType = dtString;
    search->SetStringValue("NEWS");
    auto* column = new TExpToken;
    column->Kind = tkColumnName;
    column->ColumnName = "Notes";
    column->FieldNumber = 2;
    column->SourceTable = cursor;
    call.SetArgument(0, search);
    call.SetArgument(1, column);
    TExpEvalContext context;
    context.FetchColumn = &fetch;
    context.Hooks = &CursorEvalHooks();
    EvaluateExpToken(call, context);
    if (code == fnTextOccurs)
      EXPECT_EQ(ReadUInt32LE(call.Value), 2u);
    else
      EXPECT_NE(ReadUInt16LE(call.Value), 0);
    delete search;
    delete column;
    call.Arguments.clear();
  }
  delete cursor;
}

TEST_F(TextIndexTest, AFailedAppendLeavesNoWords) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "kept words");
  fEngine.OnCompress = [](const std::uint8_t*, std::size_t, std::uint8_t) -> TByteBuffer {
    throw std::runtime_error("no compression");
  };
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  SetInt(*cursor, record, 1, 2);
  PutBlob(*cursor, record, 2, "lost words");
  PutBlob(*cursor, record, 4, "packed");
  EXPECT_EQ(CodeOf([&] { cursor->AppendRecord(record.data()); }), 15001);
  fEngine.OnCompress = nullptr;
  EXPECT_EQ(TextKeyCount(*cursor), 2);
  EXPECT_EQ(Found(*cursor, 2, "lost"), TIds{});
  EXPECT_EQ(cursor->GetRecordCount(), 1);
  EXPECT_TRUE(cursor->VerifyIndex(TDataCursor::kTextIndexSlot));
  cursor->FreeAllBlobs(true);
  delete cursor;
}

TEST_F(TextIndexTest, StoredRecordsAreCheckedAndReindexedFromTheirChains) {
  TDataCursor* cursor = CreateNotes();
  Append(*cursor, 1, "alpha beta", "Gamma");
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  EXPECT_TRUE(cursor->CheckRecordWords(record.data()));
  const std::uint32_t id = ReadUInt32LE(record.data() + 5);
  cursor->RemoveWords(2, "Notes", id, 10, "alpha beta");
  cursor->RemoveWords(3, "Title", id, 5, "Gamma");
  EXPECT_EQ(TextKeyCount(*cursor), 0);
  EXPECT_FALSE(cursor->CheckRecordWords(record.data()));
  cursor->AddStoredRecordWords(record.data());
  EXPECT_TRUE(cursor->CheckRecordWords(record.data()));
  EXPECT_EQ(TextKeyCount(*cursor), 3);
  EXPECT_EQ(Found(*cursor, 2, "beta"), TIds{1});
  EXPECT_EQ(cursor->OpenBlobCount(), 0u);
  delete cursor;
}
