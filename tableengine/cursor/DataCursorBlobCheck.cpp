// BLOB chain checks of verification and repair: one record's chain against
// its stamp and total length, and the blocks no chain and no free list holds.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/storage/BlobFile.h"
#include "tableengine/storage/Block.h"
#include "tableengine/storage/DataTable.h"

namespace {

// A block of the BLOB file, pinned.
class TPinnedBlock {
public:
  // Holds the block from construction to destruction. If no buffer is obtained, the file is
  // reported as corrupt.
  TPinnedBlock(TDataCursor& cursor, TBlobFile& file, std::int32_t number) : fFile(file) {
    TBuffer* buffer = nullptr;
    if (!file.GetBuffer(&cursor, 0, number, false, 1, buffer)) file.RaiseCorrupt();
    fBlock = static_cast<TBlock*>(buffer);
  }
  ~TPinnedBlock() { fFile.ReleaseBuffer(fBlock); }
  // A copy would release the same buffer a second time, so a pin can be handed on only through a
  // pointer, as VerifyBlobChain does with held.
  TPinnedBlock(const TPinnedBlock&) = delete;
  TPinnedBlock& operator=(const TPinnedBlock&) = delete;
  TBlock* operator->() const { return fBlock; }
  TBlock& operator*() const { return *fBlock; }

private:
  TBlobFile& fFile;
  TBlock* fBlock;
};

}  // namespace

// Must be called before the block's fields are set, because BlobBlockChanging has to come ahead of
// the change.
void TDataCursor::ChangeBlobBlock(TBlock& block) {
  BlobBlockChanging(block);
  block.SetDirty(true);
}

// Returns true only for a chain without findings; a repaired one still gives false. In repair,
// first may be set to 0, and the caller has to carry that into the record. With adoptStamps, a
// differing stamp is overwritten instead of being a finding. Blocks that pass are set in reached,
// which FreeUnreachedBlobBlocks relies on.
bool TDataCursor::VerifyBlobChain(bool verifyOnly, std::int32_t& first, bool adoptStamps, std::uint32_t recordID,
                                  std::uint32_t physical, std::uint32_t stamp, std::vector<bool>* reached) {
  // Block 0 stands for no BLOB, which is sound.
  if (first == 0) return true;
  TBlobFile& file = fTable->BlobFile();
  const std::int32_t blocks = GetBlobBlockCount();
  if (first < 1 || first > blocks) return false;
  const std::string where = " in BLOB file for physical record # " + std::to_string(physical) +
                            (verifyOnly ? " (logical record ID of " + std::to_string(recordID) + ")"
                                        : " (logical record ID of " + std::to_string(recordID) + "), error fixed");
  auto finding = [&](const char* what) { DoLog(what + where); };
  auto mark = [&](std::int32_t number) {
    if (reached && number >= 1 && static_cast<std::size_t>(number) < reached->size()) (*reached)[number] = true;
  };

  // The head stays pinned to the end, since its total length may be corrected after the walk.
  TPinnedBlock head(*this, file, first);
  if (head->GetStamp() != stamp) {
    if (!adoptStamps) {
      finding("Invalid BLOB offset");
      if (!verifyOnly) first = 0;
      return false;
    }
    ChangeBlobBlock(*head);
    head->SetStamp(stamp);
  }
  // Back links are put right without a log entry and do not make the chain unsound.
  if (!verifyOnly && head->GetPreviousBlock() != 0) {
    ChangeBlobBlock(*head);
    head->SetPreviousBlock(0);
  }
  const std::uint64_t total = head->GetTotalLength();
  if (total == 0) {
    finding("BLOB size mismatch");
    if (!verifyOnly) first = 0;
    return false;
  }
  // Marked only after the stamp and length checks, so a head given up above stays unreached and
  // can be freed later.
  mark(first);

  bool sound = true;
  const std::uint64_t usable = GetUsableBlobBlockSize();
  // Indexed by block number, which starts at 1; element 0 is unused.
  std::vector<bool> inChain(static_cast<std::size_t>(blocks) + 1, false);
  inChain[static_cast<std::size_t>(first)] = true;
  std::uint64_t running = 0;
  std::int32_t number = first;
  std::unique_ptr<TPinnedBlock> held;  // the current block when it is not the head
  TBlock* current = &*head;
  // Ends the chain at the current block, which is kept. The blocks behind it are not marked
  // through this chain.
  auto cut = [&](const char* what) {
    finding(what);
    sound = false;
    if (verifyOnly) return;
    ChangeBlobBlock(*current);
    current->SetNextBlock(0);
  };
  while (current->GetNextBlock() != 0) {
    // Each block with a successor must be full up to the total. With 500 usable bytes and a total
    // of 1200, the blocks hold 500, 500 and min(500, 200) = 200. The last block is judged by the
    // sum after the loop.
    const std::uint64_t expected = running < total ? std::min(usable, total - running) : 0;
    if (current->GetUsed() != expected) {
      cut("Invalid block size");
      break;
    }
    // Held in 64 bits until the range test is passed, then narrowed to a block number.
    const std::int64_t next = current->GetNextBlock();
    if (next < 1 || next > blocks) {
      cut("Invalid intra-block pointer");
      break;
    }
    // A chain holding a block twice loops: it is cut where it comes back.
    if (inChain[static_cast<std::size_t>(next)]) {
      cut("Recursive intra-block pointer");
      break;
    }
    auto following = std::make_unique<TPinnedBlock>(*this, file, static_cast<std::int32_t>(next));
    if ((*following)->GetStamp() != stamp) {
      if (!adoptStamps) {
        following.reset();
        cut("Invalid intra-block pointer");
        break;
      }
      ChangeBlobBlock(**following);
      (*following)->SetStamp(stamp);
    }
    running += current->GetUsed();
    if (!verifyOnly && (*following)->GetPreviousBlock() != static_cast<std::uint32_t>(number)) {
      ChangeBlobBlock(**following);
      (*following)->SetPreviousBlock(static_cast<std::uint32_t>(number));
    }
    number = static_cast<std::int32_t>(next);
    inChain[static_cast<std::size_t>(number)] = true;
    mark(number);
    // Assigning to held releases the block before this one, so current must be moved at once. The
    // head is not affected, as it has its own pin.
    held = std::move(following);
    current = &**held;
  }
  // Adds the block the loop ended on, whether by a cut or by the end of the chain. If a 1200 byte
  // BLOB is cut after two blocks of 500, the sum is 1000 and repair makes that the new total.
  running += current->GetUsed();
  if (running != total) {
    finding("BLOB size mismatch");
    sound = false;
    if (!verifyOnly) {
      ChangeBlobBlock(*head);
      head->SetTotalLength(static_cast<std::uint32_t>(std::min<std::uint64_t>(running, 0x7FFFFFFFu)));
    }
  }
  return sound;
}

// Every BLOB chain in use must be marked in reached beforehand; in repair, all blocks left
// unmarked are cleared and freed. With verifyOnly they are only counted.
std::int32_t TDataCursor::FreeUnreachedBlobBlocks(bool verifyOnly, std::vector<bool>& reached,
                                                  bool& freeChainBroken) {
  freeChainBroken = false;
  TBlobFile& file = fTable->BlobFile();
  const std::int32_t blocks = GetBlobBlockCount();
  reached.resize(static_cast<std::size_t>(blocks) + 1, false);
  // The free chain counts as reached up to where it leaves the file or loops.
  std::int32_t previous = 0;
  for (std::int64_t number = file.Header().FirstFreeBlock(); number != 0;) {
    // A free chain that runs into a block already reached by a BLOB is broken as well, not just
    // one that loops.
    if (number < 1 || number > blocks || reached[static_cast<std::size_t>(number)]) {
      freeChainBroken = true;
      if (!verifyOnly) {
        // With no good block before the bad link, the header itself holds it. Otherwise the last
        // good block ends the list: in a file of 12 blocks, a free chain 4, 9, 20 is ended at 9.
        if (previous == 0) {
          file.SetFirstFreeBlock(0);
        } else {
          TPinnedBlock last(*this, file, previous);
          ChangeBlobBlock(*last);
          last->SetNextBlock(0);
        }
      }
      break;
    }
    reached[static_cast<std::size_t>(number)] = true;
    previous = static_cast<std::int32_t>(number);
    TPinnedBlock block(*this, file, previous);
    number = block->GetNextBlock();
  }
  std::int32_t unreached = 0;
  // Runs after the free chain is walked and mended, so blocks lost behind a broken link are also
  // found here and freed again.
  for (std::int32_t number = 1; number <= blocks; ++number) {
    if (reached[static_cast<std::size_t>(number)]) continue;
    ++unreached;
    if (verifyOnly) continue;
    TPinnedBlock block(*this, file, number);
    ChangeBlobBlock(*block);
    block->Clear(0);
    block->SetDirty(true);
    file.FreeBlock(*block);
  }
  return unreached;
}

// Sets or clears the marks along a chain without checking stamps or lengths. It stops at a block
// that already has the value, so a chain 3, 7, 3 ends on its return to 3; the step count bounds
// the walk as well.
void TDataCursor::MarkBlobChain(std::int32_t first, std::vector<bool>& marks, bool value) {
  TBlobFile& file = fTable->BlobFile();
  const std::int32_t blocks = GetBlobBlockCount();
  for (std::int64_t number = first, steps = 0; number >= 1 && number <= blocks && ++steps <= blocks;) {
    if (static_cast<std::size_t>(number) >= marks.size() || marks[static_cast<std::size_t>(number)] == value) return;
    marks[static_cast<std::size_t>(number)] = value;
    TPinnedBlock block(*this, file, static_cast<std::int32_t>(number));
    number = block->GetNextBlock();
  }
}
