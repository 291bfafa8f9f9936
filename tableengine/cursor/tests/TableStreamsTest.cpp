/*
 * Saves tables to an in-memory byte stream, loads such streams into other tables, and compares the
 * records, error messages and progress reports that result. The fixture fills a source table
 * before each test, and its helpers open a new cursor for each step, so a test sees what the
 * tables hold and not one cursor's state. The streams come from a saved table, from bytes written
 * by hand, or from a saved stream cut or altered at computed offsets.
 */
#include <gtest/gtest.h>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/MD5Routines.h"

namespace qvt::test {
namespace {

// A source table A (integer), B (string of 20), C (string of 20), M (memo).
class TableStreamsTest : public CursorTest {
protected:
  void SetUp() override {
    CursorTest::SetUp();
    TTableSpec source;
    source.Fields = Numbered({Field("A", dtInteger), Field("B", dtString, 20), Field("C", dtString, 20),
                              Field("M", dtBlob, 0, stMemo)});
    Create("source", source);
    TDataCursor* cursor = Open("source");
    for (int i = 1; i <= 3; ++i) {
      // Record i holds A = 10 * i and a memo of 700 * i equal letters. Record 2 thus has A = 20, B
      // = "b2" and 1400 times 'o', as 'm' + 2 is 'o'. Expected rows and offsets in the tests rest
      // on these numbers.
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, i * 10);
      SetText(*cursor, record, 2, Named("b", i));
      // Record 2 leaves C unset, so that a NULL passes through the stream as well.
      if (i != 2) SetText(*cursor, record, 3, Named("c", i));
      const std::string memo(static_cast<std::size_t>(i) * 700, static_cast<char>('m' + i));
      cursor->OpenBlob(4, record.data(), false, TDataCursor::kBlobReadWrite);
      cursor->WriteBlobData(4, record.data(), static_cast<std::uint32_t>(memo.size()),
                            reinterpret_cast<const std::uint8_t*>(memo.data()), 0);
      cursor->AppendRecord(record.data());
    }
    delete cursor;
  }

  std::vector<std::uint8_t> Save(const std::string& table) {
    TDataCursor* cursor = Open(table);
    std::vector<std::uint8_t> stream = cursor->SaveToStream();
    delete cursor;
    return stream;
  }

  void Load(const std::string& table, const std::vector<std::uint8_t>& stream) {
    TDataCursor* cursor = Open(table);
    // Deletes the cursor when the load throws too; the error tests go on to open the same table
    // and count its records.
    struct TClose {
      TDataCursor* c;
      ~TClose() { delete c; }
    } close{cursor};
    // A load appends its percentages and does not clear the list, so a second load in one test
    // would add to the first.
    cursor->OnProgress = [this](std::uint16_t percent) { fReports.push_back(percent); };
    cursor->LoadFromStream(stream.data(), stream.size());
  }

  std::int32_t Count(const std::string& table) {
    TDataCursor* cursor = Open(table);
    const std::int32_t count = cursor->GetTotalRecordCount();
    delete cursor;
    return count;
  }

  // The engine error a load raises.
  ELORNEXEngineError LoadError(const std::string& table, const std::vector<std::uint8_t>& stream) {
    try {
      Load(table, stream);
    } catch (const ELORNEXEngineError& error) {
      return error;
    }
    // A load that raises nothing marks the test as failed but does not stop it; the caller then
    // compares an error with code 0.
    ADD_FAILURE() << "no error";
    return ELORNEXEngineError(0);
  }

  std::vector<std::uint16_t> fReports;
};

TEST_F(TableStreamsTest, LoadsIntoATableWithOtherFieldOrderSizesAndTypes) {
  // C wider, then A as text, then B, M and a new D with a default.
  TTableSpec target;
  TFieldDescriptor d = Field("D", dtInteger);
  d.SetDefaultValue("5");
  target.Fields = Numbered({Field("C", dtString, 40), Field("A", dtString, 10), Field("M", dtBlob, 0, stMemo),
                            Field("B", dtString, 20), d});
  Create("target", target);
  Load("target", Save("source"));
  EXPECT_EQ(fReports.back(), 100);

  TDataCursor* cursor = Open("target");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  std::vector<std::string> rows;
  while (cursor->GetNextRecord(record.data()) == 0) {
    // Field numbers follow the target's order: C is 1, A as text 2, the memo 3, B 4 and D 5. A row
    // ends with the memo's length and first letter, as in 700n.
    const std::string memo = cursor->ReadWholeBlob(3, record.data());
    rows.push_back(GetText(*cursor, record.data(), 1) + "|" + GetText(*cursor, record.data(), 2) + "|" +
                   GetText(*cursor, record.data(), 4) + "|" + std::to_string(GetInt(*cursor, record.data(), 5)) +
                   "|" + std::to_string(memo.size()) + memo.substr(0, 1));
  }
  delete cursor;
  EXPECT_EQ(rows, (std::vector<std::string>{"c1|10|b1|5|700n", "<null>|20|b2|5|1400o", "c3|30|b3|5|2100p"}));
}

TEST_F(TableStreamsTest, AFieldTheTableLacksIsRefusedBeforeAnyRecordIsAdded) {
  TTableSpec target;
  // B and M are in the stream but not in this table. The count of 0 shows that not even A and C of
  // the first record were stored.
  target.Fields = Numbered({Field("C", dtString, 20), Field("A", dtInteger)});
  Create("target", target);
  EXPECT_EQ(CodeOf([&] { Load("target", Save("source")); }), LORNEX_OUTOFRANGE);
  EXPECT_EQ(Count("target"), 0);
}

TEST_F(TableStreamsTest, EmptyStreamLoadsNothingAndReportsDone) {
  // No bytes at all count as a finished load, whereas a stream cut to 10 bytes has an invalid
  // signature in the damaged-stream test. The three records from SetUp stay.
  Load("source", {});
  EXPECT_EQ(fReports, (std::vector<std::uint16_t>{100}));
  EXPECT_EQ(Count("source"), 3);
}

TEST_F(TableStreamsTest, OlderStreamsHoldOneByteFieldSizes) {
  TTableSpec target;
  target.Fields = Numbered({Field("N", dtInteger), Field("S", dtString, 10)});
  Create("target", target);
  std::vector<std::uint8_t> stream(TDataEngine::BuiltInSignatureDigest().begin(),
                                   TDataEngine::BuiltInSignatureDigest().end());
  // Numbers stand low byte first: 0xA4, 0x9C is 0x9CA4, or 40100. With the size in one byte, the
  // entry of a one-letter name takes five bytes, against the six counted for a newly saved stream
  // below.
  const std::uint8_t head[] = {0xA4, 0x9C, 0, 0, 0, 0, 0, 0,  // version 40,100
                               2, 0,                          // two fields
                               6, 4, 0, 1, 'N',               // integer of 4 bytes
                               1, 6, 0, 1, 'S'};              // string of 6 bytes
  stream.insert(stream.end(), std::begin(head), std::end(head));
  // Each value follows its NULL byte, here 1: four bytes for 42, then six for "hello" and its
  // closing zero. The target's S is wider than the stream's, 10 against 6.
  const std::uint8_t row[] = {1, 42, 0, 0, 0, 1, 'h', 'e', 'l', 'l', 'o', 0};
  stream.insert(stream.end(), std::begin(row), std::end(row));
  Load("target", stream);
  TDataCursor* cursor = Open("target");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 42);
  EXPECT_EQ(GetText(*cursor, record.data(), 2), "hello");
  delete cursor;
}

TEST_F(TableStreamsTest, DamagedStreamsAreRefusedWithWhatIsWrong) {
  const std::vector<std::uint8_t> whole = Save("source");
  // Offsets: 16 signature, 8 version, 2 count, entries of A(6) B(6) C(6) M(6),
  // then records.
  const std::size_t records = 16 + 8 + 2 + 4 * 6;
  std::vector<std::uint8_t> otherSignature = whole;
  TMD5Digest other;
  CalcMD5DigestOfString("ANOTHER-ENGINE", other);
  std::copy(other.begin(), other.end(), otherSignature.begin());
  std::vector<std::uint8_t> tooManyFields = whole;
  tooManyFields[24] = 0x01;
  tooManyFields[25] = 0x04;  // 1025
  auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(whole.begin(), whole.begin() + size); };
  // The first record: A (1 + 4), B (1 + 21), C (1 + 21), M (1 + 4 + 700).
  const std::size_t second = records + 5 + 22 + 22 + 5 + 700;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> stream;
    std::string message;
    // Records the table must hold after the refusal: those completed before the damage.
    std::int32_t kept;
  };
  // Each cut ends in or just before the part its message names. cut(20) leaves 4 of the 8 version
  // bytes, and records + 3 leaves the NULL byte of A with 2 of its 4 bytes. second + 5 ends after
  // A of the second record, where the NULL byte of B is due, so one record is kept.
  const Case cases[] = {
      {"short signature", cut(10), "Invalid signature in stream data", 0},
      {"another engine's signature", otherSignature, "Invalid signature in stream data", 0},
      {"no version", cut(20), "Invalid engine version number in stream data", 0},
      {"no field count", cut(25), "Invalid field count in stream data", 0},
      {"too many fields", tooManyFields, "Invalid field count in stream data", 0},
      {"cut field entry", cut(30), "Invalid field definitions in stream data", 0},
      {"cut value", cut(records + 3), "Invalid data value in stream data", 0},
      {"cut BLOB size", cut(records + 5 + 22 + 22 + 3), "Invalid BLOB field size in stream data", 0},
      {"cut BLOB data", cut(records + 5 + 22 + 22 + 5 + 10), "Invalid BLOB data value in stream data", 0},
      {"cut second record", cut(second + 2), "Invalid data value in stream data", 1},
      {"no NULL byte", cut(second + 5), "Invalid NULL byte in stream data", 1},
  };
  TTableSpec target;
  target.Fields = Numbered({Field("A", dtInteger), Field("B", dtString, 20), Field("C", dtString, 20),
                            Field("M", dtBlob, 0, stMemo)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Create("target", target);
    const ELORNEXEngineError error = LoadError("target", c.stream);
    EXPECT_EQ(error.ErrorCode(), LORNEX_LOADSTREAMERROR);
    EXPECT_EQ(error.Details().MessageText, c.message);
    EXPECT_EQ(Count("target"), c.kept);
    TDataCursor* drop = NewCursor("target", true);
    drop->DeleteTable();
    delete drop;
  }
  // A string where the stream holds a BLOB cannot take its value.
  TTableSpec mismatch;
  mismatch.Fields = Numbered({Field("A", dtInteger), Field("B", dtString, 20), Field("C", dtString, 20),
                              Field("M", dtString, 20)});
  Create("mismatch", mismatch);
  // The stream itself is undamaged, so the error comes from the field types alone.
  EXPECT_EQ(LoadError("mismatch", whole).Details().MessageText, "Invalid data value in stream data");
}

TEST_F(TableStreamsTest, SavingFollowsTheCursorsFilterAndReportsProgress) {
  TDataCursor* cursor = Open("source");
  std::vector<std::uint16_t> reports;
  cursor->OnProgress = [&](std::uint16_t percent) { reports.push_back(percent); };
  // Of the values 10, 20 and 30 this passes the last two.
  TFilter* filter = cursor->AddFilter(nullptr, "A >= 20", nullptr, nullptr, false, false, true, false, true);
  cursor->ActivateFilter(filter);
  const std::vector<std::uint8_t> stream = cursor->SaveToStream();
  delete cursor;
  EXPECT_EQ(reports.back(), 100);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  TTableSpec copy;
  copy.Fields = Numbered({Field("A", dtInteger), Field("B", dtString, 20), Field("C", dtString, 20),
                          Field("M", dtBlob, 0, stMemo)});
  Create("copy", copy);
  Load("copy", stream);
  cursor = Open("copy");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{20, 30}));
  delete cursor;
}

}  // namespace
}  // namespace qvt::test
