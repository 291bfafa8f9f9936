#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct sqlite3;

// The member workload on an SQLite database file, through prepared
// statements, each write workload in one transaction.
class TSqliteMembers {
public:
  explicit TSqliteMembers(const std::filesystem::path& folder);
  ~TSqliteMembers();
  TSqliteMembers(const TSqliteMembers&) = delete;
  TSqliteMembers& operator=(const TSqliteMembers&) = delete;

  void InsertMembers();
  void InsertMemberships();
  int LookupByEmail(const std::vector<int>& ids);
  int CountGroupMembers();
  std::int64_t ScanJoinedRange();
  int UpdateTenthOfRows();
  // Reads Count members from the Offset-th on in ID order, as a paged grid
  // reads them (every column); the bytes of their text columns.
  std::int64_t ReadRowsInIdOrder(int Offset, int Count);
  // Closes the connection; OpenCold opens a new one and reads one member.
  void Close();
  int OpenCold();

private:
  void Exec(const char* sql);

  std::filesystem::path fFile;
  sqlite3* fDb = nullptr;
};
