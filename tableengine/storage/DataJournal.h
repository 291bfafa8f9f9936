#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tableengine/storage/EngineFile.h"

class TDataDirectory;
class TDataEngine;

// The redo journal of a database folder. While a unit of work runs (one
// commit of a transaction, or one change outside a transaction), the table
// files' writes are collected here instead of reaching the files. Its commit
// writes them all into the journal with a commit mark and syncs it, then
// writes the table files and syncs them, then empties the journal (not
// synced: replaying a unit whose files are synced changes nothing). A writer
// that dies after the mark leaves a journal that the next process to take
// the journal lock finishes (replays); one without a whole mark is
// discarded, and the table files were never touched by it. So every table
// of the folder is before or after each unit, never between.
//
// Writes of each data file's header go last, in the journal as in the
// files: another process that notices the header's change counter moving
// then finds the whole unit in place.
//
// Journal format (little-endian): "QVT-JRN1", then the records, each a kind
// byte (1 write, 2 cut), the file-name length (1 byte) and the plain file
// name in the folder, the 64-bit offset (the new size of a cut), the 32-bit
// byte count and the bytes; then the mark: the 64-bit size of the records,
// the CRC-32 of everything before the mark, and "DONE".
class TDataJournal : public TFileWriteCollector {
public:
  explicit TDataJournal(TDataDirectory& directory);
  // Closes the journal file.
  ~TDataJournal() override;
  TDataJournal(const TDataJournal&) = delete;
  TDataJournal& operator=(const TDataJournal&) = delete;

  // The journal's path.
  std::string FileName() const;
  // Table files of the folder go through the journal: a folder on disk that
  // may be written.
  bool Enabled() const { return fEnabled; }

  // Starts a unit, or joins the one running (the outermost one commits).
  // Nothing when not enabled.
  void Begin();
  // Ends the unit; the outermost one writes what was collected through the
  // journal, synced to disk when sync is set. Raises when that fails; then
  // Marked() tells whether the unit stands (its mark was written: a
  // recovery finishes it) or never reached a table file.
  void Commit(bool sync);
  // Ends the unit; the outermost one drops what was collected.
  void Abandon();
  bool Marked() const { return fMarked; }

  // Finishes a journal that a writer left behind (or discards it without a
  // whole mark) under the journal lock, which waits for a live writer to
  // end its commit first. Nothing when the journal is missing; an empty one
  // is settled when outsideJournal (SettleClear).
  void RecoverIfPending(bool outsideJournal = false);
  // Syncs the emptied journal of the folder, if it has one, before table
  // files are written outside the journal (exclusive use, files made,
  // renamed, deleted or replaced): a journal that a power cut brought back
  // must never be replayed over such writes.
  static void SettleClear(const std::string& folder, TDataEngine* engine);

  bool Collecting() const override { return fEnabled && fDepth > 0; }
  void Collect(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count) override;

private:
  struct TWrite {
    TEngineFile* File;      // the table's own file object, open for the unit
    std::string Name;       // its plain name in the folder
    std::int64_t Offset;    // the new size of a cut
    std::string Data;       // empty for a cut
    bool Cut;
    bool Last;              // a data file's header
  };

  // The journal file, opened (and made when missing) for the directory's life.
  void OpenFile();
  // Replays or discards what the journal holds; under the journal lock.
  void RecoverLocked();
  // The units' writes as journal records with the mark.
  std::string Serialise(const std::vector<TWrite>& writes) const;
  void WriteJournal(const std::string& image, bool sync);
  static void Apply(const std::vector<TWrite>& writes, bool sync);
  // Apply, then the journal emptied; a table file that cannot be written
  // is finished from the journal (the unit stands past its mark).
  void ApplyAndClear(const std::vector<TWrite>& writes, bool sync);
  // Marks the cached units and headers the writes came from dirty again,
  // after a unit that never reached its mark.
  static void Redirty(const std::vector<TWrite>& writes);
  // Empties the journal file.
  void Clear(bool sync);

  TDataDirectory& fDirectory;
  bool fEnabled;
  TEngineFile fFile;
  int fDepth = 0;
  std::vector<TWrite> fWrites;
  bool fMarked = false;
};

// A unit of the directory's journal: committed by Commit, dropped when it
// goes without.
class TJournalUnit {
public:
  explicit TJournalUnit(TDataJournal& journal) : fJournal(journal) { fJournal.Begin(); }
  ~TJournalUnit() {
    if (!fDone) fJournal.Abandon();
  }
  TJournalUnit(const TJournalUnit&) = delete;
  TJournalUnit& operator=(const TJournalUnit&) = delete;
  void Commit(bool sync) {
    fDone = true;
    fJournal.Commit(sync);
  }

private:
  TDataJournal& fJournal;
  bool fDone = false;
};
