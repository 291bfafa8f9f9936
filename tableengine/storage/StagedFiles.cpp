#include "tableengine/storage/StagedFiles.h"

#include <algorithm>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EnginePaths.h"

namespace {

// Extensions of the new files until they move into place, and of the old
// ones while they make room.
constexpr const char* kStagedExtension = ".new";
constexpr const char* kAsideExtension = ".old";

void RaiseIfFailed(std::int32_t result, const std::string& fileName) {
  if (result >= 0) return;
  TEngineErrorDetails details;
  details.TableName = fileName;
  GetDataEngine()->RaiseError(static_cast<std::uint16_t>(-result), details);
}

}  // namespace

TStagedFiles::TStagedFiles(const std::string& folder, bool inMemory)
    : fFolder(AddTrailingDelimiter(folder)), fInMemory(inMemory) {}

TStagedFiles::~TStagedFiles() { Discard(); }

std::string TStagedFiles::Stage(const std::string& finalName) {
  TDataEngine* engine = GetDataEngine();
  auto earlier = std::find_if(fFiles.begin(), fFiles.end(),
                              [&](const TStagedFile& f) { return SameTextAscii(f.FinalName, finalName); });
  if (earlier != fFiles.end()) {
    engine->DeleteFile(earlier->TempName, fInMemory);
    fFiles.erase(earlier);
  }
  fFiles.push_back({engine->MakeUniqueFileName(fFolder, kStagedExtension, fInMemory), finalName});
  return fFiles.back().TempName;
}

void TStagedFiles::Commit() {
  TDataEngine* engine = GetDataEngine();
  struct TAside {
    std::string FinalName;
    std::string AsideName;
  };
  std::vector<TAside> asides;
  std::size_t placed = 0;
  try {
    for (const TStagedFile& file : fFiles) {
      if (!engine->FileExists(file.FinalName, fInMemory)) continue;
      TAside aside{file.FinalName, engine->MakeUniqueFileName(fFolder, kAsideExtension, fInMemory)};
      RaiseIfFailed(engine->RenameFile(aside.FinalName, fInMemory, aside.AsideName), aside.FinalName);
      asides.push_back(aside);
    }
    for (; placed < fFiles.size(); ++placed)
      RaiseIfFailed(engine->RenameFile(fFiles[placed].TempName, fInMemory, fFiles[placed].FinalName),
                    fFiles[placed].FinalName);
    RaiseIfFailed(engine->SyncFolder(fFolder, fInMemory), fFolder);
  } catch (...) {
    // The files placed go back to their temporary names, the old ones to theirs.
    while (placed > 0) {
      --placed;
      engine->RenameFile(fFiles[placed].FinalName, fInMemory, fFiles[placed].TempName);
    }
    for (auto it = asides.rbegin(); it != asides.rend(); ++it)
      engine->RenameFile(it->AsideName, fInMemory, it->FinalName);
    throw;
  }
  for (const TAside& aside : asides) engine->DeleteFile(aside.AsideName, fInMemory);
  fFiles.clear();
  engine->SyncFolder(fFolder, fInMemory);
}

void TStagedFiles::Discard() {
  for (const TStagedFile& file : fFiles)
    if (GetDataEngine()->FileExists(file.TempName, fInMemory)) GetDataEngine()->DeleteFile(file.TempName, fInMemory);
  fFiles.clear();
}
