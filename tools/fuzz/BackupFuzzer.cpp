// Takes the input as a backup file: reads its head and restores every table
// it lists into an empty folder, as a restore of a whole database does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tableengine/storage/BackupFile.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/TableRestore.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = fuzz::WorkFolder() + "/restore";
  const std::string path = fuzz::WorkFolder() + "/input.bak";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    TBackupFile backup;
    backup.OpenBackup(path);
    TBackupInfo info;
    backup.ReadHeader(info);
    TTableRestore restore(backup, folder, false);
    restore.Run(static_cast<std::int32_t>(info.TableNames.size()), info.TableNames);
  } catch (const ELORNEXEngineError&) {
  }
  return 0;
}
