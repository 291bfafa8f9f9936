#include "tableengine/storage/DataDirectory.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/OSFiles.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/StagedFiles.h"
#include "tableengine/storage/WorkFilesLock.h"

TDataDirectory::TDataDirectory(TDataSession* session, const std::string& folder, const std::string& name)
    : fSession(session),
      fFolder(AddTrailingDelimiter(folder)),
      fDatabaseName(name.substr(0, 60)),
      fLocks(std::make_unique<TDataDirectoryLocks>(this)) {
  // One read of the folder finds the leftovers below, as long as nothing
  // between changed the files: spill files come only from a live journal,
  // work files also from an intent or a journal that a crash left.
  const bool onDisk = !IsMemory();
  std::vector<std::string> names;
  if (onDisk) Engine()->ListFiles(false, fFolder + "*", names, true);
  // Replacements of tables that a crashed process left half done end first.
  const bool changed = onDisk && TStagedFiles::Recover(fFolder, Engine(), &names);
  fLocks->Open();
  fJournal = std::make_unique<TDataJournal>(*this);
  if (!fJournal->Enabled()) return;
  // A journal a crashed writer left is finished under the work lock, once no
  // work operation runs; when that lock is not to be had (or the journal
  // failed there), here, where a failure ends the open.
  bool recovered = false;
  RemoveWorkLeftovers(
      *fLocks, fFolder, Engine(),
      [&] {
        const bool found = fJournal->RecoverIfPending();
        recovered = true;
        return found;
      },
      onDisk && !changed ? &names : nullptr);
  if (!recovered) fJournal->RecoverIfPending();
  TDataJournal::RemoveLeftovers(fFolder, Engine(), onDisk ? &names : nullptr);
}

bool TDataDirectory::SyncCommit(bool forceToDisk) const {
  return forceToDisk || fSession->ForceBufferFlush() || Engine()->SyncCommits;
}

TDataEngine* TDataDirectory::Engine() const { return fSession->Engine(); }

TDataDirectory::~TDataDirectory() {
  try {
    Rollback();
  } catch (...) {
    // Freeing must not fail; the tables are closed below in any case.
  }
  fInTransaction = false;
  fTransactionTables.clear();
  FreeMembers(fStatements);
  FreeMembers(fCursors);
  while (!fTables.empty()) fTables.pop_back();
  fJournal.reset();
  fLocks.reset();
}

void TDataDirectory::FreeMembers(std::vector<TDirectoryMember*>& members) {
  while (!members.empty()) {
    TDirectoryMember* member = members.back();
    members.pop_back();
    delete member;
  }
}

void TDataDirectory::AddCursor(TDirectoryMember* cursor) { fCursors.push_back(cursor); }

void TDataDirectory::RemoveCursor(TDirectoryMember* cursor) {
  fCursors.erase(std::remove(fCursors.begin(), fCursors.end(), cursor), fCursors.end());
}

void TDataDirectory::AddStatement(TDirectoryMember* statement) { fStatements.push_back(statement); }

void TDataDirectory::RemoveStatement(TDirectoryMember* statement) {
  fStatements.erase(std::remove(fStatements.begin(), fStatements.end(), statement), fStatements.end());
}

int TDataDirectory::GetProgressStep() const { return fSession->GetProgressStep(); }

std::string TDataDirectory::GetDirectoryName() const { return RemoveTrailingDelimiter(fFolder); }

bool TDataDirectory::IsMemory() const { return SameTextAscii(TrimText(fDatabaseName), "Memory"); }

void TDataDirectory::GetTableNames(std::vector<std::string>& names) const {
  Engine()->ListFiles(IsMemory(), fFolder + "*" + Engine()->TableDataExtension.Get(), names, false);
}

bool TDataDirectory::TableExists(const std::string& name, bool temporary) const {
  const TDataEngine* engine = Engine();
  const std::string& extension = temporary ? engine->TableDataTempExtension : engine->TableDataExtension;
  const std::string path = fFolder + BuildTableFileName(name, extension, extension);
  return Engine()->FileExists(IsMemory() ? path : ResolveFileNameCase(path), IsMemory());
}

void TDataDirectory::CheckWritable(const std::string& tableName) const {
  if (!ReadOnly()) return;
  TEngineErrorDetails details;
  details.DatabaseName = GetDirectoryName();
  details.TableName = tableName;
  Engine()->RaiseError(11013, details);
}

std::string TDataDirectory::GetUniqueTableName() const {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  for (;;) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%016llx", kWorkTablePrefix, static_cast<unsigned long long>(generator()));
    if (!TableExists(name, true) && !TableExists(name, false)) return name + Engine()->TableDataExtension.Get();
  }
}
