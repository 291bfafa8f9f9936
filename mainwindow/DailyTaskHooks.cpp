#include "mainwindow/DailyTaskHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<bool(int)> gMailClientSync("SetMailClientSyncHook", "the automatic mail-client synchronization");
TServiceHook<bool(const QString&)> gBlockingFile("SetAutoImportBlockingFileHook",
                                                 "the automatic import of the blocked-address file");
TServiceHook<bool()> gOptimize("SetOptimizeDatabaseAutomaticallyHook", "the automatic database optimisation");
}  // namespace

bool RunMailClientSync(int Kind) { return gMailClientSync.Provided() && gMailClientSync(Kind); }
void SetMailClientSyncHook(std::function<bool(int)> Hook) { gMailClientSync.Set(std::move(Hook)); }

bool AutoImportBlockingFile(const QString& FileName) { return gBlockingFile.Provided() && gBlockingFile(FileName); }
void SetAutoImportBlockingFileHook(std::function<bool(const QString&)> Hook) { gBlockingFile.Set(std::move(Hook)); }

bool OptimizeDatabaseAutomatically() { return gOptimize.Provided() && gOptimize(); }
void SetOptimizeDatabaseAutomaticallyHook(std::function<bool()> Hook) { gOptimize.Set(std::move(Hook)); }
