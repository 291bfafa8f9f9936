#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tableengine/storage/Buffer.h"
#include "tableengine/storage/BufferTable.h"
#include "tableengine/storage/EngineFile.h"
#include "tableengine/storage/SweepWindow.h"
#include "tableengine/storage/TableFileOwner.h"

class TCursorServices;

// Counters of a buffered file's cache, reset after each open; for diagnosis.
struct TBufferStatistics {
  std::uint32_t Hits = 0;
  std::uint32_t Misses = 0;
  std::uint32_t PhysicalReads = 0;
  std::uint32_t PhysicalWrites = 0;
  std::uint64_t BytesRead = 0;
  std::uint64_t ReuseSteps = 0;  // buffers the searches for one to reuse looked at
  // Of BytesRead, the bytes a read brought ahead of the unit asked that no
  // copy has taken yet: BytesRead less these are the bytes of units asked.
  std::uint64_t BytesAhead = 0;
};

// An engine file read and written in fixed-size units (buffers) through a
// cache: lookup by number through a hash table, least-recently-used reuse
// (in a transaction that spills, keeping the buffers used again longer; for
// a file that asks for it, a unit read alone in an ascending run of accesses
// longer than the cache enters at the cold end, so that a long sweep reuses
// one buffer instead of emptying the cache of what it held), read-ahead that
// fills several buffers with one read, and write-back of runs of consecutive
// dirty buffers with one write each. The file formats derive
// from it and supply the header and the geometry.
class TBufferedFile : public TEngineFile {
public:
  // A file of the table; without a table a plain owner is used.
  explicit TBufferedFile(TTableFileOwner* table);
  ~TBufferedFile() override;

  // Opens the file unless it is open already.
  void Open() override;
  // Frees every buffer without writing, then closes.
  void Close() override;
  // Writes as the engine file does; the units CopyUnit read ahead are
  // forgotten first, and a write outside a journal unit is told the table
  // first (TTableFileOwner::NoteDirectWrite).
  void Write(const void* source, std::int64_t count) override;

  // A new buffer object of the file's kind.
  virtual std::unique_ptr<TBuffer> NewBuffer() = 0;
  // Raises the file's corrupt-buffers error.
  [[noreturn]] virtual void RaiseCorrupt() = 0;
  // Raises when the file may not grow by one more unit.
  virtual void CheckSizeLimit() = 0;
  // Counts one more unit in the header and marks the header dirty.
  virtual void AddBuffer() = 0;
  // The most buffers the cache keeps outside a transaction.
  virtual std::int32_t MaxBufferCount() const = 0;
  // The base value handed to the cursor's read-ahead rule.
  virtual std::int32_t ReadAheadDefault() const = 0;
  // In a spilling transaction a new unit enters the cache on probation and
  // is kept longer only when used again (the pages of an index).
  virtual bool ProbationOnSpill() const { return false; }
  // Outside a transaction, with no changed unit cached, a unit read alone in
  // an ascending run of accesses longer than the cache enters at the cold
  // end (the records of a data file, read once each by a sweep).
  virtual bool ColdOnLongSweep() const { return false; }
  // Bytes of one unit on disk and in memory.
  virtual std::int32_t PhysicalBufferSize() const = 0;
  virtual std::int32_t UsableBufferSize() const = 0;
  // File offset of unit 1.
  virtual std::int64_t FirstBufferOffset() const = 0;
  // Number of units in the file.
  virtual std::int32_t LastBufferNumber() const = 0;
  // The header's change counter.
  virtual std::uint32_t ChangeCounter() const = 0;
  // Growth of the cache when nothing can be evicted (inside a transaction).
  virtual int CapacityStep() const = 0;
  // The part of a transaction's memory limit that this file's cache may
  // hold before its changed units go to the spill file (here all of it).
  virtual std::int64_t SpillShare(std::int64_t limit) const;
  // How many units one read may fill; 1 here.
  virtual std::int32_t ReadAheadCount(TCursorServices* cursor, int direction);
  // Resets the statistics and sets the capacity and the read-ahead default.
  virtual void AfterOpen();
  // The file's header.
  virtual void ReadHeader() = 0;
  // Writes the header when forced or dirty; answers whether it wrote.
  virtual bool WriteHeader(bool force) = 0;
  virtual void MarkHeaderDirty() = 0;
  // Cuts the file after the header (here: at the first unit).
  virtual void ResetHeader();
  // Raises at the first fault of the header.
  virtual void VerifyHeader() = 0;
  // Checks (and unless verifyOnly mends) the header, logging each finding
  // through the cursor; true when nothing was wrong.
  virtual bool RepairHeader(TCursorServices* cursor, bool verifyOnly) = 0;
  // Re-reads the header; true when its change counter moved.
  virtual bool HeaderChanged() = 0;

  // Finds, reads or appends buffer number (LastBufferNumber() + 1 appends a
  // zeroed one without reading) and returns it pinned. False, with no buffer,
  // when a cache miss found the table changed by another process: the caller
  // restarts. Raises the corrupt error for number 0 or a lookup gone wrong.
  bool GetBuffer(TCursorServices* cursor, int kind, std::int32_t number, bool readAhead, int direction,
                 TBuffer*& buffer) {
    if ((buffer = CleanHit(number))) return true;
    return FetchBuffer(cursor, kind, number, readAhead, direction, buffer, true);
  }
  // GetBuffer without read-ahead, but an appended buffer comes sized and
  // not zeroed. REQUIRES: the caller writes every byte of the buffer's image
  // before anything reads it or anything can fail.
  bool GetBufferToOverwrite(TCursorServices* cursor, int kind, std::int32_t number, TBuffer*& buffer) {
    if ((buffer = CleanHit(number))) return true;
    return FetchBuffer(cursor, kind, number, false, 0, buffer, false);
  }
  // The buffer GetBuffer would find in the cache without a fetch, pinned
  // and counted as a hit; none, with the access counted but nothing else
  // changed, where GetBuffer would fetch (its read-ahead would matter then).
  TBuffer* GetCachedBuffer(std::int32_t number) { return CleanHit(number); }
  // Unpins a buffer.
  void ReleaseBuffer(TBuffer* buffer) {
    if (buffer) buffer->Unpin();
  }
  // Copies the usable bytes of unit number (at most length) into target,
  // finding or reading it as GetBuffer does, for a reader that keeps no
  // hold on the unit; false as GetBuffer's false. A unit read alone while
  // the accesses run past the cache (where GetBuffer would put it at the
  // cold end, for the next unit read to take its place) is read into a
  // buffer outside the cache instead; while such units lie close together,
  // one read brings the units after it as well (TSweepWindow), for the
  // copies that follow until the file is written or its cache cleared.
  bool CopyUnit(TCursorServices* cursor, int kind, std::int32_t number, std::uint8_t* target, std::size_t length);
  // Writes the dirty, unpinned buffers in runs of consecutive numbers (after
  // the units spilled in a transaction); a full flush (partial false) raises
  // the corrupt error on a dirty pinned buffer. True when anything was written.
  bool FlushBuffers(bool partial);
  // Frees every cached buffer without writing, and the spilled units with them.
  void ClearBuffers();
  // Evicts clean buffers down to MaxBufferCount() and gives the cache's
  // growth back to the collector.
  void TrimBuffers();
  // After a commit: evicts clean buffers down to the memory of
  // MaxBufferCount() buffers of a unit's usable size and of the growth kept
  // for the next transaction, which stays counted in the collector's growth
  // (against the limit of the transactions that follow) until TrimBuffers,
  // Close or the file's end. Kept: what the transactions grew the cache by,
  // up to the file's share of the collector's limit and a quarter of that
  // limit; nothing without a collector that spills.
  void TrimKeepingGrowth();
  // FirstBufferOffset() + LastBufferNumber() units.
  std::int64_t GetFileSize() const;

  // A cut of the file waits for the commit of the transaction, which then
  // cuts it after its units.
  bool CutPending() const { return fCutPending; }
  void SetCutPending(bool pending) { fCutPending = pending; }

  TTableFileOwner* Table() const { return fTable; }
  const TBufferStatistics& Statistics() const { return fStatistics; }
  // A buffer of that number became dirty (the spill walks only after one
  // did); the number is kept for the flush, which then visits the buffers
  // noted instead of the whole cache.
  void NoteDirty(std::int32_t number) {
    ++fDirtyMarks;
    if (fNotedOverflow) return;
    if (fNotedDirty.size() >= kMostNoted) {
      fNotedOverflow = true;
      std::vector<std::int32_t>().swap(fNotedDirty);
      return;
    }
    fNotedDirty.push_back(number);
  }
  // The image of a cached buffer took that many more bytes of room.
  void NoteBufferRoom(std::int64_t bytes) {
    fCachedBytes += bytes;
    fQuietMarks = 1;
  }
  // Memory the cached buffers take: each image's room and kBufferOverhead.
  std::int64_t CachedBytes() const { return fCachedBytes; }
  // Memory of a cached buffer besides its image: the object, its place in
  // the map and the list, the allocator's headers.
  static constexpr std::int64_t kBufferOverhead = 160;
  std::int32_t BufferCount() const { return static_cast<std::int32_t>(fBuffers.Size()); }
  std::int32_t Capacity() const { return fCapacity; }
  std::int32_t ReadAheadBase() const { return fReadAheadDefault; }
  // The cached buffer of that number, or none; no statistics, no reordering.
  TBuffer* CachedBuffer(std::int32_t number) const { return fBuffers.Find(number); }
  // A buffer object of the file's kind outside the cache (for a copy of a
  // cached one): one given back before, else a new one.
  std::unique_ptr<TBuffer> TakeSpareBuffer();
  // Keeps a buffer object from TakeSpareBuffer for the next (a few dozen at
  // most), so that copies made per change allocate nothing.
  void GiveSpareBuffer(std::unique_ptr<TBuffer> buffer);

private:
  // The cached buffer of number, pinned and counted as a hit, when nothing
  // is to be spilled first (no cached unit is changed, or FetchBuffer's
  // spill of a cache past its bound would not start: HitsSpillNothing) and
  // the unit lies within the file; else none, with nothing changed but the
  // ascending run, which FetchBuffer's count of the same access leaves as
  // it is.
  TBuffer* CleanHit(std::int32_t number) {
    if ((fDirtyMarks != 0 && !HitsSpillNothing()) || number <= 0 || number > LastBufferNumber()) return nullptr;
    if (fColdOnLongSweep) NoteAccess(number);
    TBuffer* found = Lookup(number);
    if (!found || found->fNumber != number) return nullptr;
    ++fStatistics.Hits;
    found->Pin();
    return found;
  }
  // True when a hit would not start FetchBuffer's spill: the spill settings
  // are those learnt at the last fetch, and fewer dirty marks came since
  // than would start it with the cache's buffers and bytes as they were
  // (Install, Remove and a grown image forget what was learnt).
  bool HitsSpillNothing() const {
    return fDirtyMarks < fQuietMarks && SpillInputs::Generation() == fQuietGeneration;
  }
  // Learns, after a fetch, the dirty marks below which hits spill nothing.
  void LearnQuietHits();
  // GetBuffer's every case; an appended buffer is zeroed when zero is set.
  bool FetchBuffer(TCursorServices* cursor, int kind, std::int32_t number, bool readAhead, int direction,
                   TBuffer*& buffer, bool zero);
  TBuffer* Lookup(std::int32_t number) {
    if (fHead && fHead->fNumber == number && fHead->fProtected) return fHead;
    TBuffer* b = fBuffers.Find(number);
    if (b && !NearHead(b)) MoveToHead(b);
    return b;
  }
  void ReadBuffers(std::int32_t number, std::int32_t count, int direction, int kind);
  // The read scratch, of at least size bytes (not zeroed).
  std::uint8_t* ReadBlock(std::size_t size);
  // Whether a read may come back short: the file may end before units this
  // process appended and has not written yet.
  bool AllowsShortRead() const;
  // Changed buffers stay cached rather than written to make room: in a
  // transaction, and for a table whose writes go through the journal
  // outside the journal's units.
  bool DirtyWaits() const;
  // The collector that takes a transaction's changed units when the caches
  // have grown by its limit; none outside a transaction or while the table
  // holds its spills. Learnt anew only after a spill input moved the
  // generation (SpillInputs.h) or the unit size changed (the header's, read
  // and mended in many places, so compared rather than noted); the holds,
  // taken and ended around every change of a record, are read each time.
  TFileWriteCollector* SpillCollector() const {
    if (SpillInputs::Generation() != fSpillGeneration || PhysicalBufferSize() != fSpillUnit) LearnSpillState();
    return fTable->SpillHeld() ? nullptr : fSpill;
  }
  // Works out the spill state (the collector but for the holds, and this
  // file's share of the collector's limit) from the transaction, the limit
  // and the unit size.
  void LearnSpillState() const;
  // Makes room for growth more buffers by spilling instead, when the
  // transaction's caches have grown by the collector's limit; true when a
  // buffer became reusable.
  bool SpillInsteadOfGrowing(std::int32_t growth);
  // The transaction's caches have grown so far that growth more buffers
  // would pass the collector's limit.
  bool SpillGrowthSpent(std::int32_t growth) const;
  // The least recently used buffer that is not in use, for reuse; when it
  // is changed, it and the other changed ones among the coldest eighth of
  // the cached buffers go to the collector first (they stay cached, clean).
  // None outside a transaction's spilling or when every buffer is in use.
  TBuffer* SpillColdEnd(std::int32_t cached);
  // The buffers one file's cache may hold in a transaction before it spills:
  // as many as its share of the limit holds at the cache's bytes a buffer
  // (images differ: a compressed index leaf unpacks to more than a page);
  // no bound outside a transaction.
  std::int32_t SpillBound() const;
  // SpillBound() for the state learnt, held or not.
  std::int32_t LearntSpillBound() const;
  // Memory a cached buffer takes on average (for an empty cache, one with
  // an image of a unit's usable size).
  std::int64_t BufferMemory() const;
  // Gives up clean buffers not in use while the cache holds bound or more,
  // so that one more stays within it: images grown in place may have put a
  // transaction's cache above its spill bound. A cache keeps the memory it
  // may hold outside a transaction, though: MaxBufferCount() buffers of a
  // unit's usable size.
  void DropToBound(std::int32_t bound);
  // Hands the dirty, unpinned buffers but the keep most recently used to
  // the collector, which keeps them instead of the cache (they are clean
  // then); true when any went.
  bool SpillBuffers(std::int32_t keep = 0);
  // Hands the images of the dirty buffers to Write, one run of consecutive
  // unit numbers at a time, in number order (the first Size bytes of Block,
  // which Write may take over: the next run then gets a block of its own);
  // a run that Write refuses (by throwing) and every run after it stay dirty.
  using TRunWriter =
      std::function<void(std::int32_t FirstNumber, std::unique_ptr<std::uint8_t[]>& Block, std::int64_t Size)>;
  void WriteDirtyRuns(std::vector<TBuffer*>& Dirty, const TRunWriter& Write);
  // Puts the buffers in ascending order of their numbers.
  static void SortByNumber(std::vector<TBuffer*>& buffers);
  // Loads buffer number from the units the collector keeps; false when it
  // keeps none of that number.
  bool LoadSpilled(std::int32_t number, int kind);
  std::int64_t OffsetOf(std::int32_t number) const {
    return FirstBufferOffset() + static_cast<std::int64_t>(number - 1) * PhysicalBufferSize();
  }
  // A buffer object for number, not yet in the cache: new, or the least
  // recently used clean one taken out of the cache; cleared, or readied for
  // LoadFromDisk when load is set.
  std::unique_ptr<TBuffer> AcquireBuffer(int kind, std::int32_t number, bool load = false);
  // AcquireBuffer's buffer object once the victim (or none) is chosen: the
  // victim taken out of the cache, which then gives up clean buffers down to
  // the bound dropTo unless it is negative, or a new one.
  std::unique_ptr<TBuffer> TakeVictim(TBuffer* victim, std::int32_t dropTo, int kind, std::int32_t number,
                                      bool load);
  // The cached buffer to give up for one more of a cache of count buffers
  // with that spill bound, clean and unpinned (changed ones spilled or
  // written first), or none: the cache takes one more, its capacity grown
  // when it was reached.
  TBuffer* FindVictim(std::int32_t count, std::int32_t bound);
  // Caches unit number loaded from its disk image as ReadBuffers finds it
  // (cold: at the cold end), in the buffer given up for it when there is
  // one; a load that fails leaves neither that unit nor the one given up
  // cached.
  TBuffer* CacheImage(int kind, std::int32_t number, std::uint8_t* image, bool cold);
  // Caches the buffer at the head of the list (cold: at its cold end).
  TBuffer* Install(std::unique_ptr<TBuffer> buffer, bool cold = false);
  // Links a buffer not in the list where Install puts a new one.
  void Link(TBuffer* buffer, bool cold);
  // Takes a buffer out of the list and the table.
  std::unique_ptr<TBuffer> Remove(TBuffer* buffer);
  TBuffer* FindReusable();
  void ForgetKnownDirty() { fKnownHead = fKnownTail = nullptr; }
  bool EvictOne();
  // Gives that many bytes of the growth reported back to the collector.
  void GiveBackGrowth(std::int64_t bytes);
  // Puts a buffer at the head of the list, protected.
  void LinkAtHead(TBuffer* buffer);
  // Puts a buffer at the head of the probation part.
  void LinkOnProbation(TBuffer* buffer);
  // Puts a buffer at the cold end of the list, on probation.
  void LinkAtTail(TBuffer* buffer);
  // Counts an access to unit number into the ascending run of accesses.
  void NoteAccess(std::int32_t number) {
    if (number > fLastAccess) ++fAscendingRun;
    else if (number < fLastAccess) fAscendingRun = 1;
    fLastAccess = number;
  }
  // A unit read alone now enters at the cold end (of a file with ColdOnLongSweep).
  bool SweepsPastTheCache() const;
  void Unlink(TBuffer* buffer);
  void MoveToHead(TBuffer* buffer);
  // A protected buffer among the most recently used eighth of the cache,
  // which a hit leaves in its place: the order within that eighth decides
  // no reuse before the buffers behind it are gone, and the hits on the
  // pages every change visits (the inner pages of an index, the page being
  // filled) then cost no relinking.
  bool NearHead(const TBuffer* buffer) const {
    return buffer->fProtected && fHeadStamp - buffer->fHeadStamp < fBuffers.Size() / 8;
  }
  bool InReadRange(std::int32_t number) const;
  // FlushBuffers' choice of the dirty buffers to write (dirty) and the count
  // of those it must leave (left): from the numbers noted, or by a walk of
  // the whole cache once more were noted than kept. The two agree (checked
  // in builds with assertions).
  void GatherDirty(bool partial, std::vector<TBuffer*>& dirty, std::int64_t& left);
  void GatherDirtyByWalk(bool partial, std::vector<TBuffer*>& dirty, std::int64_t& left);
  // CopyUnit's read of the window from unit number, whose image it copies
  // to image; false when no window was read or it did not bring the unit.
  bool ReadWindow(std::int32_t number, std::uint8_t* image);

  TTableFileOwner* fTable;
  std::unique_ptr<TTableFileOwner> fOwnTable;  // the plain owner when none is given
  TBufferTable fBuffers;
  std::vector<std::unique_ptr<TBuffer>> fSpareBuffers;  // given back by TakeSpareBuffer's users
  TBuffer* fHead = nullptr;  // most recently used
  TBuffer* fTail = nullptr;  // least recently used
  TBuffer* fProbation = nullptr;  // the most recently used buffer on probation
  // After a fruitless search for reuse while changes wait: the run of the
  // list from fKnownHead to fKnownTail (towards the cold end) then held only
  // changed buffers not in use, which later searches pass in one step. A
  // write of changed buffers, an insertion into the list's middle or the
  // unlinking of either end forgets it.
  TBuffer* fKnownHead = nullptr;
  TBuffer* fKnownTail = nullptr;
  // Counts the buffers put at the head: a buffer stamped less than a few
  // moves ago lies at most that many places from the head (NearHead).
  std::uint32_t fHeadStamp = 0;
  std::int64_t fProtectedCount = 0;
  std::int32_t fCapacity = 1;
  std::int64_t fGrownBytes = 0;  // the growth beyond the capacity reported to the collector
  // Buffers made dirty since the last walk that counted the dirty ones (at
  // least): never 0 while a cached buffer is dirty.
  std::int64_t fDirtyMarks = 0;
  // The numbers of the buffers made dirty since the last flush and of those
  // it left dirty (a number may repeat, or name a buffer clean or gone by
  // now): every dirty cached buffer's number is among them, unless more
  // than kMostNoted came (fNotedOverflow), when the flush walks the cache.
  static constexpr std::size_t kMostNoted = 1 << 16;
  std::vector<std::int32_t> fNotedDirty;
  bool fNotedOverflow = false;
  std::int64_t fCachedBytes = 0;  // CachedBytes()
  // HitsSpillNothing(): the dirty marks from which a hit must go through
  // FetchBuffer (1: from the first), at spill generation fQuietGeneration.
  std::int64_t fQuietMarks = 1;
  std::uint64_t fQuietGeneration = 0;
  // This file's share of the limit fBoundLimit (SpillShare), and the
  // SpillBound() it gives for the cache's bytes and buffers fBoundBytes and
  // fBoundCount.
  mutable std::int64_t fBoundLimit = -1;
  mutable std::int64_t fBoundShare = 0;
  mutable std::int64_t fBoundBytes = -1;
  mutable std::size_t fBoundCount = 0;
  mutable std::int32_t fBound = 1;
  // The spill state (SpillCollector()) as learnt at the spill generation
  // fSpillGeneration (0: never) for units of fSpillUnit bytes.
  mutable std::uint64_t fSpillGeneration = 0;
  mutable std::int32_t fSpillUnit = 0;
  mutable TFileWriteCollector* fSpill = nullptr;
  std::vector<std::uint8_t> fSpillImage;  // scratch of LoadSpilled: one unit
  std::unique_ptr<std::uint8_t[]> fReadBlock;  // scratch of one multi-buffer read
  std::unique_ptr<TBuffer> fSweptBuffer;       // CopyUnit's unit outside the cache
  TSweepWindow fSweepWindow;                   // CopyUnit's units read ahead outside the cache
  std::size_t fReadBlockSize = 0;
  std::int64_t fReadSize = 0;
  std::int64_t fReadOffset = 0;
  std::int32_t fReadFirst = 0;  // units of the read in progress
  std::int32_t fReadCount = 0;
  TBufferStatistics fStatistics;
  std::int32_t fReadAheadDefault = 1;
  bool fCutPending = false;
  bool fColdOnLongSweep = false;  // ColdOnLongSweep() as the open found it
  std::int32_t fLastAccess = 0;  // unit of the last GetBuffer
  std::int64_t fAscendingRun = 0;  // accesses of units each above the one before, up to fLastAccess
};
