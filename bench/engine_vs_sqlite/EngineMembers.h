#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class TLORNEXDatabase;
class TLORNEXTable;

// The member workload on the table engine: the table component for insert,
// lookup, range scan and open, SQL statements for the join count and the
// UPDATE, each write workload in one transaction committed to disk.
class TEngineMembers {
public:
  explicit TEngineMembers(const std::filesystem::path& folder);
  ~TEngineMembers();
  TEngineMembers(const TEngineMembers&) = delete;
  TEngineMembers& operator=(const TEngineMembers&) = delete;

  void InsertMembers();
  // Imports the members from a text file of WriteMembersCsv into a new
  // member table through the table's text import; the member count after.
  int ImportMembersCsv(const std::filesystem::path& file);
  void InsertMemberships();
  // Opens the members and memberships that an earlier run loaded.
  void OpenLoaded();
  int LookupByEmail(const std::vector<int>& ids);
  int CountGroupMembers();
  std::int64_t ScanJoinedRange();
  int UpdateTenthOfRows();
  // Opens a grid's data set over the member table in ID order and reads the
  // first Rows rows' values, as a grid's first screen; the text length read.
  std::int64_t ReadGridScreen(int rows);
  // Closes the tables and the database; OpenCold opens them anew and reads
  // one member.
  void Close();
  int OpenCold();

private:
  void Connect();
  std::unique_ptr<TLORNEXTable> NewTable(const char* name);
  std::int64_t ExecuteCount(const char* sql);
  void CreateMembersTable();
  // The start and the end of a write workload: one transaction committed to
  // disk, or for tables held exclusively nothing and a close and open.
  void StartWrites();
  void CommitWrites(TLORNEXTable& table);

  std::filesystem::path fFolder;
  TLORNEXDatabase* fDatabase = nullptr;  // owned by the default session
  std::unique_ptr<TLORNEXTable> fMembers;
  // Open for the session as the program's table components are, so that the
  // join's statements find the table and its cache open.
  std::unique_ptr<TLORNEXTable> fMemberships;
};
