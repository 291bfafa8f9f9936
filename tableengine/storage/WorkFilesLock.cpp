#include "tableengine/storage/WorkFilesLock.h"

#include <vector>

#include "tableengine/storage/DataDirectoryLocks.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/OSFiles.h"

namespace {

std::int64_t WorkRegionStart(const TDataEngine& engine) {
  return engine.ReadBase - (engine.MaxTables + 1) * engine.ReadRegion;
}

}  // namespace

TWorkFilesLock::TWorkFilesLock(TDataDirectoryLocks& locks) : fLocks(locks) {
  const TDataEngine* engine = locks.Engine();
  if (!locks.LockRandomByte(engine->TableWriteLockRetryCount, engine->TableWriteLockWaitTime,
                            WorkRegionStart(*engine), fPosition))
    locks.Raise(10229);
}

TWorkFilesLock::~TWorkFilesLock() {
  // The byte goes with the lock file's handle at the latest.
  fLocks.UnlockByte(fPosition, WorkRegionStart(*fLocks.Engine()));
}

void RemoveWorkLeftovers(TDataDirectoryLocks& locks, const std::string& folder, TDataEngine* engine,
                         const std::function<bool()>& settle, const std::vector<std::string>* folderNames) {
  const std::int64_t start = WorkRegionStart(*engine);
  if (!locks.LockRange(0, 0, start, engine->ReadRegion)) return;
  try {
    const bool settled = settle();
    std::vector<std::string> names;
    const std::string pattern = std::string(kWorkTablePrefix) + "*";
    if (folderNames && !settled)
      names = MatchingNames(*folderNames, pattern);
    else
      engine->ListFiles(false, folder + pattern, names, true);
    bool deleted = false;
    // A file open elsewhere refuses the deletion and stays.
    for (const std::string& name : names) deleted = engine->DeleteFile(folder + name, false) >= 0 || deleted;
    if (deleted) engine->SyncFolder(folder, false);
  } catch (...) {
    // Work files left over cost only room; the next open tries again.
  }
  locks.UnlockRange(start, engine->ReadRegion);
}
