#include "tableengine/storage/BufferedFile.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "tableengine/storage/CursorServices.h"

TBufferedFile::TBufferedFile(TTableFileOwner* table) : fTable(table) {
  if (table) SetEngine(table->Engine());
  if (!fTable) {
    fOwnTable = std::make_unique<TTableFileOwner>();
    fTable = fOwnTable.get();
  }
}

TBufferedFile::~TBufferedFile() {
  ClearBuffers();
  GiveBackGrowth(fGrownBytes);
}

void TBufferedFile::Open() {
  if (IsOpen()) return;
  TEngineFile::Open();
}

void TBufferedFile::Close() {
  ClearBuffers();
  GiveBackGrowth(fGrownBytes);
  fSpareBuffers.clear();
  TEngineFile::Close();
}

void TBufferedFile::Write(const void* source, std::int64_t count) {
  fSweepWindow.Drop();
  if (!Collector() || !Collector()->Collecting()) fTable->NoteDirectWrite();
  TEngineFile::Write(source, count);
}

std::int32_t TBufferedFile::ReadAheadCount(TCursorServices* cursor, int direction) {
  (void)cursor;
  (void)direction;
  return 1;
}

void TBufferedFile::AfterOpen() {
  fStatistics = TBufferStatistics();
  fCapacity = std::max<std::int32_t>(1, MaxBufferCount());
  fReadAheadDefault = ReadAheadDefault();
  fColdOnLongSweep = ColdOnLongSweep();
  fLastAccess = 0;
  fAscendingRun = 0;
}

void TBufferedFile::ResetHeader() {
  if (fTable->InTransaction()) {
    fCutPending = true;
    return;
  }
  {
    TEngineFileLock guard(*this);
    Seek(FirstBufferOffset());
    Write(nullptr, 0);
  }
  if (fTable->ForceBufferFlush()) Flush();
  fTable->SetFilesWritten(true);
}

std::int64_t TBufferedFile::GetFileSize() const {
  return FirstBufferOffset() + static_cast<std::int64_t>(LastBufferNumber()) * PhysicalBufferSize();
}

// --- the most-recently-used list ---
//
// The list is segmented: the protected buffers lie towards the head, the
// probation ones behind them. A buffer used moves to the head of the list;
// the protected part keeps at most three quarters of the capacity, its
// least recently used buffer going back to the probation part. In a
// transaction that spills, a buffer comes into the cache at the head of the
// probation part, so buffers used once (a record appended, a page read for
// one key) leave before those used again and again; elsewhere it comes in
// at the head, and the list is a plain least-recently-used one.

void TBufferedFile::LinkAtHead(TBuffer* buffer) {
  buffer->fPrev = nullptr;
  buffer->fNext = fHead;
  if (fHead) fHead->fPrev = buffer;
  fHead = buffer;
  if (!fTail) fTail = buffer;
  buffer->fHeadStamp = ++fHeadStamp;
  buffer->fProtected = true;
  ++fProtectedCount;
  // The least recently used protected buffers go back to probation.
  const auto most = std::max<std::int64_t>(1, std::int64_t(fCapacity) * 3 / 4);
  while (fProtectedCount > most) {
    TBuffer* last = fProbation ? fProbation->fPrev : fTail;
    last->fProtected = false;
    --fProtectedCount;
    fProbation = last;
  }
}

void TBufferedFile::LinkOnProbation(TBuffer* buffer) {
  ForgetKnownDirty();
  buffer->fProtected = false;
  buffer->fNext = fProbation;
  buffer->fPrev = fProbation ? fProbation->fPrev : fTail;
  if (buffer->fPrev) buffer->fPrev->fNext = buffer;
  else fHead = buffer;
  if (fProbation) fProbation->fPrev = buffer;
  else fTail = buffer;
  fProbation = buffer;
}

void TBufferedFile::LinkAtTail(TBuffer* buffer) {
  buffer->fProtected = false;
  buffer->fNext = nullptr;
  buffer->fPrev = fTail;
  if (fTail) fTail->fNext = buffer;
  else fHead = buffer;
  fTail = buffer;
  if (!fProbation) fProbation = buffer;
}

bool TBufferedFile::SweepsPastTheCache() const {
  // Under least-recently-used reuse every unit of such a run would take the
  // place of an earlier one of the same run, and a second sweep would find
  // none of them; at the cold end the cache keeps the first part instead.
  return fAscendingRun > fCapacity && fDirtyMarks == 0 && !fTable->InTransaction();
}

void TBufferedFile::Unlink(TBuffer* buffer) {
  if (buffer == fKnownHead || buffer == fKnownTail) ForgetKnownDirty();
  if (buffer == fProbation) fProbation = buffer->fNext;
  if (buffer->fProtected) {
    buffer->fProtected = false;
    --fProtectedCount;
  }
  if (buffer->fPrev) buffer->fPrev->fNext = buffer->fNext;
  else fHead = buffer->fNext;
  if (buffer->fNext) buffer->fNext->fPrev = buffer->fPrev;
  else fTail = buffer->fPrev;
  buffer->fPrev = buffer->fNext = nullptr;
}

void TBufferedFile::MoveToHead(TBuffer* buffer) {
  if (fHead == buffer && buffer->fProtected) return;
  Unlink(buffer);
  LinkAtHead(buffer);
}

// --- taking buffer objects ---

TBuffer* TBufferedFile::FindReusable() {
  // Inside a transaction a dirty buffer stays dirty until commit; the ones
  // passed go to the head, so that the next searches do not walk them again.
  // The clean buffers keep their order among themselves.
  // A fruitless search leaves the changed buffers it moved next to the head
  // as a known run, joined to the run known before when nothing lies between
  // them, so that a cache growing in steps does not walk them at every step.
  const bool keepDirty = DirtyWaits();
  if (!keepDirty) ForgetKnownDirty();
  TBuffer* passedFirst = nullptr;
  for (TBuffer* b = fTail; b && b != passedFirst;) {
    if (b == fKnownTail) {
      b = fKnownHead->fPrev;
      continue;
    }
    ++fStatistics.ReuseSteps;
    TBuffer* previous = b->fPrev;
    if (!b->fDirty && b->fPinCount == 0) return b;
    if (keepDirty && b->fDirty && b->fPinCount == 0) {
      MoveToHead(b);
      if (!passedFirst) passedFirst = b;
    }
    b = previous;
  }
  if (passedFirst) {
    if (!fKnownHead || passedFirst->fNext != fKnownHead) fKnownTail = passedFirst;
    fKnownHead = fHead;
  }
  return nullptr;
}

bool TBufferedFile::DirtyWaits() const {
  if (fTable->InTransaction()) return true;
  // Inside a journal unit the writes are the unit's.
  const TFileWriteCollector* collector = Collector();
  return collector && !collector->Collecting() && fTable->WritesThroughJournal();
}

void TBufferedFile::LearnSpillState() const {
  // An input that changes while this runs moves the generation past the one
  // kept, so the state is learnt again at the next use.
  fSpillGeneration = SpillInputs::Generation();
  fSpillUnit = PhysicalBufferSize();
  fSpill = nullptr;
  TFileWriteCollector* collector = Collector();
  if (!collector || !fTable->InTransaction()) return;
  const std::int64_t limit = collector->SpillLimit();
  if (limit <= 0 || fSpillUnit <= 0) return;
  if (limit != fBoundLimit) {
    fBoundShare = SpillShare(limit);
    fBoundLimit = limit;
    fBoundBytes = -1;
  }
  fSpill = collector;
}

std::int64_t TBufferedFile::BufferMemory() const {
  const auto count = static_cast<std::int64_t>(fBuffers.Size());
  if (count == 0 || fCachedBytes <= 0) return kBufferOverhead + std::max<std::int32_t>(0, UsableBufferSize());
  return std::max<std::int64_t>(1, fCachedBytes / count);
}

std::int32_t TBufferedFile::SpillBound() const {
  if (!SpillCollector()) return std::numeric_limits<std::int32_t>::max();
  return LearntSpillBound();
}

std::int32_t TBufferedFile::LearntSpillBound() const {
  // Worked out again only after the cache's buffers or bytes changed: the
  // fetches between (hits) keep it.
  if (fCachedBytes != fBoundBytes || fBuffers.Size() != fBoundCount) {
    fBound = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(fBoundShare / BufferMemory(), 1, std::numeric_limits<std::int32_t>::max()));
    fBoundBytes = fCachedBytes;
    fBoundCount = fBuffers.Size();
  }
  return fBound;
}

void TBufferedFile::DropToBound(std::int32_t bound) {
  const std::int64_t kept =
      std::int64_t(MaxBufferCount()) * (kBufferOverhead + std::max<std::int32_t>(0, UsableBufferSize()));
  const std::int64_t least = std::max<std::int64_t>(bound, kept / BufferMemory());
  while (static_cast<std::int64_t>(fBuffers.Size()) >= least) {
    TBuffer* spare = FindReusable();
    if (!spare) return;
    Remove(spare);
  }
}

std::int64_t TBufferedFile::SpillShare(std::int64_t limit) const { return limit; }

bool TBufferedFile::SpillGrowthSpent(std::int32_t growth) const {
  const TFileWriteCollector* collector = SpillCollector();
  return collector && collector->CacheGrowth() + std::int64_t(growth) * BufferMemory() > fBoundLimit;
}

bool TBufferedFile::SpillInsteadOfGrowing(std::int32_t growth) {
  if (!SpillGrowthSpent(growth)) return false;
  return SpillBuffers() && FindReusable() != nullptr;
}

TBuffer* TBufferedFile::SpillColdEnd(std::int32_t cached) {
  if (!SpillCollector()) return nullptr;
  // A clean buffer not in use may be reused, one of the read in progress
  // too (as FindReusable does); a changed one of that read is not spilled.
  const auto usable = [this](const TBuffer* b) {
    return b->fPinCount == 0 && !(b->fDirty && InReadRange(b->fNumber));
  };
  TBuffer* coldest = fTail;
  while (coldest && !usable(coldest)) coldest = coldest->fPrev;
  if (!coldest || !coldest->fDirty) return coldest;
  // The changed buffers among the coldest eighth go together, so that the
  // walk and the runs of consecutive units are shared by many reuses.
  const std::int32_t batch = std::max<std::int32_t>(1, cached / 8);
  std::vector<TBuffer*> dirty;
  dirty.reserve(static_cast<std::size_t>(batch));
  std::int32_t seen = 0;
  for (TBuffer* b = coldest; b && seen < batch; b = b->fPrev, ++seen)
    if (b->fDirty && usable(b)) dirty.push_back(b);
  const std::int64_t s = PhysicalBufferSize();
  WriteDirtyRuns(dirty, [&](std::int32_t first, std::unique_ptr<std::uint8_t[]>& block, std::int64_t size) {
    Collector()->Spill(*this, OffsetOf(first), block.get(), size, s);
  });
  // Each of them was counted dirty and is clean now: the marks stay at or
  // above the dirty buffers, and the walk of the cache that counts them
  // waits for changes made since.
  fDirtyMarks = std::max<std::int64_t>(0, fDirtyMarks - static_cast<std::int64_t>(dirty.size()));
  return coldest;
}

bool TBufferedFile::SpillBuffers(std::int32_t keep) {
  if (fDirtyMarks == 0) return false;
  std::vector<TBuffer*> dirty;
  std::int64_t kept = 0;
  std::int32_t keptUnused = 0;
  for (TBuffer* b = fHead; b; b = b->fNext) {
    if (!b->fDirty) continue;
    if (b->fPinCount == 0 && !InReadRange(b->fNumber) && keptUnused++ >= keep)
      dirty.push_back(b);
    else
      ++kept;
  }
  fDirtyMarks = kept;
  if (dirty.empty()) return false;
  const std::int64_t s = PhysicalBufferSize();
  WriteDirtyRuns(dirty, [&](std::int32_t first, std::unique_ptr<std::uint8_t[]>& block, std::int64_t size) {
    Collector()->Spill(*this, OffsetOf(first), block.get(), size, s);
  });
  return true;
}

void TBufferedFile::SortByNumber(std::vector<TBuffer*>& buffers) {
  const auto before = [](const TBuffer* a, const TBuffer* b) { return a->fNumber < b->fNumber; };
  // A cache holds each unit once: numbers spanning at most a few times
  // their count (a transaction's changes, read and changed in runs) are put
  // in place in one pass instead of sorted.
  constexpr std::size_t kFewest = 64;
  constexpr std::int64_t kSpanPerBuffer = 4;
  if (buffers.size() < kFewest) {
    std::sort(buffers.begin(), buffers.end(), before);
    return;
  }
  const auto [lowest, highest] = std::minmax_element(buffers.begin(), buffers.end(), before);
  const std::int32_t first = (*lowest)->fNumber;
  const std::int64_t span = std::int64_t((*highest)->fNumber) - first + 1;
  if (span > kSpanPerBuffer * static_cast<std::int64_t>(buffers.size())) {
    std::sort(buffers.begin(), buffers.end(), before);
    return;
  }
  std::vector<TBuffer*> places(static_cast<std::size_t>(span), nullptr);
  for (TBuffer* b : buffers) {
    TBuffer*& place = places[static_cast<std::size_t>(b->fNumber - first)];
    if (place) {
      // Two buffers of one number (a list gone wrong): sorted as any list.
      std::sort(buffers.begin(), buffers.end(), before);
      return;
    }
    place = b;
  }
  std::size_t k = 0;
  for (TBuffer* b : places)
    if (b) buffers[k++] = b;
}

void TBufferedFile::WriteDirtyRuns(std::vector<TBuffer*>& Dirty, const TRunWriter& Write) {
  if (Dirty.empty()) return;
  ForgetKnownDirty();
  // The walks gather the buffers most recently used first: units changed in
  // number order (an update in key order, appends) come in reverse.
  const auto before = [](const TBuffer* a, const TBuffer* b) { return a->fNumber < b->fNumber; };
  if (std::is_sorted(Dirty.rbegin(), Dirty.rend(), before))
    std::reverse(Dirty.begin(), Dirty.end());
  else if (!std::is_sorted(Dirty.begin(), Dirty.end(), before))
    SortByNumber(Dirty);
  const std::int64_t s = PhysicalBufferSize();
  if (s <= 0) RaiseCorrupt();
  // Runs of at most 1 MiB, so that no write needs a large block.
  const std::size_t most = std::max<std::size_t>(1, static_cast<std::size_t>((std::int64_t(1) << 20) / s));
  // One block for every run, not zero-filled: each unit's SaveToDisk
  // writes all its bytes.
  std::unique_ptr<std::uint8_t[]> block;
  std::size_t room = 0;
  for (std::size_t start = 0; start < Dirty.size();) {
    std::size_t end = start + 1;
    while (end < Dirty.size() && end - start < most && Dirty[end]->fNumber == Dirty[end - 1]->fNumber + 1) ++end;
    const std::size_t size = static_cast<std::size_t>(s) * (end - start);
    if (size > room) {
      block.reset();
      block = std::make_unique_for_overwrite<std::uint8_t[]>(size);
      room = size;
    }
    Dirty[start]->SaveRunToDisk(&Dirty[start], end - start, block.get());
    try {
      Write(Dirty[start]->fNumber, block, static_cast<std::int64_t>(size));
      if (!block) room = 0;  // taken over
    } catch (...) {
      // Nothing of this run was taken for sure: it and the rest stay dirty.
      for (std::size_t k = start; k < Dirty.size(); ++k) Dirty[k]->SetDirty(true);
      throw;
    }
    start = end;
  }
}

bool TBufferedFile::LoadSpilled(std::int32_t number, int kind) {
  TFileWriteCollector* collector = Collector();
  if (!collector || !collector->HasSpilled(*this)) return false;
  // One image kept for every unit read back; the reuse of a buffer object
  // below does not touch it.
  const auto size = static_cast<std::size_t>(std::max<std::int32_t>(0, PhysicalBufferSize()));
  if (fSpillImage.size() != size) fSpillImage.assign(size, 0);
  if (!collector->ReadSpilled(*this, OffsetOf(number), fSpillImage.data(), static_cast<std::int64_t>(size)))
    return false;
  CacheImage(kind, number, fSpillImage.data(), false);
  return true;
}

inline TBuffer* TBufferedFile::FindVictim(std::int32_t count, std::int32_t bound) {
  // A transaction's cache that alone holds the limit's worth hands its
  // changed units to the collector and reuses clean buffers.
  if (count < std::min(fCapacity, bound)) return nullptr;
  // The growth is at least a quarter of the cache, so that the fruitless
  // searches of a long transaction stay a small share of its work.
  const std::int32_t growth = std::max<std::int32_t>(CapacityStep(), fCapacity / 4);
  // A cache that must not grow gives up its least recently used buffer,
  // spilling the changed ones among the coldest first: buffers in use
  // again and again (the inner pages of an index, the page being filled)
  // stay in memory and are not spilled over and over.
  TBuffer* victim = nullptr;
  if (count >= bound || SpillGrowthSpent(growth)) victim = SpillColdEnd(std::min(count, bound));
  if (!victim) victim = FindReusable();
  if (!victim && count >= bound && SpillBuffers()) victim = FindReusable();
  if (!victim && !DirtyWaits()) {
    FlushBuffers(true);
    victim = FindReusable();
  }
  // Once the transaction's caches have grown by its limit, the changed
  // units go to the collector and their buffers are reused instead.
  if (!victim && SpillInsteadOfGrowing(growth)) victim = FindReusable();
  if (!victim && count >= fCapacity) {
    // Inside a transaction dirty buffers stay until commit or spill
    // (outside one those of a journaled shared table until its flush).
    // Below its capacity, with every buffer in use, a cache at its spill
    // bound takes one more without growing.
    fCapacity += growth;
    if (TFileWriteCollector* collector = SpillCollector()) {
      const std::int64_t bytes = std::int64_t(growth) * BufferMemory();
      collector->AddCacheGrowth(bytes);
      fGrownBytes += bytes;
    }
  }
  return victim;
}

inline std::unique_ptr<TBuffer> TBufferedFile::TakeVictim(TBuffer* victim, std::int32_t dropTo, int kind,
                                                          std::int32_t number, bool load) {
  std::unique_ptr<TBuffer> buffer;
  if (victim) {
    buffer = Remove(victim);
    if (dropTo >= 0) DropToBound(dropTo);
  } else {
    buffer = NewBuffer();
  }
  if (load)
    buffer->ClearForLoad(kind);
  else
    buffer->Clear(kind);
  buffer->fNumber = number;
  return buffer;
}

std::unique_ptr<TBuffer> TBufferedFile::AcquireBuffer(int kind, std::int32_t number, bool load) {
  const auto count = static_cast<std::int32_t>(fBuffers.Size());
  const std::int32_t bound = SpillBound();
  TBuffer* victim = count >= std::min(fCapacity, bound) ? FindVictim(count, bound) : nullptr;
  return TakeVictim(victim, count > bound ? bound : -1, kind, number, load);
}

TBuffer* TBufferedFile::CacheImage(int kind, std::int32_t number, std::uint8_t* image, bool cold) {
  const auto count = static_cast<std::int32_t>(fBuffers.Size());
  const std::int32_t bound = SpillBound();
  TBuffer* victim = count >= std::min(fCapacity, bound) ? FindVictim(count, bound) : nullptr;
  if (!victim || count > bound) {
    std::unique_ptr<TBuffer> buffer = TakeVictim(victim, bound, kind, number, true);
    buffer->LoadFromDisk(image);
    return Install(std::move(buffer), cold);
  }
  // The victim keeps its object, its room and its place in the table; the
  // cache's buffers and bytes stay as they were.
  if (!fBuffers.Renumber(victim->fNumber, number)) RaiseCorrupt();
  victim->fNumber = number;
  // A sweep reuses the buffers at the cold end one after the other, and
  // each new one at the head moves the protected part's last buffer back:
  // the ones those steps reach next are fetched now, so that their misses
  // overlap the work on this one.
  if (TBuffer* next = victim->fPrev) {
    __builtin_prefetch(next->fBytes, 1);
    fBuffers.Prefetch(next->fNumber);
    if (next->fPrev) __builtin_prefetch(next->fPrev, 1);
  }
  Unlink(victim);
  Link(victim, cold);
  if (fProbation && fProbation->fPrev) __builtin_prefetch(fProbation->fPrev, 1);
  fQuietMarks = 1;
  try {
    victim->ClearForLoad(kind);
    victim->LoadFromDisk(image);
  } catch (...) {
    // The unit must not stay cached with another's image.
    Remove(victim);
    throw;
  }
  return victim;
}

TBuffer* TBufferedFile::Install(std::unique_ptr<TBuffer> buffer, bool cold) {
  TBuffer* installed = fBuffers.Insert(std::move(buffer));
  if (!installed) RaiseCorrupt();  // that unit is cached already
  installed->fCached = true;
  if (installed->fDirty) NoteDirty(installed->fNumber);  // changed outside the cache
  fCachedBytes += kBufferOverhead + installed->fCapacity;
  fQuietMarks = 1;
  Link(installed, cold);
  return installed;
}

inline void TBufferedFile::Link(TBuffer* buffer, bool cold) {
  // A transaction that spills puts a new page of a file whose units are
  // visited again (an index) on probation; elsewhere the list is a plain
  // least-recently-used one.
  if (cold)
    LinkAtTail(buffer);
  else if (ProbationOnSpill() && SpillCollector())
    LinkOnProbation(buffer);
  else
    LinkAtHead(buffer);
}

std::unique_ptr<TBuffer> TBufferedFile::Remove(TBuffer* buffer) {
  Unlink(buffer);
  std::unique_ptr<TBuffer> taken = fBuffers.Take(buffer->fNumber);
  if (taken.get() != buffer) {
    // The list and the table disagree: the cache cannot be trusted.
    if (taken) fBuffers.Insert(std::move(taken));
    RaiseCorrupt();
  }
  taken->fCached = false;
  fCachedBytes -= kBufferOverhead + taken->fCapacity;
  fQuietMarks = 1;
  return taken;
}

// --- finding a buffer ---

bool TBufferedFile::FetchBuffer(TCursorServices* cursor, int kind, std::int32_t number, bool readAhead,
                                int direction, TBuffer*& buffer, bool zero) {
  buffer = nullptr;
  if (number <= 0) RaiseCorrupt();
  if (fColdOnLongSweep) NoteAccess(number);
  // In a transaction a cache keeps at most its spill bound of changed
  // units, the most recently used. Reuse keeps a cache at the bound within
  // it; one that held more before the transaction hands the others to the
  // collector once a batch of an eighth of the bound came, so that the walk
  // that finds them is made once per batch. A cache without changed units
  // (every file only read), or whose bytes are within its share (so its
  // buffers within the bound), skips the bound.
  if (fDirtyMarks > 0 && SpillCollector() && fCachedBytes > fBoundShare) {
    const std::int32_t bound = SpillBound();
    if (static_cast<std::int32_t>(fBuffers.Size()) > bound && fDirtyMarks >= bound)
      SpillBuffers(bound - std::max<std::int32_t>(1, bound / 8));
  }
  struct TQuietScope {
    TBufferedFile& file;
    ~TQuietScope() {
      // Without marks a hit needs no learnt state; the first mark sends the
      // next hit here.
      if (file.fDirtyMarks != 0)
        file.LearnQuietHits();
      else
        file.fQuietMarks = 1;
    }
  } quiet{*this};
  TBuffer* found = nullptr;
  if (number == LastBufferNumber() + 1) {
    CheckSizeLimit();
    if (TBuffer* stale = CachedBuffer(number)) {
      // A unit left over from before the file was cut: it must not be in use.
      if (stale->fPinCount > 0) RaiseCorrupt();
      Remove(stale);
    }
    found = Install(AcquireBuffer(kind, number, !zero));
    ++fStatistics.Hits;
    AddBuffer();
  } else {
    found = Lookup(number);
    if (found) {
      ++fStatistics.Hits;
    } else {
      if (!fTable->StrictChangeDetection() && cursor && cursor->CheckTableChanged()) return false;
      // A unit spilled in this transaction is read where it is kept.
      if (LoadSpilled(number, kind)) {
        found = CachedBuffer(number);
        if (!found || found->fNumber != number) RaiseCorrupt();
        found->Pin();
        buffer = found;
        return true;
      }
      std::int32_t count = 1;
      if (readAhead && direction != 0) {
        count = std::min(ReadAheadCount(cursor, direction), LastBufferNumber() - number + 1);
        if (direction == 2) count = std::min(count, number);  // never before unit 1
        count = std::max<std::int32_t>(count, 1);
      }
      ReadBuffers(number, count, direction, kind);
      found = CachedBuffer(number);
    }
  }
  if (!found || found->fNumber != number) RaiseCorrupt();
  found->Pin();
  buffer = found;
  return true;
}

void TBufferedFile::LearnQuietHits() {
  SpillCollector();  // the state learnt at the current generation
  fQuietGeneration = fSpillGeneration;
  // A hold only keeps the spill from starting: the marks are learnt as
  // without one, for the hits after it ended.
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  if (!fSpill || fCachedBytes <= fBoundShare) {
    fQuietMarks = kNever;
    return;
  }
  const std::int32_t bound = LearntSpillBound();
  fQuietMarks = static_cast<std::int32_t>(fBuffers.Size()) > bound ? bound : kNever;
}

std::uint8_t* TBufferedFile::ReadBlock(std::size_t size) {
  if (fReadBlockSize < size) {
    fReadBlock.reset();
    fReadBlockSize = 0;
    fReadBlock.reset(new std::uint8_t[size]);
    fReadBlockSize = size;
  }
  return fReadBlock.get();
}

bool TBufferedFile::AllowsShortRead() const {
  return (Exclusive() || fTable->InTransaction()) && fTable->FilesWritten();
}

bool TBufferedFile::CopyUnit(TCursorServices* cursor, int kind, std::int32_t number, std::uint8_t* target,
                             std::size_t length) {
  // GetBuffer counts the same access again without a change to the run.
  if (fColdOnLongSweep && number > 0) NoteAccess(number);
  const TFileWriteCollector* collector = Collector();
  const bool outside = fColdOnLongSweep && number > 0 && number <= LastBufferNumber() && !CachedBuffer(number) &&
                       SweepsPastTheCache() && !(collector && collector->HasSpilled(*this));
  if (!outside) {
    TBuffer* buffer = nullptr;
    if (!GetBuffer(cursor, kind, number, false, 0, buffer)) return false;
    std::memcpy(target, buffer->Data(), std::min<std::size_t>(buffer->Size(), length));
    ReleaseBuffer(buffer);
    return true;
  }
  if (!fTable->StrictChangeDetection() && cursor && cursor->CheckTableChanged()) return false;
  const std::int64_t s = PhysicalBufferSize();
  if (s <= 0) RaiseCorrupt();
  const bool dense = fSweepWindow.NoteAccess(number, s);
  std::uint8_t* image = ReadBlock(static_cast<std::size_t>(s));
  if (const std::uint8_t* held = fSweepWindow.Find(number, ChangeCounter())) {
    ++fStatistics.Hits;
    fStatistics.BytesAhead -= std::min<std::uint64_t>(fStatistics.BytesAhead, static_cast<std::uint64_t>(s));
    // Loading may change the image in place (decryption): the window keeps its bytes.
    std::memcpy(image, held, static_cast<std::size_t>(s));
  } else if (!(dense && ReadWindow(number, image))) {
    ++fStatistics.Misses;
    const std::int64_t got = ReadAt(OffsetOf(number), image, s, AllowsShortRead());
    ++fStatistics.PhysicalReads;
    fStatistics.BytesRead += static_cast<std::uint64_t>(got);
    // A short read leaves the unit unread, as ReadBuffers would cache none.
    if (got < s) RaiseCorrupt();
  }
  if (!fSweptBuffer) fSweptBuffer = NewBuffer();
  fSweptBuffer->ClearForLoad(kind);
  fSweptBuffer->fNumber = number;
  fSweptBuffer->LoadFromDisk(image);
  std::memcpy(target, fSweptBuffer->Data(), std::min<std::size_t>(fSweptBuffer->Size(), length));
  return true;
}

bool TBufferedFile::ReadWindow(std::int32_t number, std::uint8_t* image) {
  const std::int64_t s = PhysicalBufferSize();
  const std::int64_t count = std::min<std::int64_t>(TSweepWindow::kBytes / s, LastBufferNumber() - number + 1);
  if (count <= 1) return false;
  std::uint8_t* block = fSweepWindow.Prepare(number, static_cast<std::int32_t>(count), s);
  // Short is allowed here: the window ends at the file's end, and a unit
  // asked that it did not bring is read alone, as without the window.
  const std::int64_t got = ReadAt(OffsetOf(number), block, count * s, true);
  ++fStatistics.Misses;
  ++fStatistics.PhysicalReads;
  fStatistics.BytesRead += static_cast<std::uint64_t>(got);
  fSweepWindow.Hold(got, ChangeCounter());
  if (got < s) return false;
  fStatistics.BytesAhead += static_cast<std::uint64_t>(got - s);
  std::memcpy(image, block, static_cast<std::size_t>(s));
  return true;
}

bool TBufferedFile::InReadRange(std::int32_t number) const {
  return fReadSize != 0 && number >= fReadFirst && number < fReadFirst + fReadCount;
}

void TBufferedFile::ReadBuffers(std::int32_t number, std::int32_t count, int direction, int kind) {
  ++fStatistics.Misses;
  const std::int64_t s = PhysicalBufferSize();
  if (s <= 0) RaiseCorrupt();
  const std::int32_t first = direction == 2 ? number - count + 1 : number;
  struct TReadScope {
    TBufferedFile& file;
    ~TReadScope() {
      // A small scratch block stays for the next read; a large one goes.
      constexpr std::size_t kKeptReadBlock = 64 * 1024;
      if (file.fReadBlockSize > kKeptReadBlock) {
        file.fReadBlock.reset();
        file.fReadBlockSize = 0;
      }
      file.fReadSize = file.fReadOffset = 0;
      file.fReadFirst = file.fReadCount = 0;
    }
  } scope{*this};
  fReadSize = s * count;
  fReadOffset = FirstBufferOffset() + (first - 1) * s;
  fReadFirst = first;
  fReadCount = count;
  // Not zero-filled: only the bytes the read brought are used.
  const std::int64_t got =
      ReadAt(fReadOffset, ReadBlock(static_cast<std::size_t>(fReadSize)), fReadSize, AllowsShortRead());
  ++fStatistics.PhysicalReads;
  fStatistics.BytesRead += static_cast<std::uint64_t>(got);

  // Walk towards the asked unit so that it is handled last and survives any
  // reuse of buffer objects along the way.
  const std::int32_t units = static_cast<std::int32_t>(got / s);
  const bool cold = count == 1 && fColdOnLongSweep && SweepsPastTheCache();
  TFileWriteCollector* collector = Collector();
  const bool spilled = collector && collector->HasSpilled(*this);
  // The table takes the units of the read at once rather than doubling on the way.
  if (units > 1)
    fBuffers.Reserve(std::min<std::size_t>(fBuffers.Size() + static_cast<std::size_t>(units),
                                           std::max<std::size_t>(fBuffers.Size(), static_cast<std::size_t>(fCapacity))));
  for (std::int32_t i = 0; i < units; ++i) {
    const std::int32_t k = direction == 2 ? i : units - 1 - i;
    const std::int32_t n = first + k;
    std::uint8_t* image = fReadBlock.get() + k * s;
    // A unit this transaction spilled is newer than the file's.
    if (spilled) collector->ReadSpilled(*this, OffsetOf(n), image, s);
    if (TBuffer* cached = CachedBuffer(n)) {
      if (cached->fPinCount == 0 && !cached->fDirty) cached->LoadFromDisk(image);
      continue;
    }
    CacheImage(kind, n, image, cold);
  }
}

// --- writing ---

bool TBufferedFile::FlushBuffers(bool partial) {
  // The units spilled go first, so that the cache's newer ones win.
  bool spilled = false;
  if (TFileWriteCollector* collector = Collector(); collector && collector->HasSpilled(*this)) {
    collector->TakeSpilled(*this);
    spilled = true;
  }
  // Every buffer made dirty counted a mark, and the marks are only ever
  // lowered to the dirty buffers a walk left: without marks none is dirty,
  // and the walk over the whole cache is saved (a file the commit did not
  // change).
  if (fDirtyMarks == 0) return spilled;
  std::vector<TBuffer*> dirty;
  std::int64_t left = 0;
  GatherDirty(partial, dirty, left);
  if (dirty.empty()) {
    fDirtyMarks = left;
    return spilled;
  }
  const std::int64_t marks = fDirtyMarks;
  const std::int64_t s = PhysicalBufferSize();
  WriteDirtyRuns(dirty, [&](std::int32_t first, std::unique_ptr<std::uint8_t[]>& block, std::int64_t size) {
    TEngineFileLock guard(*this);
    Seek(FirstBufferOffset() + (first - 1) * s);
    WriteBlock(block, size);
    fTable->SetFilesWritten(true);
    ++fStatistics.PhysicalWrites;
  });
  // Every run was written (a refused one raised, its marks kept); marks
  // counted while writing stay.
  fDirtyMarks = left + (fDirtyMarks - marks);
  return true;
}

void TBufferedFile::GatherDirtyByWalk(bool partial, std::vector<TBuffer*>& dirty, std::int64_t& left) {
  for (TBuffer* b = fHead; b; b = b->fNext) {
    if (!b->fDirty) continue;
    if (b->fPinCount > 0) {
      if (!partial) RaiseCorrupt();
      ++left;
      continue;
    }
    if (InReadRange(b->fNumber)) {
      ++left;
      continue;
    }
    dirty.push_back(b);
  }
}

void TBufferedFile::GatherDirty(bool partial, std::vector<TBuffer*>& dirty, std::int64_t& left) {
  // A commit changes few of the buffers a transaction's cache holds: the
  // walk of the whole list, whose objects lie apart in memory, cost more
  // than writing them.
  if (fNotedOverflow) {
    GatherDirtyByWalk(partial, dirty, left);
    // The walk found every dirty buffer; those it left are noted again.
    fNotedOverflow = false;
    fNotedDirty.clear();
    for (TBuffer* b = fHead; b && std::int64_t(fNotedDirty.size()) < left; b = b->fNext)
      if (b->fDirty && (b->fPinCount > 0 || InReadRange(b->fNumber))) fNotedDirty.push_back(b->fNumber);
    return;
  }
  std::sort(fNotedDirty.begin(), fNotedDirty.end());
  fNotedDirty.erase(std::unique(fNotedDirty.begin(), fNotedDirty.end()), fNotedDirty.end());
  std::vector<std::int32_t> kept;
  for (const std::int32_t number : fNotedDirty) {
    TBuffer* b = fBuffers.Find(number);
    if (!b || !b->fDirty) continue;
    if (b->fPinCount > 0) {
      if (!partial) RaiseCorrupt();
    } else if (!InReadRange(number)) {
      dirty.push_back(b);
      continue;
    }
    ++left;
    kept.push_back(number);
  }
#ifndef NDEBUG
  {
    std::vector<TBuffer*> walked;
    std::int64_t walkedLeft = 0;
    GatherDirtyByWalk(partial, walked, walkedLeft);
    std::vector<TBuffer*> noted = dirty;
    std::sort(walked.begin(), walked.end());
    std::sort(noted.begin(), noted.end());
    assert(walked == noted && walkedLeft == left && "a dirty buffer was not noted");
  }
#endif
  // Buffers made dirty again while the chosen ones are written are noted after these.
  fNotedDirty.swap(kept);
}

// --- dropping buffers ---

std::unique_ptr<TBuffer> TBufferedFile::TakeSpareBuffer() {
  if (fSpareBuffers.empty()) return NewBuffer();
  std::unique_ptr<TBuffer> buffer = std::move(fSpareBuffers.back());
  fSpareBuffers.pop_back();
  return buffer;
}

void TBufferedFile::GiveSpareBuffer(std::unique_ptr<TBuffer> buffer) {
  constexpr std::size_t kMaxSpareBuffers = 32;
  if (buffer && buffer->Owner() == this && fSpareBuffers.size() < kMaxSpareBuffers)
    fSpareBuffers.push_back(std::move(buffer));
}

void TBufferedFile::ClearBuffers() {
  fSweepWindow.Release();
  fHead = fTail = fProbation = nullptr;
  ForgetKnownDirty();
  fProtectedCount = 0;
  fBuffers.Clear();
  fCachedBytes = 0;
  fDirtyMarks = 0;
  fNotedDirty.clear();
  fNotedOverflow = false;
  fQuietMarks = 1;
  if (TFileWriteCollector* collector = Collector()) collector->DropSpilled(*this);
}

bool TBufferedFile::EvictOne() {
  TBuffer* victim = FindReusable();
  if (!victim && !DirtyWaits()) {
    FlushBuffers(true);
    victim = FindReusable();
  }
  if (!victim) return false;
  Remove(victim);
  return true;
}

void TBufferedFile::TrimBuffers() {
  const std::int32_t maximum = MaxBufferCount();
  while (static_cast<std::int32_t>(fBuffers.Size()) > maximum && EvictOne()) {
  }
  fCapacity = std::max(static_cast<std::int32_t>(fBuffers.Size()), std::max<std::int32_t>(1, maximum));
  GiveBackGrowth(fGrownBytes);
}

void TBufferedFile::TrimKeepingGrowth() {
  const TFileWriteCollector* collector = Collector();
  const std::int64_t limit = collector ? collector->SpillLimit() : 0;
  const std::int32_t maximum = std::max<std::int32_t>(1, MaxBufferCount());
  const std::int64_t base = std::int64_t(maximum) * (kBufferOverhead + std::max<std::int32_t>(0, UsableBufferSize()));
  // The other tables of the next transactions keep most of the limit to
  // grow by.
  const std::int64_t most = std::min(SpillShare(limit), limit / 4) - base;
  const std::int64_t kept = std::clamp<std::int64_t>(most, 0, fGrownBytes);
  if (kept == 0) {
    TrimBuffers();
    return;
  }
  while (fCachedBytes > base + kept && EvictOne()) {
  }
  // Only the growth that buffers still take stays counted.
  GiveBackGrowth(fGrownBytes - std::clamp<std::int64_t>(fCachedBytes - base, 0, kept));
  fCapacity = std::max(static_cast<std::int32_t>(fBuffers.Size()), maximum);
}

void TBufferedFile::GiveBackGrowth(std::int64_t bytes) {
  if (bytes == 0) return;
  if (TFileWriteCollector* collector = Collector()) collector->AddCacheGrowth(-bytes);
  fGrownBytes -= bytes;
}
