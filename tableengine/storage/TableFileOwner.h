#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a table's files ask of the shared open table that owns them: its
// transaction and session state, the files-written mark and the table's
// cipher. The shared table derives from it; a file made without a table uses
// this plain form: no transaction, no encryption, nothing forced to disk.
class TDataEngine;

class TTableFileOwner {
public:
  virtual ~TTableFileOwner() = default;

  // The engine the table belongs to; none: the process's.
  virtual TDataEngine* Engine() const { return nullptr; }
  // Name used in error texts; empty lets each file name itself.
  virtual std::string GetDisplayName() const { return {}; }
  // The table takes part in a transaction: dirty buffers must stay cached.
  virtual bool InTransaction() const { return false; }
  // Outside a transaction its changes reach the files only through the
  // journal units of its flushes: until then a full cache keeps them too.
  virtual bool WritesThroughJournal() const { return false; }
  // Called before one of its files is written outside a journal unit.
  virtual void NoteDirectWrite() {}
  // The session's strict change detection: no change check on a cache miss.
  virtual bool StrictChangeDetection() const { return false; }
  // The session's force-buffer-flush setting: every write is flushed to disk.
  virtual bool ForceBufferFlush() const { return false; }
  // Any of the table's files was written since they were opened.
  virtual bool FilesWritten() const { return fFilesWritten; }
  virtual void SetFilesWritten(bool written) { fFilesWritten = written; }
  // While held, a transaction's caches of the table grow rather than hand
  // changed units to the spill file (holds nest).
  bool SpillHeld() const { return fSpillHolds > 0; }
  void BeginSpillHold() { ++fSpillHolds; }
  void EndSpillHold() {
    if (fSpillHolds > 0) --fSpillHolds;
  }
  // Encrypts or decrypts size bytes in place with the table's cipher.
  virtual void EncryptBuffer(std::uint8_t* data, std::size_t size) { (void)data; (void)size; }
  virtual void DecryptBuffer(std::uint8_t* data, std::size_t size) { (void)data; (void)size; }
  // Finds the password whose check value this is, or raises.
  virtual void CheckPassword(const std::uint8_t* checkValue) { (void)checkValue; }

private:
  bool fFilesWritten = false;
  int fSpillHolds = 0;
};
