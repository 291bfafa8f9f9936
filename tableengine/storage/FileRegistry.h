#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tableengine/storage/BaseFile.h"
#include "tableengine/storage/OSFileLayer.h"

// Compares a registered file's name with a name, both trimmed: -1, 0 or 1.
// In-memory names are compared without regard to case; paths on disk byte
// for byte, as the file system tells them apart.
int CompareFileNames(const TBaseFile& file, const std::string& name, bool ignoreCase);

// The engine's open files of one kind (physical or in memory), sorted by name,
// each name at most once per process. Results below zero are negated engine
// error codes. A process forked from the one that opened the physical files
// does not use them: they share the parent's open file descriptions, and so
// its byte-range locks; its first call finds them gone and opens its own.
class TFileRegistry {
public:
  TFileRegistry(TDataEngine* engine, bool inMemory);
  ~TFileRegistry() { FreeAll(); }
  TFileRegistry(const TFileRegistry&) = delete;
  TFileRegistry& operator=(const TFileRegistry&) = delete;

  // Creates (or empties) the named file for exclusive use: the handle or an
  // error. With createNew a file that exists already is refused (-11013).
  std::int32_t CreateFile(const std::string& name, bool temporary, bool hidden, TBaseFile*& file,
                          bool createNew = false);
  // Opens the named file; readOnly may come back set when only reading is
  // possible: the handle or an error.
  std::int32_t OpenFile(const std::string& name, bool exclusive, bool temporary, bool hidden, bool& readOnly,
                        bool& readOnlyAttribute, TBaseFile*& file);
  // Closes a handle; the last close of a physical or temporary file drops it
  // from the registry: 0, -11010 for an unknown object or handle, or -9218
  // when the system file could not be closed cleanly.
  std::int32_t CloseFile(TBaseFile* file, std::int32_t handle);
  // Renames a file that is not open: 0 or an error.
  std::int32_t RenameFile(const std::string& oldName, const std::string& newName);
  // Deletes a file that is not open: 0 or an error.
  std::int32_t DeleteFile(const std::string& name);
  // True when the file is registered (or, physical, exists on disk).
  bool FileExists(const std::string& name);
  // Fills the list with the names that match the mask ("*" any run of characters).
  void ListFiles(const std::string& mask, std::vector<std::string>& list, bool keepExtensions);
  // Binary search: true when found; index is the entry's place or where it would go.
  bool FindFile(const std::string& name, std::size_t& index);
  // Frees every registered file (a physical file's system file is closed).
  void FreeAll();
  // Writes the folder's entries to disk (physical files only): 0 or an error.
  std::int32_t SyncFolder(const std::string& folder);

  // The layer whose system files back the physical files made from now on.
  void SetFileLayer(std::shared_ptr<TOSFileLayer> layer);
  TOSFileLayer& FileLayer() const { return *fLayer; }

  std::mutex& Lock() { return fLock; }
  std::size_t Count() const { return fFiles.size(); }

private:
  std::unique_ptr<TBaseFile> NewFile(const std::string& name) const;
  bool FindLocked(const std::string& name, std::size_t& index);
  // In a forked child, under the registry lock: lets go of the parent's files.
  void LeaveParentFiles();
  int IndexOf(const TBaseFile* file);

  TDataEngine* fEngine;
  bool fInMemory;
  std::shared_ptr<TOSFileLayer> fLayer = SystemFileLayer();
  std::uint32_t fProcessId;                           // the process the files were opened in
  std::vector<std::unique_ptr<TBaseFile>> fParentFiles;  // kept for stale pointers, never used
  std::mutex fLock;
  std::vector<std::unique_ptr<TBaseFile>> fFiles;
};
