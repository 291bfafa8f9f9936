#pragma once

#include <QString>

#include <functional>

// Services of later subsystems that the daily tasks call. Each logs the
// missing service once when nothing is installed and answers False; the
// daily run then logs the step as an error and goes on with the next one.

// The mail-client contact synchronization (Kind 2: the automatic one);
// True when it ran.
bool RunMailClientSync(int Kind);
void SetMailClientSyncHook(std::function<bool(int Kind)> Hook);

// Imports the blocked-address file into the blocked-address list when it
// changed since the last import; True when it was checked (and imported).
bool AutoImportBlockingFile(const QString& FileName);
void SetAutoImportBlockingFileHook(std::function<bool(const QString& FileName)> Hook);

// Runs the automatic optimisation of the database with its stored
// settings; True when it ran.
bool OptimizeDatabaseAutomatically();
void SetOptimizeDatabaseAutomaticallyHook(std::function<bool()> Hook);
