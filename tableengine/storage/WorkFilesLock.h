#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDataDirectoryLocks;
class TDataEngine;

// The start of the names of work tables (TDataDirectory::GetUniqueTableName).
inline constexpr char kWorkTablePrefix[] = "qvtwork";

// The work region of a database's lock file lies where the read and write
// region of a slot after the last would be. Each operation that makes work
// tables in the folder (optimisation, alteration, upgrade) holds a random
// byte of it from before it names its work table until its files are gone
// or in place; clearing up the work files that killed operations left takes
// all of it, so that it never meets a running operation of any process.
class TWorkFilesLock {
public:
  // Raises 10229 when no byte can be had.
  explicit TWorkFilesLock(TDataDirectoryLocks& locks);
  ~TWorkFilesLock();
  TWorkFilesLock(const TWorkFilesLock&) = delete;
  TWorkFilesLock& operator=(const TWorkFilesLock&) = delete;

private:
  TDataDirectoryLocks& fLocks;
  std::uint16_t fPosition = 0;
};

// Deletes the work tables' files in the folder (with a trailing delimiter)
// while no work operation runs; files open elsewhere stay. Once no
// operation can run, settle finishes what a killed one committed (a journal
// that moves work files into place) before anything is deleted, and answers
// whether it changed files. folderNames, when given, are the folder's files
// as listed (with extensions) before: they serve unless settle changed files.
// Never raises.
void RemoveWorkLeftovers(TDataDirectoryLocks& locks, const std::string& folder, TDataEngine* engine,
                         const std::function<bool()>& settle,
                         const std::vector<std::string>* folderNames = nullptr);
