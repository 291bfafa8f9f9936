/*
 * Swaps a finished set of table files for the current one through staged names. What an earlier
 * replacement left on disk is recovered first, then backups and new files are gathered under
 * staged names, and one Commit gives them their final names. The name lists run in parallel, so
 * index i means the same kind of file in finals, works and backups. Until Commit succeeds, a
 * failure renames the new files back; old files without a successor are removed after it.
 */
#include "tableengine/cursor/TableFileReplacement.h"

#include <vector>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EngineFile.h"
#include "tableengine/storage/StagedFiles.h"
#include "tableengine/storage/WorkFilesLock.h"

namespace {

// Failures arrive as negative codes and are raised without the sign, so -5 raises error 5, while
// zero and above pass.
void RaiseIfFailed(TDataEngine& engine, std::int32_t result, const std::string& fileName) {
  if (result >= 0) return;
  TEngineErrorDetails details;
  details.TableName = fileName;
  engine.RaiseError(static_cast<std::uint16_t>(-result), details);
}

}  // namespace

void CopyTableFile(TDataEngine& engine, const std::string& source, const std::string& target, bool inMemory) {
  TEngineFile from;
  from.SetEngine(&engine);
  from.SetInMemory(inMemory);
  from.SetFileName(source);
  from.SetReadOnly(true);
  from.Open();
  TEngineFile to;
  to.SetEngine(&engine);
  to.SetInMemory(inMemory);
  to.SetFileName(target);
  to.SetCreateNew(true);
  to.CreateFile();
  std::vector<char> chunk(1 << 16);
  // The size is taken once and bounds the loop: 70000 bytes go as a chunk of 65536 and one of
  // 4464, and an empty source gives an empty target.
  const std::int64_t size = from.GetSize();
  from.Seek(0);
  for (std::int64_t done = 0; done < size;) {
    const std::int64_t count = std::min<std::int64_t>(std::int64_t(chunk.size()), size - done);
    from.Read(chunk.data(), count, false);
    to.Write(chunk.data(), count);
    done += count;
  }
  to.Flush();
  to.Close();
  from.Close();
}

void ReplaceTableFiles(TDataDirectory* database, const std::string& table, const std::string& workName,
                       bool keepBackup) {
  const TDataEngine* engine = database->Engine();
  ReplaceTableFiles(database, table, workName, keepBackup,
                    {engine->TableDataBackupExtension, engine->TableIndexBackupExtension,
                     engine->TableBlobBackupExtension});
}

void ReplaceTableFiles(TDataDirectory* database, const std::string& table, const std::string& workName,
                       bool keepBackup, const std::vector<std::string>& keptExtensions) {
  TDataEngine* engine = database->Engine();
  const bool inMemory = database->IsMemory();
  const std::string folder = database->Folder();
  const std::vector<std::string> finals = TDataTable::TableFileNames(
      folder + table, {engine->TableDataExtension, engine->TableIndexExtension, engine->TableBlobExtension}, inMemory);
  const std::vector<std::string> works = TDataTable::TableFileNames(
      folder + workName, {engine->TableDataExtension, engine->TableIndexExtension, engine->TableBlobExtension},
      inMemory);
  // With keepBackup, backups[i] is read beside finals[i], so keptExtensions needs its entries in
  // the order data, index, BLOB.
  const std::vector<std::string> backups = TDataTable::TableFileNames(folder + table, keptExtensions, inMemory);
  if (!inMemory) TStagedFiles::Recover(folder, engine);
  // Under the caller's work lock: what a kill leaves staged is a work file.
  TStagedFiles staged(folder, inMemory, engine, kWorkTablePrefix);
  // The new files under their staged names, to go back to the work names on failure.
  std::vector<std::pair<std::string, std::string>> moved;
  std::vector<bool> replaced(finals.size(), false);
  try {
    for (std::size_t i = 0; i < finals.size(); ++i) {
      const bool old = engine->FileExists(finals[i], inMemory);
      // The old file is copied rather than renamed, so it stays under its own name until the
      // commit.
      if (keepBackup && old) CopyTableFile(*engine, finals[i], staged.Stage(backups[i]), inMemory);
      if (!engine->FileExists(works[i], inMemory)) continue;
      const std::string temp = staged.Stage(finals[i]);
      RaiseIfFailed(*engine, engine->RenameFile(works[i], inMemory, temp), works[i]);
      // Noted only after the rename has worked, so the way back touches just the files that moved.
      moved.emplace_back(temp, works[i]);
      replaced[i] = true;
    }
    staged.Commit();
  } catch (...) {
    // Results are ignored here, so the first error is the one that reaches the caller.
    for (const auto& [temp, work] : moved) engine->RenameFile(temp, inMemory, work);
    throw;
  }
  // An old file without a new counterpart (the BLOB file of a table that
  // lost its BLOB fields) goes, its backup kept when asked for; a backup
  // name no copy replaced would otherwise hold an older table's file.
  for (std::size_t i = 0; i < finals.size(); ++i) {
    if (replaced[i]) continue;
    if (engine->FileExists(finals[i], inMemory)) {
      RaiseIfFailed(*engine, engine->DeleteFile(finals[i], inMemory), finals[i]);
    } else if (keepBackup && engine->FileExists(backups[i], inMemory)) {
      engine->DeleteFile(backups[i], inMemory);
    }
  }
}
