/*
 * Keeps a session's passwords, its counted database directories and its folder for temporary
 * tables. Passwords move between the active list, which the lookups search, and a pool, so adding
 * a removed one again reuses its digest and cipher. Directories are found by folder, shared
 * through an open count and deleted when it reaches zero, so opens and closes must pair up.
 */
#include "tableengine/storage/DataSession.h"

#include <algorithm>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/ShortString.h"

TDataSession::TDataSession(TDataEngine* engine) : fEngine(engine) { UsePerUserPrivateDirectory(); }

TDataSession::~TDataSession() {
  // The passwords move to the pool here instead of being deleted, so the objects still exist while
  // the directories go, newest first; the pool is emptied after that.
  RemoveAllPasswords();
  while (!fDirectories.empty()) fDirectories.pop_back();
  fPasswordPool.clear();
}

void TDataSession::AddPassword(const std::string& text) {
  if (text.empty() || HasPassword(text)) return;
  auto pooled = std::find_if(fPasswordPool.begin(), fPasswordPool.end(),
                             [&](const auto& password) { return password->IsText(text); });
  if (pooled != fPasswordPool.end()) {
    fPasswords.push_back(std::move(*pooled));
    // The move left a null pointer in this place, and the search above dereferences the entries it
    // visits, so it has to go at once.
    fPasswordPool.erase(pooled);
    return;
  }
  auto password = std::make_unique<TDataPassword>(this);
  password->SetPassword(text);
  fPasswords.push_back(std::move(password));
}

void TDataSession::RemovePassword(const std::string& text) {
  auto found = std::find_if(fPasswords.begin(), fPasswords.end(),
                            [&](const auto& password) { return password->IsText(text); });
  if (found == fPasswords.end()) return;
  // The object itself changes lists, not a copy, so pointers handed out by the lookups stay valid,
  // though the lookups no longer find it.
  fPasswordPool.push_back(std::move(*found));
  fPasswords.erase(found);
}

void TDataSession::RemoveAllPasswords() {
  while (!fPasswords.empty()) {
    fPasswordPool.push_back(std::move(fPasswords.back()));
    fPasswords.pop_back();
  }
}

bool TDataSession::HasPassword(const std::string& text) const { return FindPasswordByText(text) != nullptr; }

TDataPassword* TDataSession::FindPasswordByText(const std::string& text) const {
  for (const auto& password : fPasswords)
    if (password->IsText(text)) return password.get();
  return nullptr;
}

TDataPassword* TDataSession::FindPasswordByCheckValue(const std::uint8_t* checkValue) const {
  for (const auto& password : fPasswords)
    if (password->MatchesCheckValue(checkValue)) return password.get();
  return nullptr;
}

bool TDataSession::AskPassword() { return OnPassword ? OnPassword(*this) : false; }

TDataDirectory* TDataSession::OpenDataDirectory(const std::string& name, const std::string& folder, bool matchName,
                                                bool keepTablesOpen) {
  fEngine->CheckActive();
  std::string lookFor = AddTrailingDelimiter(TrimText(folder));
  // An empty folder means the current directory, except under the name Memory, in any letter case,
  // where it stays empty.
  if (lookFor.empty() && !SameTextAscii(TrimText(name), "Memory")) lookFor = AddTrailingDelimiter(GetCurrentDir());
  for (const auto& directory : fDirectories) {
    if (!SameTextAscii(directory->Folder(), lookFor)) continue;
    if (matchName && !SameTextAscii(TrimText(directory->DatabaseName()), TrimText(name))) continue;
    // The directory found keeps its own name and keepTablesOpen setting; the arguments given here
    // apply only to a new one.
    directory->CountOpen();
    return directory.get();
  }
  auto directory = std::make_unique<TDataDirectory>(this, lookFor, name);
  directory->CountOpen();
  directory->SetKeepTablesOpen(keepTablesOpen);
  fDirectories.push_back(std::move(directory));
  return fDirectories.back().get();
}

TDataDirectory* TDataSession::OpenExistingDataDirectory(const std::string& folder, bool keepTablesOpen) {
  fEngine->CheckActive();
  const std::string path = AddTrailingDelimiter(TrimText(folder));
  // An open directory counts as existing without a look at the disk, which is the only way a
  // memory database passes here.
  bool database = std::any_of(fDirectories.begin(), fDirectories.end(),
                              [&](const auto& directory) { return SameTextAscii(directory->Folder(), path); });
  if (!database && !path.empty() && !IsMemoryDatabaseName(path)) {
    std::vector<std::string> tables;
    fEngine->ListFiles(false, path + "*" + fEngine->TableDataExtension.Get(), tables, false);
    // A lock file alone is enough, so a database folder without tables can be opened.
    database = !tables.empty() || fEngine->FileExists(path + fEngine->LockFileName.Get(), false);
  }
  if (!database) {
    TEngineErrorDetails details;
    details.TableName = folder;
    fEngine->RaiseError(11010, details);
  }
  return OpenDataDirectory(folder, folder, false, keepTablesOpen);
}

TDataDirectory* TDataSession::FindDataDirectoryByName(const std::string& name) const {
  const std::string wanted = TrimText(name);
  for (const auto& directory : fDirectories)
    if (SameTextAscii(TrimText(directory->DatabaseName()), wanted)) return directory.get();
  return nullptr;
}

void TDataSession::CloseDataDirectory(TDataDirectory* directory) {
  auto found = std::find_if(fDirectories.begin(), fDirectories.end(),
                            [&](const auto& own) { return own.get() == directory; });
  // The pointer is only compared with the session's own, so null or a directory of another session
  // is ignored.
  if (found == fDirectories.end() || (*found)->OpenCount() == 0) return;
  // After two opens the first close leaves 1 and the object stays; the second deletes it, and
  // pointers to it are no longer valid.
  if ((*found)->CountClose() == 0) fDirectories.erase(found);
}

std::string TDataSession::GetPrivateDirectory() const {
  // An empty path has two meanings: with the flag set, no temporary folder was found and the call
  // raises; without it, SetPrivateDirectory was given an empty folder, and the current directory
  // serves.
  if (fPrivateDirectory.empty() && fNoPrivateFolder) {
    // Temporary tables go nowhere rather than into a folder others share.
    TEngineErrorDetails details;
    details.TableName = "private temporary folder";
    fEngine->RaiseError(11013, details);
  }
  if (fPrivateDirectory.empty()) return AddTrailingDelimiter(GetCurrentDir());
  return fPrivateDirectory;
}

void TDataSession::UsePerUserPrivateDirectory() {
  fPrivateDirectory = GetTempDir();
  fNoPrivateFolder = fPrivateDirectory.empty();
  fPrivateDirectory = AddTrailingDelimiter(fPrivateDirectory);
}

void TDataSession::SetPrivateDirectory(const std::string& folder) {
  fNoPrivateFolder = false;
  if (folder.empty()) {
    fPrivateDirectory.clear();
    return;
  }
  const std::string value = CutToShortString(AddTrailingDelimiter(TrimText(folder)));
  if (value != fPrivateDirectory) fPrivateDirectory = value;
}
