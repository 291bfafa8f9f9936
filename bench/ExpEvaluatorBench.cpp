#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionParser.h"
#include "tableengine/storage/ExpressionVerifier.h"

namespace {

// Records of a members table in memory: per field a has-value byte and the value.
struct TBenchField {
  const char* Name;
  uint8_t Type;
  int32_t Size;
  size_t Offset;
};
const TBenchField kFields[] = {
    {"Name", dtString, 31, 0}, {"Age", dtInteger, 4, 32}, {"City", dtString, 21, 37}};
constexpr size_t kRecordSize = 59;
constexpr size_t kRows = 1000000;

std::vector<uint8_t> MakeRecords() {
  static const char* const names[] = {"Smith", "Jones", "Schmidt", "Miller", "Sato", "Brown"};
  static const char* const cities[] = {"Bonn", "Berlin", "Paris", "Oslo"};
  std::vector<uint8_t> records(kRows * kRecordSize, 0);
  for (size_t i = 0; i < kRows; ++i) {
    uint8_t* r = records.data() + i * kRecordSize;
    const std::string name = std::string(names[i % 6]) + std::to_string(i % 1000);
    r[0] = 1;
    std::memcpy(r + 1, name.data(), name.size());
    if (i % 17 != 0) {
      r[32] = 1;
      WriteUInt32LE(r + 33, static_cast<uint32_t>(18 + i % 60));
    }
    r[37] = 1;
    std::strcpy(reinterpret_cast<char*>(r + 38), cities[(i / 7) % 4]);
  }
  return records;
}

bool Resolve(void*, TExpToken& column) {
  for (uint16_t i = 0; i < 3; ++i) {
    if (column.ColumnName != kFields[i].Name) continue;
    column.FieldNumber = static_cast<uint16_t>(i + 1);
    column.DataType = kFields[i].Type;
    column.SetDataSize(kFields[i].Size);
    return true;
  }
  return false;
}

// The cursor's field fetch: no allocation, the value copied in place.
void Fetch(void*, const uint8_t* record, TExpToken& column) {
  const TBenchField& field = kFields[column.FieldNumber - 1];
  const uint8_t* at = record + field.Offset;
  column.IsNull = at[0] == 0;
  if (field.Type == dtString) {
    const size_t length = strnlen(reinterpret_cast<const char*>(at + 1), static_cast<size_t>(field.Size - 1));
    std::memcpy(column.Value, at + 1, length);
    column.Value[length] = 0;
    column.DataSize = static_cast<int32_t>(length) + 1;
  } else {
    std::memcpy(column.Value, at + 1, static_cast<size_t>(field.Size));
  }
}

void BM_EvaluateThreeConditionFilter(benchmark::State& state) {
  const std::vector<uint8_t> records = MakeRecords();
  TExpressionParser parser(nullptr);
  parser.ErrorCode = 10051;
  parser.SetText("Age >= 30 AND City = 'Bonn' AND Name LIKE 'S%'");
  parser.NextToken();
  TExpTokenTreePtr tree = parser.ParseOr(pfPredicates);
  TExpressionVerifier verifier(nullptr);
  verifier.ErrorCode = 10051;
  verifier.SetColumnCallback(nullptr, Resolve);
  TExpToken* root = tree.get();
  verifier.Verify(root, true, false);
  const TExpFetchColumn fetch = Fetch;
  TExpEvalContext context;
  context.FetchColumn = &fetch;
  TExpTokenTreePtr filter(FoldConstantExpressions(tree.get(), context, false, false));
  size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    for (size_t i = 0; i < kRows; ++i) {
      context.Record = records.data() + i * kRecordSize;
      EvaluateExpToken(*filter, context);
      matches += ReadUInt16LE(filter->Value) != 0;
    }
    benchmark::DoNotOptimize(matches);
  }
  state.counters["matches"] = static_cast<double>(matches);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRows));
}

}  // namespace

BENCHMARK(BM_EvaluateThreeConditionFilter)->Unit(benchmark::kMillisecond);
