#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/EngineFile.h"
#include "tableengine/storage/SlotIndex.h"

class TDataDirectory;
class TDataEngine;

// The redo journal of a database folder. While a unit of work runs (one
// commit of a transaction, one change outside a transaction, or an
// exclusive user's changes since its last flush), the table
// files' writes are collected here instead of reaching the files. Its commit
// writes them all into the journal with a commit mark and syncs it, then
// writes the table files and syncs them, then clears the journal in place
// (not synced: replaying a unit whose files are synced changes nothing). A
// cleared journal holds nothing pending; the next unit is written over it,
// and the file is cut to that unit's end before its sync, as the reader
// takes the mark at the file's end (a unit a little shorter is padded to
// the file's end instead, or a few bytes past it, with records that repeat
// bytes of its last write). Closing the folder empties a cleared journal,
// so that a folder at rest has an empty one. A writer that dies
// after the mark leaves a journal that the next process to take
// the journal lock finishes (replays); one without a whole mark is
// discarded, and the table files were never touched by it. So every table
// of the folder is before or after each unit, never between.
//
// Writes of each data file's header go last, in the journal as in the
// files: another process that notices the header's change counter moving
// then finds the whole unit in place.
//
// A transaction's changed units that its caches cannot hold wait in a spill
// file of the journal instead of memory: the journal's name, ".spill" and a
// random part, made new and deleted when the journal closes (one a crashed
// process left is deleted when the folder is opened next); emptied, it
// keeps its room for the next transaction unless it grew large. The commit
// copies them into the journal before the cache's newer units; a rollback
// forgets them. A unit's collected writes beyond a few MiB are parked there
// too, so a commit needs no more memory than its caches.
//
// A unit may also move files of the folder to new names (a table built
// under a work name that the unit's changes refer to): the moves are in the
// journal with the writes, made after the table files are written, and
// finished by a recovery like them.
//
// A write that no other write of its unit overlaps, into a file the unit
// does not cut, goes into the journal as the runs of its bytes that differ
// from the file's: replayed over the file before the unit, after it or
// between, they leave the same bytes.
//
// Journal format (little-endian): "QVT-JRN1", then the records, each a kind
// byte (1 write, 2 cut, 3 move), the file-name length (1 byte) and the plain
// file name in the folder, the 64-bit offset (the new size of a cut; 0 for
// a move), the 32-bit byte count and the bytes (a move's new plain name);
// then the mark: the 64-bit size of the records, the CRC-32 of everything
// before the mark, and "DONE". A cleared journal has "QVT-JRN0" for its
// head and "NONE" for the mark's last 4 bytes; a reader that knows only the
// unit's head and mark finds no whole unit in it and discards it.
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
  // Renames the file source (a path in the folder) to target (a name in the
  // folder that no file has) in the next unit that commits, after its table
  // files are written and synced; the folder is synced after the moves. The
  // source must be synced already. A commit refuses a target that exists.
  void MoveAtCommit(const std::string& source, const std::string& target);
  // Forgets the moves no unit has committed.
  void DropMoves() { fMoves.clear(); }

  // Finishes a journal that a writer left behind (or discards it without a
  // whole mark) under the journal lock, which waits for a live writer to
  // end its commit first. Nothing when the journal is missing; an empty or
  // cleared one is settled when outsideJournal (SettleClear). True when there was a
  // journal to finish or discard.
  bool RecoverIfPending(bool outsideJournal = false);
  // Syncs the emptied or cleared journal of the folder, if it has one, before table
  // files are written outside the journal (work tables, an exclusive user's
  // full caches, files made, renamed, deleted or replaced): a journal that a
  // power cut brought back must never be replayed over such writes.
  static void SettleClear(const std::string& folder, TDataEngine* engine);

  // Deletes the spill files of the folder that no process holds open.
  // folderNames, when given, are the folder's files as listed (with
  // extensions) since the last spill file was left.
  static void RemoveLeftovers(const std::string& folder, TDataEngine* engine,
                              const std::vector<std::string>* folderNames = nullptr);
  // Bytes the spill file holds now (for diagnosis and tests).
  std::int64_t SpilledBytes() const { return fSpillEnd; }

  bool Collecting() const override { return fEnabled && fDepth > 0; }
  void Collect(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count) override;
  // Takes the block over while the unit keeps its bytes in memory; parked
  // in the spill file, they are copied there and the block stays.
  void CollectBlock(TEngineFile& file, std::int64_t offset, std::unique_ptr<std::uint8_t[]>& block,
                    std::int64_t count) override;
  std::int64_t SpillLimit() const override;
  void Spill(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count,
             std::int64_t unitSize) override;
  bool ReadSpilled(TEngineFile& file, std::int64_t offset, void* target, std::int64_t count) override;
  bool HasSpilled(const TEngineFile& file) const override;
  void TakeSpilled(TEngineFile& file) override;
  void DropSpilled(const TEngineFile& file) override;

private:
  // A run of units kept in the spill file: consecutive in the table file
  // and in the spill file.
  struct TSpilled {
    std::int64_t At;
    std::int64_t Size;
    std::int64_t Unit;
  };
  using TSpilledUnits = std::map<std::int64_t, TSpilled>;  // by file offset
  // The spilled units of one file. Units of a page or more (index pages,
  // BLOB blocks: visited at random, and few for their bytes) are also found
  // by their number, without a walk down the runs.
  struct TFileSpill {
    TSpilledUnits Runs;
    std::vector<std::int64_t> Places;  // spill-file offset by offset / PlacedUnit; -1: none
    std::int64_t PlacedUnit = 0;       // 0: not yet known, -1: Places unused
    std::int64_t PlacedPhase = 0;      // offset % PlacedUnit of every unit placed
    std::size_t PlacedCount = 0;       // units in Places
    // One past the farthest unit spilled: a lookup past it (a sweep reading
    // ahead of the units it changed) needs no walk.
    std::int64_t Reach = 0;
  };
  struct TWrite {
    TEngineFile* File;      // the table's own file object, open for the unit
    std::uint32_t Name;     // its plain name in the folder: the number of its TFileName
    std::int64_t Offset;    // the new size of a cut
    std::int64_t Count = 0;  // the bytes of a write that a later one of them replaces (0: none)
    std::string Data;       // empty for a cut and a spilled unit
    // The bytes of a write as the block it came in, taken over (Count of
    // them; Data is empty then).
    std::unique_ptr<std::uint8_t[]> Block;
    bool Cut;
    bool Last;              // a data file's header
    std::int64_t SpillAt = -1;  // where the spill file holds the bytes parked (-1: Data holds them)
    std::int64_t SpillSize = 0;
    // A file's spilled units taken by the unit as a whole (Offset, Data and
    // SpillAt unused): each run is a record of its own.
    TSpilledUnits Taken;
    std::int64_t Size() const { return SpillAt >= 0 ? SpillSize : Held(); }
    // The bytes kept in memory, and where they are.
    std::int64_t Held() const { return Block ? Count : static_cast<std::int64_t>(Data.size()); }
    const char* Bytes() const { return Block ? reinterpret_cast<const char*>(Block.get()) : Data.data(); }
  };
  // The plain name of a file object's path, kept from one unit to the next.
  struct TFileName {
    const TEngineFile* File;
    std::string Path;
    std::string Name;
  };
  // A move of a unit: plain names in the folder.
  struct TMove {
    std::string Source;
    std::string Target;
  };
  // Where the spill file holds the unit of unitSize at offset, or -1.
  static std::int64_t SpilledAt(const TSpilledUnits& units, std::int64_t offset, std::int64_t unitSize);
  static std::int64_t SpilledAt(const TFileSpill& spill, std::int64_t offset, std::int64_t unitSize);
  // Records a run of the file's units kept in the spill file.
  static void AddRun(TFileSpill& spill, std::int64_t offset, const TSpilled& run);

  // The number of the file's plain name in fNames.
  std::uint32_t NameOf(const TEngineFile& file);
  const std::string& NameText(const TWrite& write) const { return fNames[write.Name].Name; }
  static std::uint64_t WriteHash(const TEngineFile* file, std::int64_t offset, std::int64_t count);
  // The journal file, opened (and made when missing) for the directory's life.
  void OpenFile();
  // The spill file, made on first use.
  void OpenSpill();
  // Collects a write of data, or of block when given (which it may take over).
  void Collect(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count,
               std::unique_ptr<std::uint8_t[]>* block);
  // Keeps a collected write's bytes: in memory while the unit holds less
  // than its bound there (the block, when given, taken over), else parked in
  // the spill file.
  void Hold(TWrite& write, const void* data, std::int64_t count, std::unique_ptr<std::uint8_t[]>* block);
  // The bytes a unit may keep in memory: a few MiB, and no more than a
  // transaction's caches have left of its memory limit, so that its commit
  // stays within the limit.
  std::int64_t HeldLimit() const;
  // The block that gathers a commit's journal records and its writes into
  // the table files, and carries spilled bytes on their way; made on first use.
  char* Block();
  // Room for a table file's bytes that collected ones are compared with,
  // and for a piece of the spill file's on their way; made on first use.
  char* DiffBlock();
  // Replays or discards what the journal holds; under the journal lock.
  void RecoverLocked();
  // Writes the unit's writes into the journal as records with the mark, a
  // piece at a time.
  void WriteJournal(const std::vector<TWrite>& writes, const std::vector<TMove>& moves, bool sync);
  // Makes the moves whose source is still there, never over an existing
  // file, and syncs the folder.
  void MoveFiles(const std::vector<TMove>& moves);
  void Apply(const std::vector<TWrite>& writes, bool sync);
  // Reads count bytes of the spill file at offset.
  void ReadSpill(std::int64_t at, void* target, std::int64_t count);
  // Gives the spilled units among the writes back to their files' spill
  // lists (the unit did not take them after all).
  void RestoreSpilled(const std::vector<TWrite>& writes);
  // Empties the spill file once nothing is kept in it.
  void ReleaseSpill();
  // Apply, then the journal emptied; a table file that cannot be written
  // is finished from the journal (the unit stands past its mark).
  void ApplyAndClear(const std::vector<TWrite>& writes, const std::vector<TMove>& moves, bool sync);
  // Marks the cached units and headers the writes came from dirty again (the
  // spilled ones spilled again), after a unit that never reached its mark.
  void Redirty(const std::vector<TWrite>& writes);
  // Keeps the emptied blocks of a finished unit's held bytes, up to a bound.
  void KeepSpare(std::vector<TWrite>& writes);
  // Empties the journal file.
  void Clear(bool sync);
  // Marks the journal of the unit just applied as holding nothing pending,
  // in place: its head and its mark's tail are written over.
  void MarkCleared();
  // Whether the journal file's head is that of a cleared one.
  bool HeldCleared();
  // Empties a cleared journal under the journal lock, so that a folder at
  // rest has an empty one.
  void CutCleared();

  TDataDirectory& fDirectory;
  TDataEngine* fEngine;  // the directory's, asked for its spill limit at every cache lookup
  bool fEnabled;
  TEngineFile fFile;
  int fDepth = 0;
  std::vector<TWrite> fWrites;
  std::vector<TMove> fMoves;
  std::int64_t fHeldBytes = 0;  // the bytes of fWrites kept in memory
  // Emptied blocks of a finished unit for the next one's bytes: long ones
  // and short ones apart.
  std::vector<std::string> fSpare;
  std::vector<std::string> fSpareShort;
  std::int64_t fSpareBytes = 0;
  std::int64_t fSpareShortBytes = 0;  // of them in fSpareShort
  // Where each (file, offset, Count) of fWrites is, so that a later write of
  // the same bytes replaces the earlier one.
  TSlotIndex fWriteIndex;
  std::vector<TFileName> fNames;  // the names of fWrites (and of files before them)
  std::size_t fLastName = 0;      // the one found last
  bool fMarked = false;
  // The journal file's length as the journal lock's holder found or left it.
  std::int64_t fLength = 0;
  TEngineFile fSpill;
  std::int64_t fSpillEnd = 0;
  std::map<const TEngineFile*, TFileSpill> fSpilled;
  std::unique_ptr<char[]> fBlock;  // see Block()
  std::unique_ptr<char[]> fDiffBlock;  // see DiffBlock()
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
