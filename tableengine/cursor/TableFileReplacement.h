#pragma once

#include <string>
#include <vector>

class TDataDirectory;
class TDataEngine;

// Puts the files of a table built under workName, in the same database, in
// place of the files of table, all together and crash-atomically (staged
// names, an intent, then the moves). With keepBackup the old files are
// copied to the table's backup names in the same replacement (earlier
// backups replaced); without it they are deleted once the new ones are in
// place. Both tables must be closed. On failure the old files stay as they
// were and the new ones are back under workName.
void ReplaceTableFiles(TDataDirectory* database, const std::string& table, const std::string& workName,
                       bool keepBackup);
// The same, the old files kept under the given extensions (data, index,
// BLOB) instead of the backup extensions.
void ReplaceTableFiles(TDataDirectory* database, const std::string& table, const std::string& workName,
                       bool keepBackup, const std::vector<std::string>& keptExtensions);

// Copies the file source to the new file target (refused when it exists), synced.
void CopyTableFile(TDataEngine& engine, const std::string& source, const std::string& target, bool inMemory);
