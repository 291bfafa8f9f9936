#pragma once

#include <QString>
#include <functional>

// The services of the oldest database format's import that the program
// installs: the import into a new database in the same folder, which opening
// a database runs for such a folder after the user agreed (when
// TDatabaseOpenHooks::ImportOldestFormat is empty), and the folder chooser
// for such folders.

void SetImportOldestFormatHook(std::function<void(const QString& Folder)> Hook);
// Runs the installed import; without one the missing service is logged once
// and the user is told that the import is not available.
void ImportOldestDatabaseFormat(const QString& Folder);

// The folder chooser in its mode for folders of the oldest format; Folder in
// (where to start) and out. Without a provider it answers "cancelled".
void SetChooseLegacyDatabaseFolderHook(
    std::function<bool(const QString& Caption, const QString& Hint, QString& Folder)> Hook);
bool ChooseLegacyDatabaseFolderDialog(const QString& Caption, const QString& Hint, QString& Folder);
