#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ShortString.h"
#include "tableengine/storage/MD5Routines.h"
#include "tableengine/storage/tests/DataFileTestSupport.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void PatchFile(const std::string& path, std::size_t offset, const std::vector<std::uint8_t>& bytes) {
  std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
  io.seekp(static_cast<std::streamoff>(offset));
  io.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Marks record n deleted at the head of the chain, as the cursor does.
void DeleteRecord(TDataFile& file, std::uint32_t n) {
  TBuffer* buffer = nullptr;
  ASSERT_TRUE(file.GetBuffer(nullptr, 0, static_cast<std::int32_t>(n), false, 0, buffer));
  auto* record = static_cast<TRecord*>(buffer);
  record->SetStatus(1);
  record->SetNextDeleted(file.Header().FirstDeletedRecord());
  file.SetFirstDeletedRecord(n);
  file.DecRecordCount();
  file.ReleaseBuffer(buffer);
}

// Takes the first free record, as the cursor does: a deleted one leaves the chain.
std::uint32_t AllocateRecord(TDataFile& file) {
  const std::uint32_t n = file.GetFirstFreeRecord();
  TBuffer* buffer = nullptr;
  EXPECT_TRUE(file.GetBuffer(nullptr, 0, static_cast<std::int32_t>(n), false, 0, buffer));
  auto* record = static_cast<TRecord*>(buffer);
  if (record->GetStatus() == 1) file.SetFirstDeletedRecord(record->GetNextDeleted());
  record->SetStatus(0);
  record->SetNextDeleted(n);
  file.IncRecordCount();
  file.ReleaseBuffer(buffer);
  return n;
}

}  // namespace

TEST(DataFile, NewFileLaysOutHeaderDescriptorsAndRecords) {
  TempDir dir;
  const std::string path = dir.file("one.dat");
  {
    TDataFile file(nullptr);
    CreateDataFile(file, path, {MakeField("Amount", 6)});
    AppendRecords(file, 2);
    file.Close();
  }
  const auto bytes = FileBytes(path);
  ASSERT_EQ(bytes.size(), 1280u + 2 * 32);
  EXPECT_EQ(bytes[8], 6);
  TMD5Digest digest;
  CalcMD5DigestOfString("QVT-ENGINE", digest);
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), bytes.begin() + 9));
  EXPECT_EQ(ReadUInt32LE(&bytes[25]), 0u);
  EXPECT_EQ(static_cast<std::int32_t>(ReadUInt32LE(&bytes[29])), 3);
  EXPECT_EQ(ReadUInt16LE(&bytes[45]), 32);
  EXPECT_EQ(ReadUInt16LE(&bytes[47]), 1);
  EXPECT_EQ(bytes[197], 1);  // written because it had changed
  // The descriptor at 512.
  EXPECT_EQ(ReadUInt16LE(&bytes[512]), 1);
  EXPECT_EQ(bytes[514], 6);
  EXPECT_EQ(std::string(bytes.begin() + 515, bytes.begin() + 521), "Amount");
  EXPECT_EQ(bytes[512 + 164], 6);
  EXPECT_EQ(ReadUInt16LE(&bytes[512 + 169]), 4);
  EXPECT_EQ(ReadUInt16LE(&bytes[512 + 172]), 25);
  // Record 2 at 1280 + 32: active, its own number, its RecordID.
  EXPECT_EQ(bytes[1312], 0);
  EXPECT_EQ(ReadUInt32LE(&bytes[1313]), 2u);
  EXPECT_EQ(ReadUInt32LE(&bytes[1317]), 2u);
}

TEST(DataFile, ReopenReadsTheLayoutBackAndFindsFieldsByName) {
  TempDir dir;
  const std::string path = dir.file("members.dat");
  {
    TDataFile file(nullptr);
    CreateDataFile(file, path, {MakeField("Email", 1, 80), MakeField("Joined", 11), MakeField("Notes", 3, 0, 22)});
  }
  TDataFile file(nullptr);
  file.SetFileName(path);
  file.Open();
  EXPECT_EQ(file.GetFieldCount(), 3);
  EXPECT_EQ(file.GetBlobFieldCount(), 1);
  EXPECT_EQ(file.GetRecordLength(), 128);  // 25 + 82 + 9 + 9 = 125, rounded up
  EXPECT_EQ(file.FirstBufferOffset(), 512 + 3 * 768);
  EXPECT_EQ(file.FieldNumberOfName("joined"), 2);
  EXPECT_EQ(file.FieldNumberOfName("RECORDID"), -1);
  EXPECT_EQ(file.FieldNumberOfName("recordhash"), -2);
  EXPECT_EQ(file.FieldNumberOfName("Missing"), 0);
  ASSERT_NE(file.FindFieldByName("EMAIL"), nullptr);
  EXPECT_EQ(file.FindFieldByName("EMAIL")->Offset(), 25);
  EXPECT_EQ(file.FindFieldByNumber(3)->Name(), "Notes");
  const TFieldDescriptor* hash = file.GetFieldDescriptor(-2);
  EXPECT_EQ(hash->DataType(), 9);
  EXPECT_EQ(hash->SubType(), 100);
  EXPECT_EQ(hash->StoredSize(), 16);
  EXPECT_EQ(hash->Offset(), 9);
  EXPECT_EQ(file.GetFieldDescriptor(-1)->Offset(), 5);
  EXPECT_EQ(file.GetFieldDescriptor(4), nullptr);
  EXPECT_NO_THROW(file.VerifyHeader());
}

TEST(DataFile, DeletedRecordsFormAChainAndTheLastDeletedIsReusedFirst) {
  TempDir dir;
  TDataFile file(nullptr);
  CreateDataFile(file, dir.file("chain.dat"), {MakeField("Id", 6)});
  AppendRecords(file, 10);
  file.SetRecordCount(10);
  DeleteRecord(file, 3);
  DeleteRecord(file, 7);
  EXPECT_EQ(file.Header().FirstDeletedRecord(), 7u);
  EXPECT_EQ(static_cast<TRecord*>(file.CachedBuffer(7))->GetNextDeleted(), 3u);
  EXPECT_EQ(static_cast<TRecord*>(file.CachedBuffer(3))->GetNextDeleted(), 0u);
  EXPECT_EQ(file.GetRecordCount(), 8);

  EXPECT_EQ(AllocateRecord(file), 7u);
  EXPECT_EQ(file.Header().FirstDeletedRecord(), 3u);
  EXPECT_EQ(AllocateRecord(file), 3u);
  EXPECT_EQ(AllocateRecord(file), 11u);  // the chain is empty: the file grows
  EXPECT_EQ(file.LastBufferNumber(), 11);
  EXPECT_EQ(file.GetRecordCount(), 11);
}

TEST(DataFile, HeaderWriteStampsTheLastUpdateAndMovesTheChangeCounter) {
  TempDir dir;
  const std::string path = dir.file("stamp.dat");
  TDataFile file(nullptr);
  CreateDataFile(file, path, {MakeField("Id", 6)});
  const std::uint32_t counter = file.ChangeCounter();
  EXPECT_FALSE(file.WriteHeader(false));  // clean: nothing written
  EXPECT_TRUE(file.WriteHeader(true));
  EXPECT_EQ(file.ChangeCounter(), counter + 1);
  const auto bytes = FileBytes(path);
  EXPECT_EQ(ReadUInt32LE(&bytes[0]), counter + 1);
  EXPECT_EQ(bytes[197], 0);  // forced, not changed
  const double stored = ReadDoubleLE(&bytes[63]);
  const double now = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
  EXPECT_LT(std::fabs(stored + 693594.0 - now), 1.0);  // local time: within a day of UTC
  EXPECT_DOUBLE_EQ(file.GetLastUpdate(), stored + 693594.0);
}

TEST(DataFile, AnotherOpenerSeesTheChangeThroughTheCounter) {
  TempDir dir;
  const std::string path = dir.file("shared.dat");
  TDataFile writer(nullptr);
  CreateDataFile(writer, path, {MakeField("Id", 6)});
  writer.Close();  // a file being created is not shared
  writer.Open();
  TDataFile reader(nullptr);
  reader.SetFileName(path);
  reader.Open();
  EXPECT_FALSE(reader.HeaderChanged());
  AppendRecords(writer, 1);
  EXPECT_TRUE(reader.HeaderChanged());
  EXPECT_EQ(reader.LastBufferNumber(), 1);
  EXPECT_FALSE(reader.HeaderChanged());
}

TEST(DataFile, CountersWrapFromTheLargestSignedValueToOne) {
  TempDir dir;
  TDataFile file(nullptr);
  CreateDataFile(file, dir.file("ids.dat"), {MakeField("Id", 6)});
  EXPECT_EQ(file.NextRecordID(), 1u);
  file.SetLastRecordID(2147483646u);
  EXPECT_EQ(file.NextRecordID(), 2147483647u);
  EXPECT_EQ(file.NextRecordID(), 1u);
  EXPECT_EQ(file.NextBlobStamp(), 1u);
}

TEST(DataFile, RepairCutsAStrayByteAfterTheLastRecord) {
  TempDir dir;
  const std::string path = dir.file("stray.dat");
  {
    TDataFile file(nullptr);
    CreateDataFile(file, path, {MakeField("Id", 6)});
    AppendRecords(file, 3);
  }
  std::ofstream(path, std::ios::binary | std::ios::app).put('x');
  TDataFile file(nullptr);
  file.SetFileName(path);
  file.Open();
  EXPECT_EQ(ErrorCodeOf([&] { file.VerifyHeader(); }), 8961);

  TTestCursor cursor;
  EXPECT_FALSE(file.RepairHeader(&cursor, true));
  EXPECT_EQ(cursor.fLog, std::vector<std::string>{"Physical records not aligned on even record size boundaries"});
  EXPECT_EQ(std::filesystem::file_size(path), 1280u + 3 * 32 + 1);  // verify only: untouched

  cursor.fLog.clear();
  EXPECT_FALSE(file.RepairHeader(&cursor, false));
  EXPECT_EQ(cursor.fLog,
            std::vector<std::string>{"Physical records not aligned on even record size boundaries, error fixed"});
  EXPECT_EQ(std::filesystem::file_size(path), 1280u + 3 * 32);
  EXPECT_NO_THROW(file.VerifyHeader());
  EXPECT_TRUE(file.HeaderDirty());
  EXPECT_TRUE(file.DescriptorsDirty());
}

TEST(DataFile, OpenRefusesOtherVersionsAndForeignSignatures) {
  struct Case { std::size_t offset; std::uint8_t value; std::uint16_t code; };
  const Case cases[] = {
      {8, 5, 12035},    // an older format, upgradable
      {8, 9, 12036},    // unknown
      {9, 0x00, 12036}, // signature digest changed
      {48, 0x05, 8961}, // field count 1281
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("t.dat");
    {
      TDataFile file(nullptr);
      CreateDataFile(file, path, {MakeField("Id", 6)});
    }
    auto bytes = FileBytes(path);
    PatchFile(path, c.offset, {static_cast<std::uint8_t>(bytes[c.offset] == c.value ? c.value + 1 : c.value)});
    TDataFile file(nullptr);
    file.SetFileName(path);
    EXPECT_EQ(ErrorCodeOf([&] { file.Open(); }), c.code) << c.offset;
  }
}

TEST(DataFile, MissingFileIs11010AndTooManyBlobFields9498) {
  TempDir dir;
  TDataFile missing(nullptr);
  missing.SetFileName(dir.file("none.dat"));
  EXPECT_EQ(ErrorCodeOf([&] { missing.Open(); }), 11010);

  TDataFile file(nullptr);
  file.SetFileName(dir.file("blobs.dat"));
  file.CreateFile();
  std::vector<TFieldDescriptor> fields;
  for (int i = 0; i < 129; ++i) fields.push_back(MakeField("B" + std::to_string(i), 3));
  EXPECT_EQ(ErrorCodeOf([&] { file.SetFieldDescriptors(MakeFields(fields)); }), 9498);
}

TEST(DataFile, ResetEmptiesTheRecordsAndKeepsTheLayout) {
  TempDir dir;
  const std::string path = dir.file("reset.dat");
  TDataFile file(nullptr);
  CreateDataFile(file, path, {MakeField("Id", 6)});
  AppendRecords(file, 5);
  file.NextRecordID();
  const std::uint32_t counter = file.ChangeCounter();
  file.ClearBuffers();
  file.ResetHeader();
  EXPECT_EQ(std::filesystem::file_size(path), 1280u);
  EXPECT_EQ(file.LastBufferNumber(), 0);
  EXPECT_EQ(file.GetLastRecordID(), 0u);
  EXPECT_EQ(file.GetRecordLength(), 32);
  EXPECT_GT(file.ChangeCounter(), counter);
}

TEST(DataFile, RecordLocksAreHeldPerOpenFile) {
  TempDir dir;
  const std::string path = dir.file("locks.dat");
  TDataFile first(nullptr);
  CreateDataFile(first, path, {MakeField("Id", 6)});
  first.Close();
  first.Open();
  TDataFile second(nullptr);
  second.SetFileName(path);
  second.Open();
  EXPECT_TRUE(first.LockRecord(5));
  EXPECT_FALSE(second.LockRecord(5));
  EXPECT_TRUE(second.LockRecord(6));
  EXPECT_FALSE(second.LockAllRecords());
  EXPECT_TRUE(first.UnlockRecord(5));
  EXPECT_TRUE(second.UnlockRecord(6));
  EXPECT_TRUE(second.LockAllRecords());
  EXPECT_FALSE(first.LockSemaphore(0));
  EXPECT_FALSE(first.LockSemaphore(1025));
  EXPECT_TRUE(first.LockSemaphore(1024));  // below the record range
}

TEST(DataFile, VerifyRefusesALocaleTheEngineDoesNotKnow) {
  TempDir dir;
  TDataFile file(nullptr);
  CreateDataFile(file, dir.file("locale.dat"), {MakeField("Id", 6)});
  file.SetTableAttributes(0x7A7A, 0, 0, false, nullptr, "", 4096, 512, 0);
  EXPECT_EQ(ErrorCodeOf([&] { file.VerifyHeader(); }), 15878);
  file.SetTableAttributes(0, 0, 0, false, nullptr, "", 4096, 512, 0);
  EXPECT_NO_THROW(file.VerifyHeader());
}

TEST(DataFile, EncryptedTablesEncryptDescriptorsAndRecordsButNotTheHeader) {
  TempDir dir;
  const std::string path = dir.file("secret.dat");
  TMaskedTable table;
  {
    TDataFile file(&table);
    CreateEncryptedIdFile(file, path);
    AppendRecords(file, 2);
  }
  const auto bytes = FileBytes(path);
  EXPECT_EQ(bytes[8], 6);                              // header in the clear
  EXPECT_EQ(bytes[172], 1);
  EXPECT_EQ(bytes[173], 1);
  EXPECT_EQ(ReadUInt16LE(&bytes[512]), 1 ^ 0x5A5A);    // descriptor masked
  EXPECT_EQ(ReadUInt32LE(&bytes[1280 + 32 + 5]), 2u ^ 0x5A5A5A5Au);  // record 2's RecordID masked

  TDataFile file(&table);
  file.SetFileName(path);
  file.Open();
  EXPECT_EQ(table.fPasswordChecks, 1);
  EXPECT_EQ(file.GetFieldDescriptor(1)->Name(), "Id");
  TBuffer* buffer = nullptr;
  ASSERT_TRUE(file.GetBuffer(nullptr, 0, 2, false, 0, buffer));
  EXPECT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), 2u);
  file.ReleaseBuffer(buffer);
}

// A buffer the cache reuses for another record takes that record's bytes
// decrypted once, clean, whichever way the records are visited.
TEST(DataFile, ReusedBuffersLoadEncryptedRecordsDecryptedAndClean) {
  TempDir dir;
  TMaskedTable table;
  TDataFile file(&table);
  CreateEncryptedIdFile(file, dir.file("secret.dat"));
  const std::int32_t units = 2 * file.Capacity() + 37;
  AppendRecords(file, units);
  ASSERT_TRUE(file.IsEncrypted());
  file.ClearBuffers();
  struct TVisit {
    const char* name;
    std::int32_t (*number)(std::int32_t step, std::int32_t units);
  };
  const TVisit visits[] = {
      {"ascending", [](std::int32_t k, std::int32_t) { return k + 1; }},
      {"descending", [](std::int32_t k, std::int32_t units) { return units - k; }},
      {"strided", [](std::int32_t k, std::int32_t units) { return 1 + static_cast<std::int32_t>((std::int64_t(k) * 7919) % units); }},
  };
  for (const TVisit& visit : visits) {
    SCOPED_TRACE(visit.name);
    for (std::int32_t k = 0; k < 2 * units; ++k) {
      const std::int32_t n = visit.number(k % units, units);
      TBuffer* buffer = nullptr;
      ASSERT_TRUE(file.GetBuffer(nullptr, 0, n, false, 0, buffer)) << n;
      EXPECT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), static_cast<std::uint32_t>(n));
      EXPECT_EQ(buffer->Size(), static_cast<std::uint32_t>(file.GetRecordLength()));
      EXPECT_FALSE(buffer->Dirty());
      file.ReleaseBuffer(buffer);
      ASSERT_LE(file.BufferCount(), file.Capacity()) << "buffers are reused, not added";
    }
  }
}

TEST(DataFile, OpenTakesHeaderAndDescriptorsInOneReadAsFarAsItBringsThem) {
  // Ten fields' descriptors end at 8192, the first read's end. A cut file
  // is refused as before, whether the cut lies within that read or beyond.
  struct Case { int fields; bool encrypted; std::int64_t cutBefore; std::size_t reads; std::uint16_t code; };
  const Case cases[] = {
      {1, false, 0, 1, 0},   {10, false, 0, 1, 0},   {11, false, 0, 2, 0},  {14, true, 0, 2, 0},
      {10, true, 0, 1, 0},   {3, false, 1, 0, 9217}, {14, false, 1, 0, 9217},
      {3, false, -1, 0, 9217},  // cut inside the header
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("wide.dat");
    TMaskedTable table;
    std::vector<TFieldDescriptor> fields;
    for (int i = 0; i < c.fields; ++i) fields.push_back(MakeField("F" + std::to_string(i), 6));
    {
      TDataFile file(&table);
      file.SetFileName(path);
      file.CreateFile();
      const std::uint8_t check[16] = {1, 2, 3};
      file.SetTableAttributes(0, 0, 0, c.encrypted, c.encrypted ? check : nullptr, "", 4096, 512, 0);
      file.SetFieldDescriptors(MakeFields(fields));
      file.WriteHeader(true);
      file.WriteFieldDescriptors();
    }
    const std::size_t descriptorsEnd = 512 + std::size_t(c.fields) * 768;
    if (c.cutBefore > 0) std::filesystem::resize_file(path, descriptorsEnd - 100);
    if (c.cutBefore < 0) std::filesystem::resize_file(path, 300);
    TCountingDataFile file(&table);
    file.SetFileName(path);
    const std::uint16_t code = ErrorCodeOf([&] { file.Open(); });
    EXPECT_EQ(code, c.code) << c.fields << " fields";
    if (code != 0) continue;
    EXPECT_EQ(file.fReads.size(), c.reads) << c.fields << " fields";
    EXPECT_EQ(file.fReads[0], 8192) << c.fields << " fields";
    ASSERT_EQ(file.GetFieldCount(), c.fields);
    for (int i = 0; i < c.fields; ++i) EXPECT_EQ(file.GetFieldDescriptor(i + 1)->Name(), "F" + std::to_string(i));
    EXPECT_EQ(file.IsEncrypted(), c.encrypted);
    EXPECT_FALSE(file.DescriptorsDirty());
    EXPECT_NO_THROW(file.VerifyHeader());
  }
}

TEST(DataFile, RecordImagesKeepTheirBytesWhenTheyOutgrowTheRoomTheyCameWith) {
  TempDir dir;
  TDataFile file(nullptr);
  CreateDataFile(file, dir.file("grow.dat"), {MakeField("Id", 6)});
  const std::uint32_t length = file.GetRecordLength();
  std::unique_ptr<TBuffer> record = file.NewBuffer();
  ASSERT_EQ(record->Size(), length);
  EXPECT_TRUE(std::all_of(record->Data(), record->Data() + length, [](std::uint8_t b) { return b == 0; }));
  for (std::uint32_t i = 0; i < length; ++i) record->Data()[i] = static_cast<std::uint8_t>(i + 1);
  record->SetSize(length * 3);  // past its own room
  ASSERT_EQ(record->Size(), length * 3);
  for (std::uint32_t i = 0; i < length * 3; ++i)
    ASSERT_EQ(record->Data()[i], i < length ? static_cast<std::uint8_t>(i + 1) : 0) << i;
  record->SetSize(2);
  record->SetSize(length);  // bytes that come back are zero
  EXPECT_EQ(record->Data()[1], 2);
  EXPECT_EQ(record->Data()[2], 0);
  std::unique_ptr<TBuffer> copy = file.NewBuffer();
  copy->Write(record->Data());
  EXPECT_TRUE(copy->EqualsBuffer(*record));
  record->Clear(0);
  EXPECT_EQ(record->Size(), length);
  EXPECT_TRUE(std::all_of(record->Data(), record->Data() + length, [](std::uint8_t b) { return b == 0; }));
}

TEST(DataFile, InMemoryTablesKeepTheirRecordsBetweenOpens) {
  const std::string name = "MemoryTableTest.dat";
  {
    TDataFile file(nullptr);
    file.SetInMemory(true);
    CreateDataFile(file, name, {MakeField("Id", 6)});
    AppendRecords(file, 5);
  }
  TDataFile file(nullptr);
  file.SetInMemory(true);
  file.SetFileName(name);
  file.Open();
  EXPECT_EQ(file.LastBufferNumber(), 5);
  EXPECT_EQ(file.GetSize(), 1280 + 5 * 32);
  TBuffer* buffer = nullptr;
  ASSERT_TRUE(file.GetBuffer(nullptr, 0, 4, false, 0, buffer));
  EXPECT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), 4u);
  file.ReleaseBuffer(buffer);
  file.Close();
  file.Delete();
  EXPECT_FALSE(file.Exists());
}

TEST(DataFile, CopyToAndFromAFileRestoresTheRecords) {
  TempDir dir;
  const std::string path = dir.file("orig.dat");
  const std::string copy = dir.file("orig.dbk");
  TDataFile file(nullptr);
  CreateDataFile(file, path, {MakeField("Id", 6)});
  AppendRecords(file, 3);
  file.CopyToFile(copy);
  file.ClearBuffers();
  file.ResetHeader();
  EXPECT_EQ(file.GetSize(), 1280);
  file.CopyFromFile(copy);
  file.ReadHeader();
  EXPECT_EQ(file.LastBufferNumber(), 3);
  TBuffer* buffer = nullptr;
  ASSERT_TRUE(file.GetBuffer(nullptr, 0, 3, false, 0, buffer));
  EXPECT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), 3u);
  file.ReleaseBuffer(buffer);
}
