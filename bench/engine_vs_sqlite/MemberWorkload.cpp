/*
 * Generates the benchmark's lookup IDs, expected answers and CSV file, and manages its folders.
 * Rows and answers derive from the member count held here, so SetMembers must come before any
 * load, with a count of 1 or more. For kept tables the order is KeptTablesFolder,
 * HoldsLoadedTables, a load if the mark is absent, then MarkLoaded.
 */
#include "bench/engine_vs_sqlite/MemberWorkload.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <random>
#include <unistd.h>

namespace memberbench {

namespace {
int gMembers = 100000;
bool gEngineDefaultCaches = false;
bool gEngineExclusive = false;
std::filesystem::path gKeptTablesRoot;
constexpr const char* kLoadedMark = "loaded";
}  // namespace

int Members() { return gMembers; }
void SetMembers(int count) { gMembers = count; }
bool EngineDefaultCaches() { return gEngineDefaultCaches; }
void SetEngineDefaultCaches(bool on) { gEngineDefaultCaches = on; }
bool EngineExclusive() { return gEngineExclusive; }
void SetEngineExclusive(bool on) { gEngineExclusive = on; }

std::vector<int> LookupIds() {
  // The fixed seed gives the same IDs on each call for one member count. Draws are independent, so
  // an ID may come up twice.
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pick(1, Members());
  std::vector<int> ids(kLookups);
  for (int& id : ids) id = pick(random);
  return ids;
}

int ExpectedGroupCount() {
  // Counting pairs equals counting members, because Memberships gives no member the same group
  // twice. Member 28 counts through its second group: 28 / 4 = 7, and 28 % 3 = 1.
  int count = 0;
  for (const auto& [member, group] : Memberships())
    if (group == kCountGroup && MemberOf(member).Status == kCountStatus) ++count;
  return count;
}

std::int64_t ExpectedRangeLength() {
  std::int64_t length = 0;
  for (int id = 1; id <= Members(); ++id) {
    const TMember m = MemberOf(id);
    if (m.Joined >= kRangeFirst && m.Joined <= kRangeLast) length += static_cast<std::int64_t>(m.Email.size());
  }
  return length;
}

std::int64_t WriteMembersCsv(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  std::int64_t bytes = 0;
  for (int id = 1; id <= Members(); ++id) {
    const TMember m = MemberOf(id);
    const std::string line = std::to_string(m.Id) + "," + m.Email + "," + m.Name + "," + std::to_string(m.Joined) +
                             "," + std::to_string(m.Status) + ",0\r\n";
    out << line;
    bytes += static_cast<std::int64_t>(line.size());
  }
  // Buffered output may fail as late as the close, so the stream is tested after it.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return bytes;
}

namespace {

// On the disk the program runs from (QVT_BENCH_DIR elsewhere), not in a
// temporary folder that may live in memory.
std::filesystem::path BenchRoot() {
  const char* base = std::getenv("QVT_BENCH_DIR");
  return std::filesystem::path(base && *base ? base : ".") / ("engine-vs-sqlite-" + std::to_string(::getpid()));
}

}  // namespace

void RemoveBenchFolder() { std::filesystem::remove_all(BenchRoot()); }

std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path folder = BenchRoot() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void SetKeptTablesRoot(const std::filesystem::path& root) { gKeptTablesRoot = root; }

std::filesystem::path KeptTablesFolder(const std::string& name) {
  // Test for this empty path before joining the mark's name to it, which would give a path in the
  // current folder.
  if (gKeptTablesRoot.empty()) return {};
  const std::filesystem::path folder = gKeptTablesRoot / (name + "-" + std::to_string(Members()));
  std::filesystem::create_directories(folder);
  return folder;
}

bool HoldsLoadedTables(const std::filesystem::path& folder) {
  return std::filesystem::exists(folder / kLoadedMark);
}

void MarkLoaded(const std::filesystem::path& folder) {
  std::ofstream mark(folder / kLoadedMark, std::ios::trunc);
  // The count is a note for readers; HoldsLoadedTables looks only at whether the file exists.
  mark << Members() << "\n";
  mark.close();
  if (!mark) throw std::runtime_error("cannot write " + (folder / kLoadedMark).string());
}

}  // namespace memberbench
