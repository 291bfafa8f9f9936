#include "tableengine/storage/DataJournal.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <map>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "tableengine/storage/BufferedFile.h"
#include "tableengine/storage/ByteDifferences.h"
#include "tableengine/storage/Crc32.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/OSFiles.h"
#include "tableengine/storage/OSSystem.h"

namespace {

constexpr char kHead[] = "QVT-JRN1";
constexpr char kTail[] = "DONE";
// A journal's head and tail once its unit is done: the file holds nothing
// pending, and is kept for the next unit to write over instead of cut, which
// costs the kernel far more than two short writes.
constexpr char kClearedHead[] = "QVT-JRN0";
constexpr char kClearedTail[] = "NONE";
constexpr std::size_t kHeadSize = 8;
constexpr std::size_t kMarkSize = 8 + 4 + 4;
constexpr std::uint8_t kWriteRecord = 1;
constexpr std::uint8_t kCutRecord = 2;
constexpr std::uint8_t kMoveRecord = 3;
constexpr std::int64_t kReadChunk = 1 << 20;
// The collected bytes a unit keeps in memory; the rest is parked.
constexpr std::int64_t kHeldLimit = std::int64_t(8) << 20;
// The blocks of held bytes kept from one unit for the next, so that
// repeated commits do not fault in fresh memory for each.
constexpr std::int64_t kSpareLimit = std::int64_t(4) << 20;
// Of those, short blocks (a unit's pages) only up to a few dozen and this
// many bytes: enough for the commits of single changes.
constexpr std::size_t kSpareShortCount = 64;
constexpr std::int64_t kSpareShortLimit = std::int64_t(256) << 10;
// Bytes a string holds without a block of its own.
const std::int64_t kShortStringCapacity = static_cast<std::int64_t>(std::string().capacity());
// File names kept beyond the writes of a unit, at most.
constexpr std::size_t kKeptNames = 64;
// Records of up to this size are gathered into one journal write; longer
// bytes are written from where they are held.
constexpr std::int64_t kGatherLimit = std::int64_t(64) << 10;
// The journal's block: the gathered records (below kReadChunk) and room for
// one record's fixed part or a move record past them; spilled bytes on
// their way are read into it.
constexpr std::size_t kRecordRoom = 2 + 255 + 8 + 4 + 255;
constexpr std::size_t kBlockSize = static_cast<std::size_t>(kReadChunk) + kRecordRoom;
// A unit shorter than the journal's file by up to this many bytes is padded
// to the file's end rather than the file cut.
constexpr std::int64_t kPadLimit = std::int64_t(64) << 10;
// A spill file emptied at no more than this length (or the transaction
// memory limit, when larger) keeps its room.
constexpr std::int64_t kKeptSpill = std::int64_t(16) << 20;
// The file's bytes a write is compared with are read this many at a time.
constexpr std::int64_t kBaseChunk = std::int64_t(256) << 10;
// Shorter writes go into the journal whole: the few bytes they would save
// cost the sync less than a read of the table file costs the commit.
constexpr std::int64_t kCompareFrom = std::int64_t(16) << 10;

std::uint64_t GetUInt(const std::uint8_t* in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t(in[i]) << (8 * i);
  return value;
}

// The file-name part of a path.
std::string PlainName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool EndsWithText(const std::string& text, const std::string& end) {
  return !end.empty() && text.size() >= end.size() && SameTextAscii(text.substr(text.size() - end.size()), end);
}

// Writes data at offset of an open file, or cuts it there for a cut.
void WriteAt(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count) {
  TEngineFileLock guard(file);
  file.Seek(offset);
  file.Write(data, count);
}

void WriteAt(TEngineFile& file, std::int64_t offset, const std::string& data, bool cut) {
  WriteAt(file, offset, cut ? nullptr : data.data(), cut ? 0 : static_cast<std::int64_t>(data.size()));
}

// Writes the journal's bytes in order from the start of its file, with the
// running CRC-32 of them: short ones gathered in the block first, long ones
// from where they are. With startWriteback, the disk starts on each write
// while the next is made, so that the sync at the end waits less.
class TJournalWriter {
public:
  TJournalWriter(TEngineFile& file, char* block, bool startWriteback)
      : fFile(file), fBlock(block), fStartWriteback(startWriteback) {}

  // Makes room for count (at most kRecordRoom) more bytes in the block.
  void Reserve(std::size_t count) {
    if (fUsed + count > kBlockSize) Flush();
  }
  // Appends bytes Reserve made room for.
  void Append(const void* data, std::size_t count) {
    std::memcpy(fBlock + fUsed, data, count);
    fUsed += count;
  }
  void AppendUInt(std::uint64_t value, int bytes) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(fBlock + fUsed, &value, static_cast<std::size_t>(bytes));
      fUsed += static_cast<std::size_t>(bytes);
      return;
    }
    for (int i = 0; i < bytes; ++i) fBlock[fUsed++] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  // Whether count bytes are gathered rather than written on their own.
  bool Gathers(std::int64_t count) const {
    return count <= kGatherLimit && static_cast<std::int64_t>(fUsed) + count < kReadChunk;
  }
  void Put(const char* data, std::int64_t count) {
    if (Gathers(count)) {
      Append(data, static_cast<std::size_t>(count));
      return;
    }
    Flush();
    Out(data, count);
  }
  // Where count gathered bytes go (Gathers(count), or at most Room()); Added
  // takes them.
  char* Tail() { return fBlock + fUsed; }
  // Bytes the block takes before it is written (0: Flush first).
  std::int64_t Room() const { return std::max<std::int64_t>(0, kReadChunk - static_cast<std::int64_t>(fUsed)); }
  void Added(std::int64_t count) { fUsed += static_cast<std::size_t>(count); }
  // Writes what the block holds; it is then free for bytes to Out.
  void Flush() {
    if (fUsed == 0) return;
    Out(fBlock, static_cast<std::int64_t>(fUsed));
    fUsed = 0;
  }
  void Out(const char* data, std::int64_t count) {
    fCrc = Crc32(fCrc, data, static_cast<std::size_t>(count));
    WriteAt(fFile, fWritten, data, count);
    fWritten += count;
    if (fStartWriteback) fFile.StartFlush();
  }
  // The bytes so far, written or gathered.
  std::int64_t Size() const { return fWritten + static_cast<std::int64_t>(fUsed); }
  // Appends the mark (the records' size, the CRC-32 of all before it and the
  // tail) and writes the rest.
  void Finish(std::uint64_t recordsSize, const char* tail) {
    Reserve(kMarkSize);
    AppendUInt(recordsSize, 8);
    fCrc = Crc32(fCrc, fBlock, fUsed);
    AppendUInt(fCrc, 4);
    Append(tail, 4);
    WriteAt(fFile, fWritten, fBlock, static_cast<std::int64_t>(fUsed));
    fWritten += static_cast<std::int64_t>(fUsed);
    fUsed = 0;
  }

private:
  TEngineFile& fFile;
  char* fBlock;  // kBlockSize bytes
  bool fStartWriteback;
  std::size_t fUsed = 0;
  std::int64_t fWritten = 0;
  std::uint32_t fCrc = 0;
};

// Writes bytes into files in the order given, gathering those that follow
// one another in a file into the block, so that they go out in one write;
// spilled ones that also follow one another in the spill file are read in
// one read. Bytes of kGatherLimit or more held in memory go out from where
// they are. What is gathered is written by Flush at the latest. With
// startWriteback, the disk starts on a file's writes while the next are
// made, once a mebibyte of them waits, and on the rest at StartRest: a start
// after each write of a few records cost a call that scans the file's
// changed pages, many per commit, for work the sync does anyway.
template <class TReadSpill>
class TGatheredWrites {
public:
  TGatheredWrites(char* block, TReadSpill readSpill, bool startWriteback = false)
      : fBlock(block), fReadSpill(std::move(readSpill)), fStartWriteback(startWriteback) {}

  // count bytes of the spill file at spillAt, for the file at offset.
  void Spilled(TEngineFile& file, std::int64_t offset, std::int64_t spillAt, std::int64_t count) {
    for (std::int64_t done = 0; done < count;) {
      const std::int64_t n = Join(file, offset + done, count - done);
      if (fReadCount > 0 && fReadAt + fReadCount == spillAt + done && fReadInto + fReadCount == fUsed) {
        fReadCount += n;
      } else {
        ReadPending();
        fReadAt = spillAt + done;
        fReadInto = fUsed;
        fReadCount = n;
      }
      fUsed += n;
      done += n;
    }
  }
  void Held(TEngineFile& file, std::int64_t offset, const char* data, std::int64_t count) {
    if (count >= kGatherLimit) {
      Flush();
      WriteAt(file, offset, data, count);
      Wrote(file, count);
      return;
    }
    for (std::int64_t done = 0; done < count;) {
      const std::int64_t n = Join(file, offset + done, count - done);
      std::memcpy(fBlock + fUsed, data + done, static_cast<std::size_t>(n));
      fUsed += n;
      done += n;
    }
  }
  void Cut(TEngineFile& file, std::int64_t size) {
    Flush();
    WriteAt(file, size, nullptr, 0);
  }
  void Flush() {
    ReadPending();
    if (fUsed == 0) return;
    WriteAt(*fFile, fAt, fBlock, fUsed);
    Wrote(*fFile, fUsed);
    fUsed = 0;
  }
  // Starts the disk on every file's writes not started yet.
  void StartRest() {
    for (auto& [file, bytes] : fWaiting)
      if (bytes > 0) {
        file->StartFlush();
        bytes = 0;
      }
  }

private:
  static constexpr std::int64_t kStartBytes = std::int64_t(1) << 20;
  void Wrote(TEngineFile& file, std::int64_t count) {
    if (!fStartWriteback) return;
    auto waiting = std::find_if(fWaiting.begin(), fWaiting.end(), [&](const auto& w) { return w.first == &file; });
    if (waiting == fWaiting.end()) waiting = fWaiting.insert(fWaiting.end(), {&file, 0});
    waiting->second += count;
    if (waiting->second < kStartBytes) return;
    file.StartFlush();
    waiting->second = 0;
  }
  // Makes the gathered bytes a run of the file that ends at offset (writing
  // the others first): how many of count more bytes the block takes now.
  std::int64_t Join(TEngineFile& file, std::int64_t offset, std::int64_t count) {
    if (fUsed > 0 && (fFile != &file || fAt + fUsed != offset || fUsed == kReadChunk)) Flush();
    if (fUsed == 0) {
      fFile = &file;
      fAt = offset;
    }
    return std::min(count, kReadChunk - fUsed);
  }
  void ReadPending() {
    if (fReadCount > 0) fReadSpill(fReadAt, fBlock + fReadInto, fReadCount);
    fReadCount = 0;
  }

  char* fBlock;  // kReadChunk bytes at least
  TReadSpill fReadSpill;
  bool fStartWriteback;
  std::vector<std::pair<TEngineFile*, std::int64_t>> fWaiting;  // bytes written since each file's last start
  TEngineFile* fFile = nullptr;  // of the gathered bytes
  std::int64_t fAt = 0;          // their offset in it
  std::int64_t fUsed = 0;
  // Spilled bytes not read yet: fReadCount of them at fReadAt of the spill
  // file, for the block at fReadInto.
  std::int64_t fReadAt = 0;
  std::int64_t fReadInto = 0;
  std::int64_t fReadCount = 0;
};

// The byte ranges a unit writes into each file (by plain name), to tell
// the writes that may go into the journal as their changed bytes alone:
// those of a file the unit never cuts that no other write of the unit
// overlaps. Their other bytes are the file's already, so replaying them
// over the file as it is, as the commit leaves it or any mix of the two
// gives the same bytes.
class TLoneRanges {
public:
  void Add(const std::string& name, std::int64_t offset, std::int64_t end) {
    fFiles[name].Ranges.push_back({offset, end, 0});
  }
  void Cut(const std::string& name) { fFiles[name].Cut = true; }
  void Seal() {
    for (auto& [name, file] : fFiles) {
      std::sort(file.Ranges.begin(), file.Ranges.end(), Precedes);
      std::int64_t reach = std::numeric_limits<std::int64_t>::min();
      for (TRange& range : file.Ranges) {
        range.Before = reach;
        reach = std::max(reach, range.End);
      }
    }
  }
  // Whether the added range [offset, end) of the file is alone (after Seal).
  bool Alone(const std::string& name, std::int64_t offset, std::int64_t end) const {
    const auto file = fFiles.find(name);
    if (file == fFiles.end() || file->second.Cut) return false;
    const std::vector<TRange>& ranges = file->second.Ranges;
    const auto at = std::lower_bound(ranges.begin(), ranges.end(), TRange{offset, end, 0}, Precedes);
    if (at == ranges.end() || at->Offset != offset || at->End != end || at->Before > offset) return false;
    return at + 1 == ranges.end() || (at + 1)->Offset >= end;
  }

private:
  struct TRange {
    std::int64_t Offset;
    std::int64_t End;
    std::int64_t Before;  // the farthest end of the ranges sorted before it
  };
  static bool Precedes(const TRange& a, const TRange& b) {
    return a.Offset != b.Offset ? a.Offset < b.Offset : a.End < b.End;
  }
  struct TFile {
    std::vector<TRange> Ranges;
    bool Cut = false;
  };
  std::map<std::string, TFile> fFiles;
};

// The part of a spill file's name after the journal's.
constexpr char kSpillPart[] = ".spill";

// Holds the journal lock of a directory.
class TJournalLock {
public:
  explicit TJournalLock(TDataDirectoryLocks& locks) : fLocks(locks) { fLocks.LockJournal(); }
  ~TJournalLock() {
    try {
      fLocks.UnlockJournal();
    } catch (...) {
      // The lock goes with the lock file's handle at the latest.
    }
  }
  TJournalLock(const TJournalLock&) = delete;
  TJournalLock& operator=(const TJournalLock&) = delete;

private:
  TDataDirectoryLocks& fLocks;
};

}  // namespace

TDataJournal::TDataJournal(TDataDirectory& directory)
    : fDirectory(directory), fEngine(directory.Engine()), fEnabled(!directory.IsMemory() && !directory.ReadOnly()) {
  fFile.SetEngine(fEngine);
  fFile.SetFileName(FileName());
  fFile.SetHidden(true);
}

TDataJournal::~TDataJournal() {
  // An engine deactivated first has freed the file objects already.
  try {
    if (fEngine->Active) CutCleared();
  } catch (...) {
    // A cleared journal left at its length holds nothing pending for any reader.
  }
  fFile.CloseQuietly();
  fSpill.CloseQuietly();
}

std::string TDataJournal::FileName() const {
  return fDirectory.Folder() + fDirectory.Engine()->JournalFileName.Get();
}

void TDataJournal::Begin() { ++fDepth; }

void TDataJournal::Abandon() {
  if (fDepth > 0 && --fDepth == 0) {
    // What the unit took from the spill file is the transaction's still.
    std::vector<TWrite> writes;
    writes.swap(fWrites);
    fWriteIndex.Clear();
    fHeldBytes = 0;
    RestoreSpilled(writes);
  }
}

std::int64_t TDataJournal::HeldLimit() const {
  const std::int64_t limit = SpillLimit();
  if (limit <= 0) return kHeldLimit;
  return std::clamp<std::int64_t>(limit - CacheGrowth(), 0, kHeldLimit);
}

void TDataJournal::Hold(TWrite& write, const void* data, std::int64_t count, std::unique_ptr<std::uint8_t[]>* block) {
  if (fHeldBytes + count <= HeldLimit()) {
    if (block) {
      write.Block = std::move(*block);
      fHeldBytes += count;
      return;
    }
    std::vector<std::string>& spare = count >= kGatherLimit ? fSpare : fSpareShort;
    if (write.Data.capacity() < static_cast<std::size_t>(count) && !spare.empty()) {
      fSpareBytes -= static_cast<std::int64_t>(spare.back().capacity());
      if (&spare == &fSpareShort) fSpareShortBytes -= static_cast<std::int64_t>(spare.back().capacity());
      write.Data = std::move(spare.back());
      spare.pop_back();
    }
    write.Data.assign(static_cast<const char*>(data), static_cast<std::size_t>(count));
    fHeldBytes += count;
    return;
  }
  OpenSpill();
  WriteAt(fSpill, fSpillEnd, data, count);
  write.SpillAt = fSpillEnd;
  write.SpillSize = count;
  fSpillEnd += count;
}

std::uint64_t TDataJournal::WriteHash(const TEngineFile* file, std::int64_t offset, std::int64_t count) {
  const std::uint64_t key = reinterpret_cast<std::uintptr_t>(file) * 0xC2B2AE3D27D4EB4Full +
                            static_cast<std::uint64_t>(offset) * 0x165667B19E3779F9ull +
                            static_cast<std::uint64_t>(count);
  return (key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull;
}

std::uint32_t TDataJournal::NameOf(const TEngineFile& file) {
  const auto same = [&](const TFileName& name) { return name.File == &file && name.Path == file.FileName(); };
  if (fLastName < fNames.size() && same(fNames[fLastName])) return static_cast<std::uint32_t>(fLastName);
  for (std::size_t n = 0; n < fNames.size(); ++n)
    if (same(fNames[n])) {
      fLastName = n;
      return static_cast<std::uint32_t>(n);
    }
  // Names of files gone are dropped while no write refers to them.
  if (fWrites.empty() && fNames.size() >= kKeptNames) fNames.clear();
  fNames.push_back({&file, file.FileName(), PlainName(file.FileName())});
  fLastName = fNames.size() - 1;
  return static_cast<std::uint32_t>(fLastName);
}

void TDataJournal::Collect(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count) {
  Collect(file, offset, data, count, nullptr);
}

void TDataJournal::CollectBlock(TEngineFile& file, std::int64_t offset, std::unique_ptr<std::uint8_t[]>& block,
                                std::int64_t count) {
  Collect(file, offset, block.get(), count, &block);
}

void TDataJournal::Collect(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count,
                           std::unique_ptr<std::uint8_t[]>* block) {
  TWrite write;
  write.File = &file;
  write.Name = NameOf(file);
  write.Offset = offset;
  write.Cut = count == 0;
  write.Last = offset == 0 && count > 0 && EndsWithText(NameText(write), fDirectory.Engine()->TableDataExtension);
  // A later write of the same bytes replaces an earlier one (headers are
  // written more than once in a unit).
  if (!write.Cut) {
    const std::uint64_t hash = WriteHash(&file, offset, count);
    const std::size_t at = fWriteIndex.Find(hash, [&](std::size_t n) {
      const TWrite& earlier = fWrites[n];
      return earlier.File == &file && earlier.Offset == offset && earlier.Count == count;
    });
    if (at != TSlotIndex::kNone) {
      TWrite& earlier = fWrites[at];
      fHeldBytes -= earlier.Held();
      earlier.Data.clear();
      earlier.Block.reset();
      earlier.SpillAt = -1;
      earlier.SpillSize = 0;
      Hold(earlier, data, count, block);
      return;
    }
    write.Count = count;
    Hold(write, data, count, block);
    fWrites.push_back(std::move(write));
    fWriteIndex.Add(fWrites.size(), [this](std::size_t n) {
      const TWrite& entry = fWrites[n];
      return WriteHash(entry.File, entry.Offset, entry.Count);
    });
    return;
  }
  fWrites.push_back(std::move(write));
}

std::int64_t TDataJournal::SpillLimit() const {
  return fEnabled ? fEngine->TransactionMemoryLimit.load(std::memory_order_relaxed) : 0;
}

void TDataJournal::Spill(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count,
                         std::int64_t unitSize) {
  if (!fEnabled || unitSize <= 0) file.RaiseError(9218);
  OpenSpill();
  // A unit spilled before is written over in its place, so the spill file
  // holds each unit once; the new ones go to its end, a run at a time.
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  TFileSpill& spill = fSpilled[&file];
  std::int64_t runStart = -1;
  const auto appendRun = [&](std::int64_t end) {
    if (runStart < 0) return;
    WriteAt(fSpill, fSpillEnd, bytes + runStart, end - runStart);
    AddRun(spill, offset + runStart, {fSpillEnd, end - runStart, unitSize});
    fSpillEnd += end - runStart;
    runStart = -1;
  };
  // Units spilled before whose places follow one another are written over
  // in one call.
  std::int64_t keptStart = -1;
  std::int64_t keptAt = -1;
  const auto rewriteRun = [&](std::int64_t end) {
    if (keptStart < 0) return;
    WriteAt(fSpill, keptAt, bytes + keptStart, end - keptStart);
    keptStart = -1;
  };
  std::int64_t k = 0;
  for (; k + unitSize <= count; k += unitSize) {
    const std::int64_t kept = SpilledAt(spill, offset + k, unitSize);
    if (kept < 0) {
      rewriteRun(k);
      if (runStart < 0) runStart = k;
      continue;
    }
    appendRun(k);
    if (keptStart >= 0 && kept == keptAt + (k - keptStart)) continue;
    rewriteRun(k);
    keptStart = k;
    keptAt = kept;
  }
  appendRun(k);
  rewriteRun(k);
}

std::int64_t TDataJournal::SpilledAt(const TSpilledUnits& units, std::int64_t offset, std::int64_t unitSize) {
  auto run = units.upper_bound(offset);
  if (run == units.begin()) return -1;
  --run;
  const TSpilled& kept = run->second;
  const std::int64_t into = offset - run->first;
  if (kept.Unit != unitSize || into >= kept.Size || into % unitSize != 0) return -1;
  return kept.At + into;
}

std::int64_t TDataJournal::SpilledAt(const TFileSpill& spill, std::int64_t offset, std::int64_t unitSize) {
  if (offset >= spill.Reach) return -1;
  if (spill.PlacedUnit != unitSize || offset < 0 || offset % unitSize != spill.PlacedPhase)
    return SpilledAt(spill.Runs, offset, unitSize);
  const auto n = static_cast<std::uint64_t>(offset / unitSize);
  return n < spill.Places.size() ? spill.Places[n] : -1;
}

void TDataJournal::AddRun(TFileSpill& spill, std::int64_t offset, const TSpilled& run) {
  // Below a page the runs alone are kept: a file of short units (records)
  // spills long runs of many units, which a place each would outweigh.
  constexpr std::int64_t kPlacedUnit = 1024;
  spill.Runs[offset] = run;
  spill.Reach = std::max(spill.Reach, offset + run.Size);
  if (spill.PlacedUnit == 0) {
    const bool placed = run.Unit >= kPlacedUnit && offset >= 0;
    spill.PlacedUnit = placed ? run.Unit : -1;
    spill.PlacedPhase = placed ? offset % run.Unit : 0;
  }
  if (spill.PlacedUnit < 0) return;
  // Units of another size or place, or a few far into a large file (whose
  // places would take more memory than they are worth): the runs alone
  // answer from now on.
  constexpr std::size_t kPlacesPerUnit = 16;
  const bool fits = run.Unit == spill.PlacedUnit && offset >= 0 && offset % run.Unit == spill.PlacedPhase;
  const auto first = fits ? static_cast<std::size_t>(offset / run.Unit) : 0;
  const auto count = fits ? static_cast<std::size_t>(run.Size / run.Unit) : 0;
  if (!fits || first + count > 4096 + kPlacesPerUnit * (spill.PlacedCount + count)) {
    spill.PlacedUnit = -1;
    spill.Places = {};
    return;
  }
  spill.PlacedCount += count;
  if (spill.Places.size() < first + count) {
    // Grown by half at least, so that the places of a growing file are
    // copied a few times only.
    spill.Places.reserve(std::max(first + count, spill.Places.size() + spill.Places.size() / 2));
    spill.Places.resize(first + count, -1);
  }
  for (std::size_t k = 0; k < count; ++k) spill.Places[first + k] = run.At + static_cast<std::int64_t>(k) * run.Unit;
}

void TDataJournal::OpenSpill() {
  if (fSpill.IsOpen()) return;
  std::string random;
  for (char c : NewGuidText())
    if (std::isxdigit(static_cast<unsigned char>(c))) random += c;
  fSpill.SetEngine(fDirectory.Engine());
  fSpill.SetFileName(FileName() + kSpillPart + random);
  fSpill.SetHidden(true);
  fSpill.SetTemporary(true);
  fSpill.SetCreateNew(true);
  fSpill.CreateFile();
  fSpillEnd = 0;
}

char* TDataJournal::Block() {
  if (!fBlock) fBlock = std::make_unique_for_overwrite<char[]>(kBlockSize);
  return fBlock.get();
}

char* TDataJournal::DiffBlock() {
  if (!fDiffBlock)
    fDiffBlock = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(kBaseChunk + kReadChunk));
  return fDiffBlock.get();
}

void TDataJournal::ReadSpill(std::int64_t at, void* target, std::int64_t count) {
  TEngineFileLock guard(fSpill);
  fSpill.Seek(at);
  fSpill.Read(target, count, false);
}

bool TDataJournal::ReadSpilled(TEngineFile& file, std::int64_t offset, void* target, std::int64_t count) {
  const auto spill = fSpilled.find(&file);
  if (spill == fSpilled.end()) return false;
  const std::int64_t at = SpilledAt(spill->second, offset, count);
  if (at < 0) return false;
  ReadSpill(at, target, count);
  return true;
}

bool TDataJournal::HasSpilled(const TEngineFile& file) const {
  const auto units = fSpilled.find(&file);
  return units != fSpilled.end() && !units->second.Runs.empty();
}

void TDataJournal::TakeSpilled(TEngineFile& file) {
  const auto units = fSpilled.find(&file);
  if (units == fSpilled.end()) return;
  TSpilledUnits taken;
  taken.swap(units->second.Runs);
  fSpilled.erase(units);
  if (!Collecting()) {
    // No unit to join: the units go to the file as its other writes do.
    TGatheredWrites out(Block(), [this](std::int64_t at, void* target, std::int64_t count) { ReadSpill(at, target, count); });
    for (const auto& [offset, unit] : taken) out.Spilled(file, offset, unit.At, unit.Size);
    out.Flush();
    ReleaseSpill();
    return;
  }
  // One write for all of them, so that a transaction of many short runs
  // needs no memory per run at its commit; the writes collected after it
  // come later in the unit, so the newer bytes win as they should.
  if (taken.empty()) return;
  TWrite write;
  write.File = &file;
  write.Name = NameOf(file);
  write.Offset = 0;
  write.Cut = false;
  write.Last = false;
  write.Taken.swap(taken);
  fWrites.push_back(std::move(write));
}

void TDataJournal::DropSpilled(const TEngineFile& file) {
  if (fSpilled.erase(&file) > 0) ReleaseSpill();
}

void TDataJournal::RestoreSpilled(const std::vector<TWrite>& writes) {
  for (const TWrite& write : writes)
    for (const auto& [offset, unit] : write.Taken) AddRun(fSpilled[write.File], offset, unit);
  ReleaseSpill();
}

void TDataJournal::ReleaseSpill() {
  if (!fSpilled.empty() || !fSpill.IsOpen() || fSpillEnd == 0) return;
  for (const TWrite& write : fWrites)
    if (write.SpillAt >= 0 || !write.Taken.empty()) return;
  // A spill file no longer than a transaction may keep in memory (a few
  // MiB at least) keeps its bytes for the next transaction to write over:
  // cutting it costs every commit that spilled a system call, and the next
  // spill the file system's allocation of the room again. Nothing past
  // fSpillEnd is ever read.
  const bool cut = fSpillEnd > std::max(kKeptSpill, SpillLimit());
  fSpillEnd = 0;
  if (!cut) return;
  try {
    WriteAt(fSpill, 0, nullptr, 0);
  } catch (...) {
    // A spill file that keeps its bytes costs only room; it is cut or
    // deleted later.
  }
}

void TDataJournal::RemoveLeftovers(const std::string& folder, TDataEngine* engine,
                                   const std::vector<std::string>* folderNames) {
  std::vector<std::string> names;
  const std::string pattern = engine->JournalFileName.Get() + kSpillPart + "*";
  if (folderNames)
    names = MatchingNames(*folderNames, pattern);
  else
    engine->ListFiles(false, folder + pattern, names, true);
  for (const std::string& name : names) {
    // A spill file in use is held open by its journal, which refuses the deletion.
    engine->DeleteFile(folder + name, false);
  }
}

void TDataJournal::MoveAtCommit(const std::string& source, const std::string& target) {
  const std::string from = PlainName(source), to = PlainName(target);
  if (!fEnabled || !IsPlainName(from) || !IsPlainName(to)) fFile.RaiseError(9218);
  fMoves.push_back({from, to});
}

void TDataJournal::Commit(bool sync) {
  if (fDepth > 0 && --fDepth > 0) return;
  fMarked = false;
  std::vector<TWrite> writes;
  writes.swap(fWrites);
  fWriteIndex.Clear();
  fHeldBytes = 0;
  std::vector<TMove> moves;
  moves.swap(fMoves);
  if (!fEnabled || (writes.empty() && moves.empty())) return;
  std::stable_partition(writes.begin(), writes.end(), [](const TWrite& write) { return !write.Last; });
  try {
    TJournalLock lock(fDirectory.Locks());
    OpenFile();
    RecoverLocked();
    TDataEngine* engine = fDirectory.Engine();
    for (const TMove& move : moves)
      if (engine->FileExists(fDirectory.Folder() + move.Target, false)) {
        TEngineErrorDetails details;
        details.TableName = fDirectory.Folder() + move.Target;
        engine->RaiseError(LORNEX_TABLEEXISTS, details);
      }
    WriteJournal(writes, moves, sync);
    fMarked = true;
    ApplyAndClear(writes, moves, sync);
  } catch (...) {
    // Nothing of the unit reached a table file: what it wrote is still to
    // be written, in the caches (and the spill file) as before the unit.
    if (!fMarked) Redirty(writes);
    throw;
  }
  ReleaseSpill();
  KeepSpare(writes);
}

void TDataJournal::KeepSpare(std::vector<TWrite>& writes) {
  for (TWrite& write : writes) {
    const auto capacity = static_cast<std::int64_t>(write.Data.capacity());
    if (capacity <= kShortStringCapacity || fSpareBytes + capacity > kSpareLimit) continue;
    const bool isShort = capacity < kGatherLimit;
    if (isShort && (fSpareShort.size() >= kSpareShortCount || fSpareShortBytes + capacity > kSpareShortLimit)) continue;
    write.Data.clear();
    fSpareBytes += capacity;
    if (isShort) fSpareShortBytes += capacity;
    (isShort ? fSpareShort : fSpare).push_back(std::move(write.Data));
  }
}

void TDataJournal::Redirty(const std::vector<TWrite>& writes) {
  RestoreSpilled(writes);
  for (const TWrite& write : writes) {
    auto* file = dynamic_cast<TBufferedFile*>(write.File);
    if (!file || write.Cut || !write.Taken.empty()) continue;
    const std::int64_t first = file->FirstBufferOffset();
    const std::int64_t size = file->PhysicalBufferSize();
    if (write.Offset < first || size <= 0) {
      file->MarkHeaderDirty();
      continue;
    }
    const std::int64_t end = write.Offset + write.Size();
    for (std::int64_t at = write.Offset; at < end; at += size)
      if (TBuffer* buffer = file->CachedBuffer(static_cast<std::int32_t>((at - first) / size + 1)))
        buffer->SetDirty(true);
  }
}

void TDataJournal::ApplyAndClear(const std::vector<TWrite>& writes, const std::vector<TMove>& moves, bool sync) {
  try {
    Apply(writes, sync || !moves.empty());
    MoveFiles(moves);
  } catch (...) {
    // The unit stands once its mark is written: a table file that could not
    // be written is finished now (through the unit's own files, which an
    // exclusive user holds open, else from the journal), or by the next
    // recovery (when this raises too).
    try {
      Apply(writes, sync || !moves.empty());
      MoveFiles(moves);
    } catch (...) {
      RecoverLocked();
      fMarked = false;
      return;
    }
  }
  // The clearing is not synced: a journal that a power cut brings back
  // holds this unit, whose table files are synced already, so replaying it
  // changes nothing. Writes outside the journal settle it first.
  MarkCleared();
  fMarked = false;
}


void TDataJournal::OpenFile() {
  if (fFile.IsOpen()) return;
  if (fFile.Exists()) {
    fFile.Open();
    return;
  }
  fFile.SetCreateNew(true);
  fFile.CreateFile();
  fFile.SetCreateNew(false);
  // The journal's name must survive a crash with what is written into it;
  // it is then held open shared, as other processes use it too (a created
  // file is open for its creator alone).
  fFile.Close();
  TDataEngine* engine = fDirectory.Engine();
  if (engine->SyncFolder(fDirectory.Folder(), false) < 0) fFile.RaiseError(9218);
  fFile.Open();
}

void TDataJournal::MoveFiles(const std::vector<TMove>& moves) {
  if (moves.empty()) return;
  TDataEngine* engine = fDirectory.Engine();
  const std::string& folder = fDirectory.Folder();
  for (const TMove& move : moves) {
    const std::string source = folder + move.Source, target = folder + move.Target;
    // Moved already, or a file of that name came since: never replaced.
    if (!engine->FileExists(source, false) || engine->FileExists(target, false)) continue;
    if (engine->RenameFile(source, false, target) < 0) fFile.RaiseError(9218);
  }
  if (engine->SyncFolder(folder, false) < 0) fFile.RaiseError(9218);
}

void TDataJournal::WriteJournal(const std::vector<TWrite>& writes, const std::vector<TMove>& moves, bool sync) {
  // The records go out a block at a time, and long bytes straight from where
  // they are, so that a unit never needs its size in memory.
  TJournalWriter out(fFile, Block(), sync);
  out.Append(kHead, kHeadSize);
  const auto record = [&](std::uint8_t kind, const std::string& name, std::int64_t offset, std::int64_t size) {
    out.Reserve(2 + name.size() + 8 + 4);
    out.AppendUInt(kind, 1);
    out.AppendUInt(name.size(), 1);
    out.Append(name.data(), name.size());
    out.AppendUInt(static_cast<std::uint64_t>(offset), 8);
    out.AppendUInt(static_cast<std::uint64_t>(size), 4);
  };
  // Spilled bytes are read into the block behind the gathered records, which
  // goes out whenever it is full: the journal is written a block at a time
  // whatever the records' sizes.
  const auto spilled = [&](std::int64_t at, std::int64_t count) {
    for (std::int64_t done = 0; done < count;) {
      if (out.Room() == 0) out.Flush();
      const std::int64_t n = std::min(count - done, out.Room());
      ReadSpill(at + done, out.Tail(), n);
      out.Added(n);
      done += n;
    }
  };
  // Runs that follow one another in the file and in the spill file go as
  // one record, of no more than a block: a recovery holds a record in memory.
  struct TJoined {
    std::int64_t Offset;  // in the file
    std::int64_t At;      // in the spill file
    std::int64_t Size;
  };
  const auto nextTaken = [](TSpilledUnits::const_iterator& run, TSpilledUnits::const_iterator end) {
    TJoined joined{run->first, run->second.At, run->second.Size};
    for (++run; run != end && run->first == joined.Offset + joined.Size && run->second.At == joined.At + joined.Size &&
                joined.Size + run->second.Size <= kReadChunk;
         ++run)
      joined.Size += run->second.Size;
    return joined;
  };
  TLoneRanges lone;
  for (const TWrite& write : writes) {
    if (write.Cut) {
      lone.Cut(NameText(write));
    } else if (!write.Taken.empty()) {
      for (auto run = write.Taken.begin(); run != write.Taken.end();) {
        const TJoined joined = nextTaken(run, write.Taken.end());
        lone.Add(NameText(write), joined.Offset, joined.Offset + joined.Size);
      }
    } else {
      lone.Add(NameText(write), write.Offset, write.Offset + write.Size());
    }
  }
  lone.Seal();
  // The bytes of a lone write that differ from its file's, as records of
  // their own; runs of equal bytes shorter than a record's fixed part stay in.
  // Copied bytes (a piece of the spill file) fill the block as spilled ones
  // do, so that the journal goes out a block at a time.
  // The bytes left out must be on the disk before the journal can stand for
  // them: an earlier unsynced write (of any process) may still be only in
  // the page cache, and a power cut would leave a record half old, half new.
  std::set<TEngineFile*> settled;
  const auto changed = [&](const TWrite& write, std::int64_t offset, const char* data, std::int64_t count,
                           bool copied) {
    if (settled.insert(write.File).second) write.File->TEngineFile::Flush();
    char* const base = DiffBlock();
    const std::string& name = NameText(write);
    const auto gap = static_cast<std::int64_t>(2 + name.size() + 8 + 4);
    std::int64_t runStart = -1, runEnd = -1;  // of data, the run not yet put
    const auto put = [&] {
      if (runStart < 0) return;
      record(kWriteRecord, name, offset + runStart, runEnd - runStart);
      if (!copied) {
        out.Put(data + runStart, runEnd - runStart);
      } else {
        for (std::int64_t at = runStart; at < runEnd;) {
          if (out.Room() == 0) out.Flush();
          const std::int64_t n = std::min(runEnd - at, out.Room());
          std::memcpy(out.Tail(), data + at, static_cast<std::size_t>(n));
          out.Added(n);
          at += n;
        }
      }
      runStart = -1;
    };
    // A difference at first (of data) joins the run before it unless a gap apart.
    const auto differs = [&](std::int64_t first) {
      if (runStart >= 0 && first - runEnd < gap) return;
      put();
      runStart = first;
    };
    for (std::int64_t done = 0; done < count;) {
      const std::int64_t n = std::min(count - done, kBaseChunk);
      const char* bytes = data + done;
      std::int64_t have = 0;
      try {
        have = write.File->TEngineFile::ReadAt(offset + done, base, n, true);
      } catch (...) {
        have = 0;  // compared with nothing: all of them go in
      }
      if (have < n) {
        // The file ends here: the rest goes in as it is.
        std::int64_t first = have;
        ByteDifferences::ForEachDifference(bytes, base, have,
                                           [&](std::int64_t from, std::int64_t) { first = std::min(first, from); });
        differs(done + first);
        runEnd = count;
        break;
      }
      ByteDifferences::ForEachDifference(bytes, base, n, [&](std::int64_t first, std::int64_t end) {
        differs(done + first);
        runEnd = done + end;
      });
      done += n;
    }
    put();
  };
  const auto changedSpilled = [&](const TWrite& write, std::int64_t offset, std::int64_t at, std::int64_t count) {
    for (std::int64_t done = 0; done < count;) {
      const std::int64_t n = std::min(count - done, kReadChunk);
      char* const piece = DiffBlock() + kBaseChunk;
      ReadSpill(at + done, piece, n);
      changed(write, offset + done, piece, n, true);
      done += n;
    }
  };
  const TWrite* wholeLast = nullptr;  // the last write, when its record holds it whole from memory
  for (const TWrite& write : writes) {
    wholeLast = nullptr;
    if (!write.Taken.empty()) {
      for (auto run = write.Taken.begin(); run != write.Taken.end();) {
        const TJoined joined = nextTaken(run, write.Taken.end());
        if (joined.Size >= kCompareFrom && lone.Alone(NameText(write), joined.Offset, joined.Offset + joined.Size)) {
          changedSpilled(write, joined.Offset, joined.At, joined.Size);
          continue;
        }
        record(kWriteRecord, NameText(write), joined.Offset, joined.Size);
        spilled(joined.At, joined.Size);
      }
      continue;
    }
    if (!write.Cut && write.Size() >= kCompareFrom &&
        lone.Alone(NameText(write), write.Offset, write.Offset + write.Size())) {
      if (write.SpillAt < 0)
        changed(write, write.Offset, write.Bytes(), write.Held(), false);
      else
        changedSpilled(write, write.Offset, write.SpillAt, write.SpillSize);
      continue;
    }
    record(write.Cut ? kCutRecord : kWriteRecord, NameText(write), write.Offset, write.Size());
    if (write.SpillAt < 0) {
      out.Put(write.Bytes(), write.Held());
      if (!write.Cut && write.Held() > 0) wholeLast = &write;
    } else {
      spilled(write.SpillAt, write.SpillSize);
    }
  }
  for (const TMove& move : moves) {
    out.Reserve(2 + move.Source.size() + 8 + 4 + move.Target.size());
    record(kMoveRecord, move.Source, 0, static_cast<std::int64_t>(move.Target.size()));
    out.Append(move.Target.data(), move.Target.size());
  }
  // A unit a little shorter than the file is padded with records writing
  // the first bytes of its last write again (they follow it: replaying them
  // changes nothing), to the file's end, or past it by less than a record
  // when records cannot end there: the file is not cut.
  const std::int64_t shortBy = fLength - out.Size() - static_cast<std::int64_t>(kMarkSize);
  if (wholeLast && moves.empty() && shortBy > 0 && shortBy <= kPadLimit) {
    const std::string& name = NameText(*wholeLast);
    const auto fixed = static_cast<std::int64_t>(2 + name.size() + 8 + 4);
    const std::int64_t most = wholeLast->Held();
    // The fewest records of 1 to most bytes each that reach shortBy.
    const std::int64_t count = (shortBy + fixed + most - 1) / (fixed + most);
    const std::int64_t bytes = std::max(shortBy, count * (fixed + 1)) - count * fixed;
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t n = bytes / count + (k < bytes % count ? 1 : 0);
      record(kWriteRecord, name, wholeLast->Offset, n);
      out.Put(wholeLast->Bytes(), n);
    }
  }
  out.Finish(static_cast<std::uint64_t>(out.Size() - static_cast<std::int64_t>(kHeadSize)), kTail);
  // A reader finds the mark at the file's end: what an earlier, longer unit
  // left past this one goes before the sync.
  const std::int64_t end = out.Size();
  if (fLength > end) WriteAt(fFile, end, nullptr, 0);
  fLength = end;
  if (sync) fFile.Flush();
}

void TDataJournal::Apply(const std::vector<TWrite>& writes, bool sync) {
  std::vector<TEngineFile*> files;
  TGatheredWrites out(
      Block(), [this](std::int64_t at, void* target, std::int64_t count) { ReadSpill(at, target, count); }, sync);
  for (const TWrite& write : writes) {
    if (!write.Taken.empty()) {
      for (const auto& [offset, unit] : write.Taken) out.Spilled(*write.File, offset, unit.At, unit.Size);
    } else if (write.SpillAt >= 0) {
      out.Spilled(*write.File, write.Offset, write.SpillAt, write.SpillSize);
    } else if (write.Cut) {
      out.Cut(*write.File, write.Offset);
    } else {
      out.Held(*write.File, write.Offset, write.Bytes(), write.Held());
    }
    if (std::find(files.begin(), files.end(), write.File) == files.end()) files.push_back(write.File);
  }
  out.Flush();
  if (!sync) return;
  // Every file's writing is started before the first sync waits, so that
  // the syncs overlap instead of queueing one after the other.
  out.StartRest();
  for (TEngineFile* file : files) file->Flush();
}

void TDataJournal::Clear(bool sync) {
  {
    TEngineFileLock guard(fFile);
    fFile.Seek(0);
    fFile.Write(nullptr, 0);
  }
  fLength = 0;
  if (sync) fFile.Flush();
}

void TDataJournal::MarkCleared() {
  // The tail first: a journal whose head alone is still the unit's has no
  // mark and is discarded. Without its mark, the unit's bytes left in the
  // file never complete a later unit written over them that a crash cut
  // short.
  WriteAt(fFile, fLength - 4, kClearedTail, 4);
  WriteAt(fFile, 0, kClearedHead, kHeadSize);
}

bool TDataJournal::HeldCleared() {
  std::uint8_t head[kHeadSize];
  return fFile.ReadAt(0, head, kHeadSize, true) == static_cast<std::int64_t>(kHeadSize) &&
         std::memcmp(head, kClearedHead, kHeadSize) == 0;
}

void TDataJournal::CutCleared() {
  if (!fFile.IsOpen() || fFile.GetSize() <= 0 || !HeldCleared()) return;
  TJournalLock lock(fDirectory.Locks());
  if (fFile.GetSize() > 0 && HeldCleared()) Clear(false);
}

void TDataJournal::SettleClear(const std::string& folder, TDataEngine* engine) {
  TEngineFile file;
  file.SetEngine(engine);
  file.SetFileName(folder + engine->JournalFileName.Get());
  file.SetHidden(true);
  if (!file.Exists()) return;
  file.Open();
  try {
    file.Flush();
  } catch (...) {
    file.CloseQuietly();
    throw;
  }
  file.Close();
}

bool TDataJournal::RecoverIfPending(bool outsideJournal) {
  if (!fEnabled) return false;
  const std::int64_t size = FileSizeOf(FileName());
  bool cleared = size == 0;
  if (size > 0) {
    OpenFile();
    cleared = HeldCleared();
  }
  if (cleared && outsideJournal) SettleClear(fDirectory.Folder(), fDirectory.Engine());
  if (size <= 0 || cleared) return false;
  TJournalLock lock(fDirectory.Locks());
  OpenFile();
  RecoverLocked();
  return true;
}

void TDataJournal::RecoverLocked() {
  const std::int64_t size = fFile.GetSize();
  fLength = std::max<std::int64_t>(size, 0);
  if (size <= 0 || HeldCleared()) return;
  // Whole, with its mark, and unchanged since: the unit it holds stands.
  bool whole = false;
  if (size >= static_cast<std::int64_t>(kHeadSize + kMarkSize)) {
    std::uint8_t head[kHeadSize];
    std::uint8_t mark[kMarkSize];
    {
      TEngineFileLock guard(fFile);
      fFile.Seek(0);
      fFile.Read(head, kHeadSize, false);
      fFile.Seek(size - static_cast<std::int64_t>(kMarkSize));
      fFile.Read(mark, kMarkSize, false);
    }
    const std::int64_t body = size - static_cast<std::int64_t>(kHeadSize + kMarkSize);
    if (std::memcmp(head, kHead, kHeadSize) == 0 && std::memcmp(mark + 12, kTail, 4) == 0 &&
        GetUInt(mark, 8) == static_cast<std::uint64_t>(body)) {
      std::uint32_t crc = 0;
      std::vector<std::uint8_t> chunk;
      for (std::int64_t at = 0; at < size - 8;) {
        const std::int64_t count = std::min(kReadChunk, size - 8 - at);
        chunk.resize(static_cast<std::size_t>(count));
        {
          TEngineFileLock guard(fFile);
          fFile.Seek(at);
          fFile.Read(chunk.data(), count, false);
        }
        crc = Crc32(crc, chunk.data(), chunk.size());
        at += count;
      }
      whole = crc == static_cast<std::uint32_t>(GetUInt(mark + 8, 4));
    }
  }
  if (whole) {
    // Each record's target is a file of the folder that exists; a table
    // deleted since has nothing left to finish.
    TDataEngine* engine = fDirectory.Engine();
    std::map<std::string, std::unique_ptr<TEngineFile>> targets;
    std::vector<TMove> moves;
    const std::int64_t end = size - static_cast<std::int64_t>(kMarkSize);
    std::string data;
    for (std::int64_t at = static_cast<std::int64_t>(kHeadSize); at < end;) {
      std::uint8_t kind[2];
      {
        TEngineFileLock guard(fFile);
        fFile.Seek(at);
        fFile.Read(kind, 2, false);
      }
      const std::int64_t fixed = 2 + kind[1] + 8 + 4;
      if ((kind[0] != kWriteRecord && kind[0] != kCutRecord && kind[0] != kMoveRecord) || at + fixed > end)
        fFile.RaiseError(12036);
      std::string name(kind[1], '\0');
      std::uint8_t numbers[12];
      {
        TEngineFileLock guard(fFile);
        fFile.Seek(at + 2);
        fFile.Read(name.data(), kind[1], false);
        fFile.Read(numbers, 12, false);
      }
      const auto offset = static_cast<std::int64_t>(GetUInt(numbers, 8));
      const auto count = static_cast<std::int64_t>(GetUInt(numbers + 8, 4));
      if (!IsPlainName(name) || offset < 0 || count > end - at - fixed) fFile.RaiseError(12036);
      data.resize(static_cast<std::size_t>(count));
      if (count > 0) {
        TEngineFileLock guard(fFile);
        fFile.Seek(at + fixed);
        fFile.Read(data.data(), count, false);
      }
      at += fixed + count;
      if (kind[0] == kMoveRecord) {
        if (!IsPlainName(data)) fFile.RaiseError(12036);
        moves.push_back({name, data});
        continue;
      }
      auto target = targets.find(name);
      if (target == targets.end()) {
        auto file = std::make_unique<TEngineFile>();
        file->SetEngine(engine);
        file->SetFileName(fDirectory.Folder() + name);
        if (file->Exists()) file->Open();
        target = targets.emplace(name, std::move(file)).first;
      }
      if (target->second->IsOpen()) WriteAt(*target->second, offset, data, kind[0] == kCutRecord);
    }
    for (auto& [name, file] : targets)
      if (file->IsOpen()) {
        file->Flush();
        file->Close();
      }
    // The moves come after the files they go with are written, as in the commit.
    MoveFiles(moves);
  }
  Clear(true);
}
