// The engine object's file registries: named create, open, close, rename,
// delete, existence, listing and unique names.

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/OSSystem.h"

void TDataEngine::CheckActive() const {
  if (!Active) throw EBaseException("Cannot perform this operation when the engine is not active");
}

std::int32_t TDataEngine::CreateFile(const std::string& name, bool inMemory, bool temporary, bool hidden,
                                     TBaseFile*& file, bool createNew) {
  CheckActive();
  return Files(inMemory).CreateFile(name, temporary, hidden, file, createNew);
}

std::int32_t TDataEngine::OpenFile(const std::string& name, bool inMemory, bool exclusive, bool temporary,
                                   bool hidden, bool& readOnly, bool& readOnlyAttribute, TBaseFile*& file) {
  CheckActive();
  return Files(inMemory).OpenFile(name, exclusive, temporary, hidden, readOnly, readOnlyAttribute, file);
}

std::int32_t TDataEngine::CloseFile(TBaseFile* file, bool inMemory, std::int32_t handle) {
  return Files(inMemory).CloseFile(file, handle);
}

std::int32_t TDataEngine::RenameFile(const std::string& oldName, bool inMemory, const std::string& newName) {
  return Files(inMemory).RenameFile(oldName, newName);
}

std::int32_t TDataEngine::DeleteFile(const std::string& name, bool inMemory) {
  return Files(inMemory).DeleteFile(name);
}

bool TDataEngine::FileExists(const std::string& name, bool inMemory) { return Files(inMemory).FileExists(name); }

void TDataEngine::ListFiles(bool inMemory, const std::string& mask, std::vector<std::string>& list,
                            bool keepExtensions) {
  Files(inMemory).ListFiles(mask, list, keepExtensions);
}

std::int32_t TDataEngine::SyncFolder(const std::string& folder, bool inMemory) {
  return Files(inMemory).SyncFolder(folder);
}

bool TDataEngine::FindFile(const std::string& name, bool inMemory, std::size_t& index) {
  return Files(inMemory).FindFile(name, index);
}

std::string TDataEngine::MakeUniqueFileName(const std::string& folder, const std::string& extension, bool inMemory) {
  const std::string prefix = AddTrailingDelimiter(folder) + std::to_string(GetThreadId()).substr(0, 5);
  for (std::uint64_t n = 0;; ++n) {
    std::string name = prefix + std::to_string(n) + extension;
    if (!FileExists(name, inMemory)) return name;
  }
}
