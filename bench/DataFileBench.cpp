// Writes and reads 100,000 member-like records through a data file's cache.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tableengine/storage/CursorServices.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/Record.h"

namespace {

constexpr std::int32_t kRecords = 100000;

// Reads ahead as far as the file's default allows, as an unfiltered cursor
// walking an index in record order would.
class TSequentialCursor : public TCursorServices {
public:
  std::int32_t GetRecordReadAhead(std::int32_t maximum, int) override { return maximum; }
};

std::vector<TFieldDescriptor> MemberFields() {
  struct Def { const char* name; std::uint8_t type; std::uint16_t length; };
  const Def defs[] = {{"Email", 1, 100},    {"FirstName", 1, 40}, {"LastName", 1, 40}, {"GroupId", 6, 0},
                      {"Status", 5, 0},     {"Joined", 11, 0},    {"Confirmed", 4, 0}, {"Bounces", 6, 0},
                      {"Notes", 3, 0}};
  std::vector<TFieldDescriptor> fields;
  std::uint16_t offset = 25;
  for (const Def& d : defs) {
    TFieldDescriptor f;
    f.SetFieldNumber(static_cast<std::uint16_t>(fields.size() + 1));
    f.SetName(d.name);
    f.SetDataType(d.type);
    f.SetLength(d.length);
    f.ComputeStoredSize();
    f.SetOffset(offset);
    offset = static_cast<std::uint16_t>(offset + f.StoredSize() + 1);
    fields.push_back(f);
  }
  return fields;
}

std::string BenchFile() {
  return (std::filesystem::temp_directory_path() / ("qvt-bench-" + std::to_string(::getpid()) + ".dat")).string();
}

void FillMember(TRecord& record, const TDataFile& file, std::int32_t n) {
  record.SetStatus(0);
  record.SetPhysicalNumber(static_cast<std::uint32_t>(n));
  record.SetRecordID(static_cast<std::uint32_t>(n));
  const TFieldDescriptor* email = file.GetFieldDescriptor(1);
  const std::string address = "member" + std::to_string(n) + "@example.org";
  record.Data()[email->Offset()] = 1;
  std::memcpy(record.Data() + email->Offset() + 1, address.data(), address.size());
  const TFieldDescriptor* group = file.GetFieldDescriptor(4);
  record.Data()[group->Offset()] = 1;
  record.Data()[group->Offset() + 1] = static_cast<std::uint8_t>(n % 7);
  record.SetDirty(true);
}

void WriteMembers(const std::string& path) {
  TDataFile file(nullptr);
  file.SetFileName(path);
  file.CreateFile();
  file.SetFieldDescriptors(MemberFields());
  file.WriteHeader(true);
  file.WriteFieldDescriptors();
  for (std::int32_t n = 1; n <= kRecords; ++n) {
    TBuffer* buffer = nullptr;
    file.GetBuffer(nullptr, 0, n, false, 0, buffer);
    FillMember(*static_cast<TRecord*>(buffer), file, n);
    file.ReleaseBuffer(buffer);
    file.IncRecordCount();
  }
  file.FlushBuffers(false);
  file.WriteHeader(false);
}

void BM_DataFileWriteMembers(benchmark::State& state) {
  const std::string path = BenchFile();
  for (auto _ : state) WriteMembers(path);
  state.SetItemsProcessed(state.iterations() * kRecords);
  std::filesystem::remove(path);
}
BENCHMARK(BM_DataFileWriteMembers)->Unit(benchmark::kMillisecond);

void BM_DataFileReadMembers(benchmark::State& state) {
  const std::string path = BenchFile();
  WriteMembers(path);
  TSequentialCursor cursor;
  std::uint64_t sum = 0;
  for (auto _ : state) {
    TDataFile file(nullptr);
    file.SetFileName(path);
    file.Open();
    for (std::int32_t n = 1; n <= kRecords; ++n) {
      TBuffer* buffer = nullptr;
      file.GetBuffer(&cursor, 0, n, true, 1, buffer);
      sum += static_cast<TRecord*>(buffer)->GetRecordID();
      file.ReleaseBuffer(buffer);
    }
    state.counters["reads"] = file.Statistics().PhysicalReads;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kRecords);
  std::filesystem::remove(path);
}
BENCHMARK(BM_DataFileReadMembers)->Unit(benchmark::kMillisecond);

}  // namespace
