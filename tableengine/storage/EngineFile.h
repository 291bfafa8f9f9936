#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/SpillInputs.h"


class TBaseFile;
class TEngineFile;

// Takes the writes of engine files while a unit of work collects them, so
// that they reach the files only when the unit commits (the database's
// journal). A write of count 0 stands for cutting the file at offset.
//
// It also keeps the changed units of a transaction that do not stay in
// memory (spilled): a file's cache hands them over once it holds
// SpillLimit() bytes, reads them back through ReadSpilled, hands them to
// the commit's unit with TakeSpilled and drops them with its cache.
class TFileWriteCollector {
public:
  virtual ~TFileWriteCollector() = default;
  // True while writes go to the collector instead of the file.
  virtual bool Collecting() const = 0;
  virtual void Collect(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count) = 0;
  // Collects the first count bytes of block as Collect does; a collector may
  // take the block over (leaving it empty) instead of copying them.
  virtual void CollectBlock(TEngineFile& file, std::int64_t offset, std::unique_ptr<std::uint8_t[]>& block,
                            std::int64_t count) {
    Collect(file, offset, block.get(), count);
  }

  // Bytes the caches of a transaction may grow by, all files together,
  // before they spill; 0: no spilling. A collector whose limit changes
  // notes it (SpillInputs::NoteChange).
  virtual std::int64_t SpillLimit() const { return 0; }
  // The bytes the caches have grown by (a negative change gives them back).
  std::int64_t CacheGrowth() const { return fCacheGrowth; }
  void AddCacheGrowth(std::int64_t bytes) { fCacheGrowth += bytes; }
  // Keeps count bytes of units of unitSize each, the first at offset.
  virtual void Spill(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count,
                     std::int64_t unitSize);
  // Reads the spilled unit at offset of the file: false when none is kept.
  virtual bool ReadSpilled(TEngineFile& file, std::int64_t offset, void* target, std::int64_t count);
  virtual bool HasSpilled(const TEngineFile& file) const;
  // The file's spilled units become writes of the unit that runs (when
  // none runs, they are written to the file).
  virtual void TakeSpilled(TEngineFile& file);
  // Forgets the file's spilled units.
  virtual void DropSpilled(const TEngineFile& file);

private:
  std::int64_t fCacheGrowth = 0;
};

// A named file of the engine on the file layer's shared object for that name
// (a physical file, or a file of the in-memory database). Every failure is
// raised as an engine error that names the file.
class TEngineFile {
public:
  TEngineFile() = default;
  // Closes the file when it is open.
  virtual ~TEngineFile();
  TEngineFile(const TEngineFile&) = delete;
  TEngineFile& operator=(const TEngineFile&) = delete;

  // The name used in error texts.
  virtual std::string GetFileName() const { return fFileName; }
  // Opens the named file with the flags set before; ReadOnly() comes back
  // set when only a read-only open succeeded. Raises 11010 for a missing file.
  virtual void Open();
  // Returns the handle to the file layer. Raises 9218 when the system file
  // could not be closed cleanly; the handle is returned all the same.
  virtual void Close();
  // Creates (or empties) the named file and opens it; with CreateNew set a
  // file that exists already is refused.
  virtual void CreateFile();
  // Deletes the named file; it must not be open.
  virtual void Delete();
  // Renames the file, which must not be open, and takes the new name.
  virtual void Rename(const std::string& newName);
  // Copies the whole file into a copy file of that name (level 0 plain,
  // 1-9 compressed), and back from one.
  virtual void CopyToFile(const std::string& copyName, std::uint16_t progressStep = 0,
                          const TCopyProgress& progress = {}, std::uint8_t level = 0);
  virtual void CopyFromFile(const std::string& copyName, std::uint16_t progressStep = 0,
                            const TCopyProgress& progress = {});
  // Appends the whole file as one entry at the stream's position; reads one
  // entry of size file bytes from the stream's position back into this file.
  virtual void CopyToStream(TEngineFile& stream, std::uint16_t progressStep = 0, const TCopyProgress& progress = {},
                            std::uint8_t level = 0);
  virtual void CopyFromStream(TEngineFile& stream, std::int64_t size, std::uint16_t progressStep = 0,
                              const TCopyProgress& progress = {});
  // Reads past one entry of size file bytes in the stream.
  virtual void SkipStream(TEngineFile& stream, std::int64_t size);
  // Reads up to count bytes at the current position: the bytes read. Fewer
  // than count raise 9217 unless allowShort.
  virtual std::int64_t Read(void* target, std::int64_t count, bool allowShort);
  // Reads up to count bytes at offset, as Seek then Read under the file lock
  // do, and leaves the position after them; raises as Read does.
  virtual std::int64_t ReadAt(std::int64_t offset, void* target, std::int64_t count, bool allowShort);
  // Writes count bytes at the current position; 0 bytes sets the end of the
  // file there. Raises 9218 when not all were written. While the file's
  // collector collects, the write goes to it instead and only the position moves.
  virtual void Write(const void* source, std::int64_t count);
  // Writes the first count (above 0) bytes of block as Write does; while the
  // collector collects, it may take the block over (leaving it empty).
  void WriteBlock(std::unique_ptr<std::uint8_t[]>& block, std::int64_t count);
  // Writes the file's buffered data through to disk; raises 9218 when the
  // system does not confirm it. Nothing while the collector collects: its
  // commit syncs.
  virtual void Flush();
  // Starts writing the file's buffered data through without waiting, so
  // that the Flushes of several files overlap; durable only after Flush.
  // Nothing while the collector collects.
  void StartFlush();
  // Close for paths that already fail or free: a failure to close is not raised.
  void CloseQuietly() noexcept;

  // True when the named file exists (in memory or on disk).
  bool Exists() const;
  // Locks or unlocks a byte range of the file; false when there is no file or
  // the range is held elsewhere.
  bool LockRange(std::int64_t offset, std::int64_t length);
  bool UnlockRange(std::int64_t offset, std::int64_t length);
  bool UnlockRun(std::int64_t offset, std::int64_t count);
  bool LockRangeOver(std::int64_t offset, std::int64_t length, std::int64_t owned);
  bool UnlockRangeKeeping(std::int64_t offset, std::int64_t length, const std::vector<std::int64_t>& kept);
  // Moves to offset from the start: the new position.
  std::int64_t Seek(std::int64_t offset);
  // The current position.
  std::int64_t Position();
  // The size of the open file.
  std::int64_t GetSize();
  // The shared file's handle lock, held around every seek and the transfer
  // after it, since all openers of one name share one file position.
  void Lock();
  void Unlock();

  // The engine whose file this is: the one set, else the process's.
  TDataEngine* Engine() const { return fEngine ? fEngine : GetDataEngine(); }
  void SetEngine(TDataEngine* engine) { fEngine = engine; }
  const std::string& FileName() const { return fFileName; }
  void SetFileName(const std::string& name) { fFileName = name.substr(0, 255); }
  bool InMemory() const { return fInMemory; }
  void SetInMemory(bool inMemory) { fInMemory = inMemory; }
  bool Exclusive() const { return fExclusive; }
  void SetExclusive(bool exclusive) { fExclusive = exclusive; }
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool readOnly) { fReadOnly = readOnly; }
  // The file carries the read-only attribute (set by Open).
  bool MarkedReadOnly() const { return fMarkedReadOnly; }
  bool Temporary() const { return fTemporary; }
  void SetTemporary(bool temporary) { fTemporary = temporary; }
  bool Hidden() const { return fHidden; }
  void SetHidden(bool hidden) { fHidden = hidden; }
  bool IsOpen() const { return fOpen; }
  bool CreateNew() const { return fCreateNew; }
  void SetCreateNew(bool createNew) { fCreateNew = createNew; }
  // The collector of the file's writes (none: every write goes to the file).
  TFileWriteCollector* Collector() const { return fCollector; }
  void SetCollector(TFileWriteCollector* collector) {
    fCollector = collector;
    SpillInputs::NoteChange();
  }

  // Raises the engine error code with this file's name as the table name.
  [[noreturn]] void RaiseError(std::uint16_t code) const;

protected:
  TBaseFile* BaseFile() const { return fBaseFile; }
  // Raises the negated engine code of a failed file-layer call.
  void RaiseIfFailed(std::int64_t result) const;

private:
  TDataEngine* fEngine = nullptr;  // none: the process's engine
  bool fInMemory = false;
  TBaseFile* fBaseFile = nullptr;  // shared by all openers; the registry counts them
  std::string fFileName;
  std::int32_t fHandle = 0;
  bool fExclusive = false;
  bool fReadOnly = false;
  bool fMarkedReadOnly = false;
  bool fOpen = false;
  bool fTemporary = false;
  bool fHidden = false;
  bool fCreateNew = false;
  TFileWriteCollector* fCollector = nullptr;  // not owned
};

// Holds a file's handle lock for one seek and the transfer after it.
class TEngineFileLock {
public:
  explicit TEngineFileLock(TEngineFile& file) : fFile(file) { fFile.Lock(); }
  ~TEngineFileLock() { fFile.Unlock(); }
  TEngineFileLock(const TEngineFileLock&) = delete;
  TEngineFileLock& operator=(const TEngineFileLock&) = delete;

private:
  TEngineFile& fFile;
};
