// A filtered count and the first page of 100,000 member-like records: two
// indexed conditions and one unindexed, answered through the indexes against
// the same filter tested record by record on a twin table without indexes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EngineTypes.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kPage = 50;
// The generated values make this match about 150 of the 100,000 records: 1 in 50 by GroupId, 1 in
// 4 by Status and 3 in 10 by Bounces. That is more than kPage, so the page normally fills before
// the filtered records run out.
const char* const kFilter = "GroupId = 7 AND Status = 1 AND Bounces < 3";

TFieldDescriptor Field(const char* name, std::uint8_t type, std::uint16_t length, std::uint16_t number) {
  TFieldDescriptor field;
  field.SetFieldNumber(number);
  field.SetName(name);
  field.SetDataType(type);
  field.SetLength(length);
  return field;
}

TIndexDescriptor Index(const char* name, std::int16_t field) {
  TIndexDescriptor index;
  index.SetName(name);
  // Key position 1 holds the field's number as given to Field, not its place in the vector: 2
  // stands for GroupId and 3 for Status.
  index.SetKeyField(1, field);
  return index;
}

// Two tables of the same records in a temporary folder, built once.
class TMemberTables {
public:
  TMemberTables() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/qvt_filter_bench_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    fFolder = pattern;
    fEngine.LargeFileSupport = true;
    fEngine.Activate("qvt_lock.lck");
    SetDataEngine(&fEngine);
    fDatabase = fEngine.CreateSession()->OpenDataDirectory("bench", fFolder, false, false);
    Indexed = Build("indexed", true);
    Scanned = Build("scanned", false);
  }
  // The cursors go before the sessions they were opened through, and the folder goes last, once
  // the engine has let go of its files. The error_code overload keeps a failed removal from
  // throwing out of a destructor.
  ~TMemberTables() {
    delete Indexed;
    delete Scanned;
    fEngine.FreeAllSessions();
    SetDataEngine(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
  }

  TDataCursor* Indexed = nullptr;
  TDataCursor* Scanned = nullptr;

private:
  // Creates the table through one cursor, then fills it through a second and returns that one
  // still open; the destructor deletes it.
  TDataCursor* Build(const std::string& name, bool withIndexes) {
    std::vector<TFieldDescriptor> fields = {Field("Email", dtString, 60, 1), Field("GroupId", dtInteger, 0, 2),
                                            Field("Status", dtInteger, 0, 3), Field("Bounces", dtInteger, 0, 4),
                                            Field("FirstName", dtString, 30, 5), Field("Joined", dtTimestamp, 0, 6)};
    TIndexDescriptors indexes{};
    int secondary = 0;
    if (withIndexes) {
      // Slots count from 1: the increment comes first, so slot 0 stays empty and secondary ends as
      // 2, both the last slot used and the count passed to CreateTable.
      indexes[static_cast<std::size_t>(++secondary)] = Index("ByGroup", 2);
      indexes[static_cast<std::size_t>(++secondary)] = Index("ByStatus", 3);
    }
    auto* creator = new TDataCursor(fDatabase);
    creator->SetTableName(name);
    creator->Exclusive = true;
    creator->CreateTable(indexes, secondary, fields, TNewTableValues{});
    // Both cursors ask for exclusive use, so the first must be gone before the second opens the
    // same table.
    delete creator;
    auto* cursor = new TDataCursor(fDatabase);
    cursor->SetTableName(name);
    cursor->Exclusive = true;
    cursor->OpenCursor();
    // A fixed seed, created afresh in each Build, gives both tables the same draws. The twins
    // match only while each record takes its three draws in the same order whatever withIndexes
    // is.
    std::mt19937 random(42);
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    auto setInt = [&](int field, std::int32_t value) {
      std::uint8_t bytes[4];
      WriteUInt32LE(bytes, static_cast<std::uint32_t>(value));
      cursor->SetFieldValue(field, record.data(), bytes);
    };
    auto setText = [&](int field, const std::string& text) {
      cursor->SetFieldValue(field, record.data(), reinterpret_cast<const std::uint8_t*>(text.c_str()));
    };
    for (int i = 0; i < kRecords; ++i) {
      // One buffer serves all records, so it is initialized each time before fields are set.
      // Joined, field 6, gets no value after that.
      cursor->InitRecord(record.data());
      setText(1, "member" + std::to_string(i) + "@example.org");
      setInt(2, static_cast<std::int32_t>(random() % 50));
      setInt(3, static_cast<std::int32_t>(random() % 4));
      setInt(4, static_cast<std::int32_t>(random() % 10));
      setText(5, "Name" + std::to_string(i % 977));
      cursor->AppendRecord(record.data(), false);
    }
    return cursor;
  }

  TDataEngine fEngine;
  std::string fFolder;
  TDataDirectory* fDatabase = nullptr;
};

// The tables are built on the first call and live until the program exits. The benchmark body can
// be entered several times while the library looks for an iteration count, and the static keeps
// those entries from building again.
TMemberTables& Tables() {
  static TMemberTables tables;
  return tables;
}

void FilteredCountAndFirstPage(benchmark::State& state, bool throughIndexes) {
  // Fetched before the timed loop, so building the tables is not counted.
  TDataCursor& cursor = throughIndexes ? *Tables().Indexed : *Tables().Scanned;
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  std::int32_t count = 0;
  std::uint8_t level = 0;
  for (auto _ : state) {
    // Added and dropped inside the loop, so every iteration pays for preparing the filter as well
    // as for using it.
    TFilter* filter = cursor.AddFilter(nullptr, kFilter, nullptr, nullptr, false, false, true, false, true);
    cursor.ActivateFilter(filter);
    count = cursor.GetRecordCount();
    level = cursor.GetFilterOptimizeLevel();
    // Counting comes first, so the cursor is put back to the beginning before the page is read.
    cursor.SetToBegin();
    for (int i = 0; i < kPage && cursor.GetNextRecord(record.data()) == 0; ++i) benchmark::DoNotOptimize(record[0]);
    cursor.DropFilter(filter);
  }
  // Both benchmarks should show the same number of records, since the tables are twins; a
  // difference means that the two ways of answering the filter disagree.
  state.counters["records"] = count;
  state.counters["level"] = level;
}

void BM_FilterThroughIndexes(benchmark::State& state) { FilteredCountAndFirstPage(state, true); }
void BM_FilterRecordByRecord(benchmark::State& state) { FilteredCountAndFirstPage(state, false); }

}  // namespace

BENCHMARK(BM_FilterThroughIndexes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterRecordByRecord)->Unit(benchmark::kMillisecond);
