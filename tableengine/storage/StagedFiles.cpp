#include "tableengine/storage/StagedFiles.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/EngineFile.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/OSFiles.h"
#include "tableengine/storage/OSSystem.h"

namespace {

// Extensions of the new files until they move into place, of the old ones
// while they make room, and of the intent that lists the moves.
constexpr const char* kStagedExtension = ".new";
constexpr const char* kAsideExtension = ".old";
constexpr const char* kIntentExtension = ".rpl";
// An intent is valid only with its head and its end line: one cut short by
// a crash while it was written is ignored, since no file moved before it was whole.
constexpr const char* kIntentHead = "QVT-REPLACE 1\n";
constexpr const char* kIntentEnd = "END\n";
constexpr std::int64_t kMaxIntentSize = 1 << 20;

// A name in the folder that no file has and nobody can foresee, so that
// nothing can be planted under it before it is created.
std::string UnforeseeableName(TDataEngine* engine, const std::string& folder, const char* extension, bool inMemory,
                              const std::string& prefix = std::string()) {
  for (;;) {
    std::string hex = prefix;
    for (char c : NewGuidText())
      if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
    std::string name = folder + hex + extension;
    if (!engine->FileExists(name, inMemory)) return name;
  }
}

void RaiseIfFailed(TDataEngine* engine, std::int32_t result, const std::string& fileName) {
  if (result >= 0) return;
  TEngineErrorDetails details;
  details.TableName = fileName;
  engine->RaiseError(static_cast<std::uint16_t>(-result), details);
}

// One move of an intent: names of files in the intent's folder.
struct TIntentMove {
  std::string TempName;
  std::string FinalName;
  std::string AsideName;  // empty: the final name had no old file; kKeepFinal: it must not be replaced
};

// The aside name of a move that replaces nothing: a file found under its
// final name keeps it, and the move is left undone.
constexpr const char* kKeepFinal = "=";

// A plain name of a file in the folder, as an intent may hold one.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\\t\n") == std::string::npos;
}

std::string IntentText(const std::vector<TIntentMove>& moves) {
  std::string text = kIntentHead;
  for (const TIntentMove& move : moves)
    text += move.TempName + "\t" + move.FinalName + "\t" + (move.AsideName.empty() ? "-" : move.AsideName) + "\n";
  return text + kIntentEnd;
}

// The moves of a whole intent; false for one cut short or not of this form.
bool ParseIntent(const std::string& text, std::vector<TIntentMove>& moves) {
  const std::string head = kIntentHead, end = kIntentEnd;
  if (text.size() < head.size() + end.size() || text.compare(0, head.size(), head) != 0 ||
      text.compare(text.size() - end.size(), end.size(), end) != 0)
    return false;
  std::size_t at = head.size();
  const std::size_t stop = text.size() - end.size();
  while (at < stop) {
    const std::size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string::npos || lineEnd >= stop + 1) return false;
    const std::string line = text.substr(at, lineEnd - at);
    at = lineEnd + 1;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) return false;
    TIntentMove move{line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)};
    if (move.AsideName == "-") move.AsideName.clear();
    if (!IsPlainName(move.TempName) || !IsPlainName(move.FinalName) ||
        (!move.AsideName.empty() && move.AsideName != kKeepFinal && !IsPlainName(move.AsideName)))
      return false;
    moves.push_back(move);
  }
  return true;
}

// The intent of one commit, held open (and so kept from Recover) from its
// writing until the commit has ended.
class TIntentFile {
public:
  TIntentFile(TDataEngine* engine, const std::string& folder, const std::vector<TIntentMove>& moves) {
    fFile.SetEngine(engine);
    fFile.SetFileName(UnforeseeableName(engine, folder, kIntentExtension, false));
    fFile.SetExclusive(true);
    fFile.SetCreateNew(true);
    fFile.CreateFile();
    try {
      const std::string text = IntentText(moves);
      fFile.Write(text.data(), std::int64_t(text.size()));
      fFile.Flush();
      RaiseIfFailed(engine, engine->SyncFolder(folder, false), folder);
    } catch (...) {
      Remove();
      throw;
    }
  }
  ~TIntentFile() { Remove(); }
  TIntentFile(const TIntentFile&) = delete;
  TIntentFile& operator=(const TIntentFile&) = delete;

  // Empties the intent on the disk, so that nothing rolls the moves forward
  // that a failed commit has just taken back.
  void Cancel() {
    try {
      fFile.Seek(0);
      fFile.Write(nullptr, 0);
      fFile.Flush();
    } catch (...) {
      // Removed below all the same.
    }
  }

private:
  void Remove() noexcept {
    if (!fFile.IsOpen()) return;
    fFile.CloseQuietly();
    // Recover may have found the intent done and deleted it first.
    fFile.Engine()->DeleteFile(fFile.FileName(), false);
  }

  TEngineFile fFile;
};

}  // namespace

TStagedFiles::TStagedFiles(const std::string& folder, bool inMemory, TDataEngine* engine, const std::string& namePrefix)
    : fEngine(engine ? engine : GetDataEngine()),
      fFolder(AddTrailingDelimiter(folder)),
      fInMemory(inMemory),
      fNamePrefix(namePrefix) {}

TStagedFiles::~TStagedFiles() { Discard(); }

std::string TStagedFiles::Stage(const std::string& finalName) {
  TDataEngine* engine = fEngine;
  auto earlier = std::find_if(fFiles.begin(), fFiles.end(),
                              [&](const TStagedFile& f) { return SameTextAscii(f.FinalName, finalName); });
  if (earlier != fFiles.end()) {
    if (earlier->Owned) engine->DeleteFile(earlier->TempName, fInMemory);
    fFiles.erase(earlier);
  }
  fFiles.push_back({UnforeseeableName(fEngine, fFolder, kStagedExtension, fInMemory, fNamePrefix), finalName, {}});
  return fFiles.back().TempName;
}

void TStagedFiles::Move(const std::string& source, const std::string& finalName, bool replace) {
  fFiles.push_back({source, finalName, {}, false, replace});
}

void TStagedFiles::Remove(const std::string& file) {
  fFiles.push_back(
      {file, UnforeseeableName(fEngine, fFolder, kStagedExtension, fInMemory, fNamePrefix), {}, false, false, true});
}

void TStagedFiles::ChooseAsideNames() {
  TDataEngine* engine = fEngine;
  std::vector<std::string> taken;
  for (TStagedFile& file : fFiles) {
    file.AsideName.clear();
    if (!file.Replace || !engine->FileExists(file.FinalName, fInMemory)) continue;
    // Beside its staged twin (a moved file has none); numbered when that name is in use.
    const std::string stem = file.Owned ? RemoveExtension(file.TempName, kStagedExtension)
                                        : RemoveExtension(UnforeseeableName(engine, fFolder, kStagedExtension,
                                                                            fInMemory, fNamePrefix),
                                                          kStagedExtension);
    std::string name = stem + kAsideExtension;
    for (int n = 0; engine->FileExists(name, fInMemory) ||
                    std::find(taken.begin(), taken.end(), name) != taken.end();
         ++n)
      name = stem + "-" + std::to_string(n) + kAsideExtension;
    taken.push_back(name);
    file.AsideName = name;
  }
}

void TStagedFiles::Commit() {
  TDataEngine* engine = fEngine;
  ChooseAsideNames();
  std::unique_ptr<TIntentFile> intent;
  if (!fInMemory) {
    TDataJournal::SettleClear(fFolder, engine);
    std::vector<TIntentMove> moves;
    for (const TStagedFile& file : fFiles)
      moves.push_back({FileNamePart(file.TempName), FileNamePart(file.FinalName),
                       !file.Replace              ? std::string(kKeepFinal)
                       : file.AsideName.empty() ? std::string()
                                                : FileNamePart(file.AsideName)});
    intent = std::make_unique<TIntentFile>(engine, fFolder, moves);
  }
  std::size_t asideCount = 0, placed = 0;
  try {
    for (; asideCount < fFiles.size(); ++asideCount) {
      const TStagedFile& file = fFiles[asideCount];
      if (!file.AsideName.empty())
        RaiseIfFailed(engine, engine->RenameFile(file.FinalName, fInMemory, file.AsideName), file.FinalName);
    }
    for (; placed < fFiles.size(); ++placed)
      RaiseIfFailed(engine, engine->RenameFile(fFiles[placed].TempName, fInMemory, fFiles[placed].FinalName),
                    fFiles[placed].FinalName);
    RaiseIfFailed(engine, engine->SyncFolder(fFolder, fInMemory), fFolder);
  } catch (...) {
    // The files placed go back to their temporary names, the old ones to theirs.
    while (placed > 0) {
      --placed;
      engine->RenameFile(fFiles[placed].FinalName, fInMemory, fFiles[placed].TempName);
    }
    while (asideCount > 0) {
      --asideCount;
      const TStagedFile& file = fFiles[asideCount];
      if (!file.AsideName.empty()) engine->RenameFile(file.AsideName, fInMemory, file.FinalName);
    }
    if (intent) {
      engine->SyncFolder(fFolder, fInMemory);
      intent->Cancel();
    }
    throw;
  }
  for (const TStagedFile& file : fFiles) {
    if (!file.AsideName.empty()) engine->DeleteFile(file.AsideName, fInMemory);
    if (file.Removed) engine->DeleteFile(file.FinalName, fInMemory);
  }
  fFiles.clear();
  if (intent) {
    intent.reset();
    // Only the clearing up is left unsynced on failure; Recover repeats it.
    engine->SyncFolder(fFolder, fInMemory);
  }
}

void TStagedFiles::Discard() {
  for (const TStagedFile& file : fFiles)
    if (file.Owned && fEngine->FileExists(file.TempName, fInMemory)) fEngine->DeleteFile(file.TempName, fInMemory);
  fFiles.clear();
}

bool TStagedFiles::Recover(const std::string& folderName, TDataEngine* owner,
                           const std::vector<std::string>* folderNames) {
  TDataEngine* engine = owner ? owner : GetDataEngine();
  const std::string folder = AddTrailingDelimiter(folderName);
  std::vector<std::string> intents;
  if (folderNames)
    intents = MatchingNames(*folderNames, std::string("*") + kIntentExtension);
  else
    engine->ListFiles(false, folder + "*" + kIntentExtension, intents, true);
  for (const std::string& name : intents) {
    TEngineFile intent;
    intent.SetEngine(engine);
    intent.SetFileName(folder + name);
    intent.SetExclusive(true);
    try {
      intent.Open();
    } catch (const ELORNEXEngineError&) {
      continue;  // its commit is still running
    }
    std::vector<TIntentMove> moves;
    const std::int64_t size = intent.GetSize();
    bool whole = false;
    if (size <= kMaxIntentSize) {
      std::string text(std::size_t(size), '\0');
      intent.Seek(0);
      whole = intent.Read(text.data(), size, true) == size && ParseIntent(text, moves);
    }
    if (whole) {
      for (const TIntentMove& move : moves) {
        const std::string temp = folder + move.TempName, final = folder + move.FinalName;
        if (!engine->FileExists(temp, false)) continue;  // moved already
        if (engine->FileExists(final, false)) {
          if (move.AsideName == kKeepFinal) continue;
          // The old file has not moved aside yet: it makes room now.
          const std::string aside = folder + move.AsideName;
          if (!move.AsideName.empty() && !engine->FileExists(aside, false))
            RaiseIfFailed(engine, engine->RenameFile(final, false, aside), final);
          else
            RaiseIfFailed(engine, engine->DeleteFile(final, false), final);
        }
        RaiseIfFailed(engine, engine->RenameFile(temp, false, final), final);
      }
      RaiseIfFailed(engine, engine->SyncFolder(folder, false), folder);
      for (const TIntentMove& move : moves)
        if (!move.AsideName.empty() && move.AsideName != kKeepFinal && engine->FileExists(folder + move.AsideName, false))
          engine->DeleteFile(folder + move.AsideName, false);
    }
    intent.Close();
    RaiseIfFailed(engine, engine->DeleteFile(folder + name, false), folder + name);
    engine->SyncFolder(folder, false);
  }
  return !intents.empty();
}
