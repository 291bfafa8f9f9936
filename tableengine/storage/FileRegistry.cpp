/*
 * Keeps a sorted list of file objects and routes creating, opening, closing, renaming and deleting
 * through it, so that one name maps to one object. Each of these operations takes fLock first and
 * then, where it works on the handles of a registered file, that file's HandleLock; keep this
 * order. FindLocked supplies both the match and the insertion place, which stays valid only while
 * fLock is held. A new object enters the list only after its first handle was obtained.
 */
#include "tableengine/storage/FileRegistry.h"

#include <algorithm>
#include <cctype>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/MemoryFile.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/OSFiles.h"
#include "tableengine/storage/OSLocale.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/PhysicalFile.h"

namespace {

constexpr std::int32_t kNotFound = -11010;  // LORNEX_OSENOENT
constexpr std::int32_t kInUse = -11013;     // LORNEX_OSEACCES
constexpr std::int32_t kWriteError = -9218;  // LORNEX_WRITEERR

// File-mask matching of memory-file names: "*" matches any run of
// characters; letters compare without regard to ASCII case.
bool MatchesFileMask(const char* name, const char* mask) {
  for (;; ++name, ++mask) {
    // For each star the rest of the mask is tried at every later position of the name. With
    // "a.b.dat" and "*.dat" the try at ".b.dat" fails on the "b", and the one at ".dat" succeeds.
    if (*mask == '*') {
      while (*mask == '*') ++mask;
      // A star at the end of the mask takes whatever is left of the name, even nothing.
      if (!*mask) return true;
      for (; *name; ++name)
        if (MatchesFileMask(name, mask)) return true;
      // The mask still holds a character other than a star here, so an exhausted name cannot
      // match.
      return false;
    }
    // Without a star left, name and mask must end at the same time.
    if (!*name || !*mask) return !*name && !*mask;
    if (std::tolower(static_cast<unsigned char>(*name)) != std::tolower(static_cast<unsigned char>(*mask)))
      return false;
  }
}

}  // namespace

TFileRegistry::TFileRegistry(TDataEngine* engine, bool inMemory)
    : fEngine(engine), fInMemory(inMemory), fProcessId(GetProcessId()) {}

// Runs on the first lookup after a fork, when the stored process id no longer matches. The objects
// move to fParentFiles rather than being destroyed, so pointers still held in the child keep
// pointing at live objects.
void TFileRegistry::LeaveParentFiles() {
  fProcessId = GetProcessId();
  // Memory files are this process's own copy; physical ones are the parent's.
  if (fInMemory) return;
  for (auto& file : fFiles) {
    // The cast holds because NewFile makes only TPhysicalFile objects when the registry is not in
    // memory.
    static_cast<TPhysicalFile&>(*file).DetachAfterFork();
    fParentFiles.push_back(std::move(file));
  }
  // The moves left null pointers behind, which the searches would dereference.
  fFiles.clear();
}

// This comparison also defines the sort order of fFiles, so changing it affects where entries are
// inserted as well as which names are equal.
int CompareFileNames(const TBaseFile& file, const std::string& name, bool ignoreCase) {
  const std::string registered = TrimText(file.FileName);
  const std::string wanted = TrimText(name);
  const int r = ignoreCase ? CompareShortText(registered, wanted) : registered.compare(wanted);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The object is not registered yet: if the caller fails to open it, the unique_ptr destroys it and
// the list stays untouched.
std::unique_ptr<TBaseFile> TFileRegistry::NewFile(const std::string& name) const {
  std::unique_ptr<TBaseFile> file;
  if (fInMemory)
    file = std::make_unique<TMemoryFile>(fEngine);
  else
    file = std::make_unique<TPhysicalFile>(fEngine, fLayer);
  file->FileName = name;
  return file;
}

// The caller holds fLock. On a miss, index is the first place whose entry sorts after the name, or
// the end of the list, so inserting there keeps the order.
bool TFileRegistry::FindLocked(const std::string& name, std::size_t& index) {
  if (fProcessId != GetProcessId()) LeaveParentFiles();
  std::size_t low = 0, high = fFiles.size();
  while (low < high) {
    std::size_t mid = (low + high) / 2;
    int r = CompareFileNames(*fFiles[mid], name, fInMemory);
    if (r == 0) {
      index = mid;
      return true;
    }
    if (r < 0)
      low = mid + 1;
    else
      high = mid;
  }
  index = low;
  return false;
}

bool TFileRegistry::FindFile(const std::string& name, std::size_t& index) {
  // fLock is not recursive, so the methods that already hold it call FindLocked instead.
  std::lock_guard guard(fLock);
  return FindLocked(name, index);
}

// Compares addresses only and never reads through the pointer, so one that is no longer registered
// simply gives -1. In a forked child the physical list is emptied first, and the parent's files
// are not found.
int TFileRegistry::IndexOf(const TBaseFile* file) {
  if (fProcessId != GetProcessId()) LeaveParentFiles();
  for (std::size_t i = 0; i < fFiles.size(); ++i)
    if (fFiles[i].get() == file) return int(i);
  return -1;
}

std::int32_t TFileRegistry::CreateFile(const std::string& name, bool temporary, bool hidden, TBaseFile*& file,
                                       bool createNew) {
  std::lock_guard guard(fLock);
  file = nullptr;
  std::size_t index;
  if (FindLocked(name, index)) {
    // With createNew a registered name is refused even when the file has no open handle.
    if (createNew) return kInUse;
    TBaseFile& existing = *fFiles[index];
    std::lock_guard handles(existing.HandleLock());
    if (existing.HandleCount() > 0) return kInUse;
    existing.Exclusive = true;
    existing.Temporary = temporary;
    existing.Hidden = hidden;
    std::int32_t result = existing.CreateHandle();
    if (result >= 0) file = &existing;
    return result;
  }
  std::unique_ptr<TBaseFile> created = NewFile(name);
  created->Exclusive = true;
  created->Temporary = temporary;
  created->Hidden = hidden;
  created->CreateNew = createNew;
  std::int32_t result = created->CreateHandle();
  // The flag is for this creation only; the object may stay registered and get further handles
  // later.
  created->CreateNew = false;
  if (result < 0) return result;
  file = created.get();
  // The insertion shifts the unique_ptrs, not the objects, so the pointer just given to the caller
  // stays valid.
  fFiles.insert(fFiles.begin() + std::ptrdiff_t(index), std::move(created));
  return result;
}

std::int32_t TFileRegistry::OpenFile(const std::string& name, bool exclusive, bool temporary, bool hidden,
                                     bool& readOnly, bool& readOnlyAttribute, TBaseFile*& file) {
  std::lock_guard guard(fLock);
  file = nullptr;
  readOnlyAttribute = false;
  std::size_t index;
  std::int32_t result;
  if (FindLocked(name, index)) {
    TBaseFile& existing = *fFiles[index];
    std::lock_guard handles(existing.HandleLock());
    // With no handle open, the modes left from earlier use bind nobody, and this call sets them
    // anew.
    if (existing.HandleCount() == 0) {
      existing.Exclusive = exclusive;
      existing.Temporary = temporary;
      existing.Hidden = hidden;
    } else if (existing.Exclusive || exclusive) {
      // An exclusive holder keeps everyone else out, and a caller wanting exclusive use cannot
      // join existing handles.
      return kInUse;
    }
    existing.ReadOnly = readOnly;
    result = existing.OpenHandle();
    if (result < 0) return result;
    file = &existing;
  } else {
    // A memory file exists only as a registered object, so there is no disk to look at.
    if (fInMemory) return kNotFound;
    std::unique_ptr<TBaseFile> opened = NewFile(name);
    opened->Exclusive = exclusive;
    opened->Temporary = temporary;
    opened->Hidden = hidden;
    opened->ReadOnly = readOnly;
    result = opened->OpenHandle();
    if (result < 0) return result;
    file = opened.get();
    fFiles.insert(fFiles.begin() + std::ptrdiff_t(index), std::move(opened));
  }
  readOnly = file->ReadOnly;
  readOnlyAttribute = file->ReadOnlyAttribute;
  return result;
}

std::int32_t TFileRegistry::CloseFile(TBaseFile* file, std::int32_t handle) {
  std::lock_guard guard(fLock);
  int index = IndexOf(file);
  if (index < 0) return kNotFound;
  bool closed;
  {
    // The inner block ends before the entry is erased: the guard must let go of the file's lock
    // while the file object still exists.
    std::lock_guard handles(file->HandleLock());
    if (file->HandleCount() == 0 || file->FindHandle(handle) < 0) return kNotFound;
    closed = file->CloseHandle(handle);
    if (file->HandleCount() > 0) return 0;
  }
  // A memory file that is not temporary matches neither branch and stays registered without
  // handles, which lets a later OpenFile find it again.
  if (file->Temporary) {
    file->Delete();
    fFiles.erase(fFiles.begin() + index);
  } else if (!fInMemory) {
    fFiles.erase(fFiles.begin() + index);  // its system file is closed already
  }
  return closed ? 0 : kWriteError;
}

std::int32_t TFileRegistry::RenameFile(const std::string& oldName, const std::string& newName) {
  std::lock_guard guard(fLock);
  std::size_t newIndex, oldIndex;
  const bool oldFound = FindLocked(oldName, oldIndex);
  // Names differing in case only are one file's: that rename changes the case.
  if (FindLocked(newName, newIndex) && !(oldFound && newIndex == oldIndex)) return kInUse;
  if (oldFound) {
    std::unique_ptr<TBaseFile>& entry = fFiles[oldIndex];
    if (entry->HandleCount() > 0) return kInUse;
    std::int32_t result = entry->Rename(newName);
    if (result != 0) return result;
    // Taking the object out first keeps the erase from destroying it.
    std::unique_ptr<TBaseFile> moved = std::move(entry);
    fFiles.erase(fFiles.begin() + std::ptrdiff_t(oldIndex));
    // The place is searched again because the erase shifted the later entries. With a, b, c
    // registered, renaming a to bb gives place 2 before the erase but 1 after it.
    FindLocked(newName, newIndex);
    fFiles.insert(fFiles.begin() + std::ptrdiff_t(newIndex), std::move(moved));
    return 0;
  }
  if (fInMemory) return kNotFound;
  // A physical file that is not registered is renamed through a passing object, which never enters
  // the list.
  return NewFile(oldName)->Rename(newName);
}

std::int32_t TFileRegistry::DeleteFile(const std::string& name) {
  std::lock_guard guard(fLock);
  std::size_t index;
  if (FindLocked(name, index)) {
    if (fFiles[index]->HandleCount() > 0) return kInUse;
    std::int32_t result = fFiles[index]->Delete();
    // After a failed delete the entry stays, so the registry still knows the file.
    if (result == 0) fFiles.erase(fFiles.begin() + std::ptrdiff_t(index));
    return result;
  }
  if (fInMemory) return kNotFound;
  return NewFile(name)->Delete();
}

bool TFileRegistry::FileExists(const std::string& name) {
  std::size_t index;
  if (FindFile(name, index)) return true;
  return !fInMemory && FileExistsOf(name);
}

void TFileRegistry::ListFiles(const std::string& mask, std::vector<std::string>& list, bool keepExtensions) {
  if (!fInMemory) {
    ::ListFiles(list, mask, keepExtensions);
    return;
  }
  list.clear();
  // As in a folder on disk, the files of folders below the mask's are not its.
  const std::size_t folderEnd = mask.find_last_of("/\\") + 1;
  std::lock_guard guard(fLock);
  for (const auto& file : fFiles) {
    if (!MatchesFileMask(file->FileName.c_str(), mask.c_str())) continue;
    if (file->FileName.find_first_of("/\\", folderEnd) != std::string::npos) continue;
    std::string part = file->FileName.substr(file->FileName.find_last_of("/\\") + 1);
    list.push_back(keepExtensions ? part : RemoveExtension(part, ""));
  }
}

void TFileRegistry::FreeAll() {
  std::lock_guard guard(fLock);
  fFiles.clear();
}

std::int32_t TFileRegistry::SyncFolder(const std::string& folder) {
  if (fInMemory || fLayer->SyncFolder(folder)) return 0;
  // Negated to follow the rule that results below zero are errors.
  return -std::int32_t(fEngine->RecordOSError());
}

void TFileRegistry::SetFileLayer(std::shared_ptr<TOSFileLayer> layer) {
  std::lock_guard guard(fLock);
  // A null layer selects the system one, as FileLayer and SyncFolder dereference fLayer directly.
  fLayer = layer ? std::move(layer) : SystemFileLayer();
}
