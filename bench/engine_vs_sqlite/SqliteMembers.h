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
  // Imports the members from a text file of WriteMembersCsv with the sqlite3
  // program's .import into the member table with its unique index; the
  // member count after.
  int ImportMembersCsv(const std::filesystem::path& file);
  void InsertMemberships();
  // The members and memberships that an earlier run loaded (open with the
  // database file).
  void OpenLoaded() {}
  int LookupByEmail(const std::vector<int>& ids);
  int CountGroupMembers();
  std::int64_t ScanJoinedRange();
  int UpdateTenthOfRows();
  // Reads Count members from the Offset-th on in ID order, as a paged grid
  // reads them (every column); the bytes of their text columns.
  std::int64_t ReadRowsInIdOrder(int Offset, int Count);
  // The first Rows members in ID order, as a grid's first screen.
  std::int64_t ReadGridScreen(int Rows) { return ReadRowsInIdOrder(0, Rows); }
  // Closes the connection; OpenCold opens a new one and reads one member.
  void Close();
  int OpenCold();

private:
  void Exec(const char* sql);
  void CreateMembersTable();

  std::filesystem::path fFile;
  sqlite3* fDb = nullptr;
};
