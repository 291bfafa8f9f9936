#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The member-like workload both engines run: the same rows, keys and
// expected answers.
namespace memberbench {

// The number of members (100,000 unless the program is told another).
int Members();
void SetMembers(int count);
// Whether the engine runs with its own default cache sizes rather than with
// SQLite's page cache per table.
bool EngineDefaultCaches();
void SetEngineDefaultCaches(bool on);
// Whether the engine's tables are opened for exclusive use, their writes
// made without transactions and committed when a table is closed.
bool EngineExclusive();
void SetEngineExclusive(bool on);

constexpr int kLookups = 10000;
constexpr int kRangeFirst = 40000;  // Joined values of the range scan
constexpr int kRangeLast = 49999;
inline int UpdateLastId() { return Members() / 10; }
constexpr int kGridScreenRows = 36;  // rows of a grid's first screen
constexpr int kCountGroup = 7;
constexpr int kCountStatus = 1;

struct TMember {
  int Id;
  std::string Email;
  std::string Name;
  int Joined;
  int Status;
};

inline TMember MemberOf(int id) {
  // Email and Joined follow orders of their own, so that neither index walks
  // the records in the order they were written.
  const std::uint32_t scrambled = static_cast<std::uint32_t>(id) * 2654435761u;
  return {id, "m" + std::to_string(scrambled) + "." + std::to_string(id) + "@example.org",
          "Member " + std::to_string(id), static_cast<int>((static_cast<std::int64_t>(id) * 7919) % Members()),
          id % 3};
}

// Each member is in group id % 50; every fourth also in group (id / 4) % 50
// when that differs.
inline std::vector<std::pair<int, int>> Memberships() {
  std::vector<std::pair<int, int>> rows;
  for (int id = 1; id <= Members(); ++id) {
    rows.emplace_back(id, id % 50);
    if (id % 4 == 0 && (id / 4) % 50 != id % 50) rows.emplace_back(id, (id / 4) % 50);
  }
  return rows;
}

// The members looked up by e-mail address, the same for both engines.
std::vector<int> LookupIds();

// The expected answers, computed from the rows themselves.
int ExpectedGroupCount();
std::int64_t ExpectedRangeLength();

// Writes every member as a line "id,email,name,joined,status,bounces" of a
// text file; the bytes written.
std::int64_t WriteMembersCsv(const std::filesystem::path& file);

// A new empty folder for one engine's files under the benchmark's folder.
std::filesystem::path FreshFolder(const std::string& name);
// Removes the benchmark's folder with every engine's files.
void RemoveBenchFolder();

// Where the loaded members and memberships are kept between runs (none
// unless the program is told a folder).
void SetKeptTablesRoot(const std::filesystem::path& root);
// The kept folder of one engine's loaded tables for this member count;
// empty when none is kept.
std::filesystem::path KeptTablesFolder(const std::string& name);
// Whether a kept folder holds tables loaded to the end; MarkLoaded notes
// that it does.
bool HoldsLoadedTables(const std::filesystem::path& folder);
void MarkLoaded(const std::filesystem::path& folder);

}  // namespace memberbench
