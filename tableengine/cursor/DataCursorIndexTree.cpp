// The B+tree of each index: in-page search, inserting and removing keys with
// splits, merges and redistribution, the subtree record counts of interior
// entries, and the page access every tree change goes through.

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/cursor/EditJournal.h"
#include "tableengine/cursor/KeyBytes.h"
#include "tableengine/cursor/TreePath.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/IndexFile.h"
#include "tableengine/storage/Page.h"

namespace {

// A journal that only pins, for a tree change made outside an edit.
class TPinScope {
public:
  TPinScope(TDataTable& table, TEditJournal*& slot) : fSlot(slot) {
    if (!slot) {
      fOwn = std::make_unique<TEditJournal>(table, false);
      slot = fOwn.get();
    }
  }
  ~TPinScope() {
    if (fOwn) {
      fOwn->Commit();
      fSlot = nullptr;
    }
  }

private:
  TEditJournal*& fSlot;
  std::unique_ptr<TEditJournal> fOwn;
};

}  // namespace

// ---- page access ----

TPage* TDataCursor::ReadPage(int slot, std::uint32_t number) {
  if (!IndexFile().IsValidPage(number) && number != static_cast<std::uint32_t>(IndexFile().LastBufferNumber()) + 1)
    RaiseError(8965);
  TBuffer* buffer = nullptr;
  if (!fTable->GetIndexBuffer(this, slot, static_cast<std::int32_t>(number), buffer)) return nullptr;
  return static_cast<TPage*>(buffer);
}

void TDataCursor::ReleasePage(TPage* page) {
  if (page) fTable->ReleaseIndexBuffer(page);
}

TPage* TDataCursor::WritePage(int slot, std::uint32_t number) {
  TPage* page = ReadPage(slot, number);
  if (!page) RaiseError(8965);
  // Whoever writes the page may do so through its bytes.
  IndexFile().NotePageChange();
  fJournal->Touch(page);
  return page;
}

TPage* TDataCursor::AllocatePage(int slot, std::uint32_t& number) {
  number = IndexFile().GetFirstFreePage();
  const bool fromChain = IndexFile().Header().FirstFreePage() != 0;
  TPage* page = WritePage(slot, number);
  if (fromChain) IndexFile().SetFirstFreePage(page->GetNextPage());
  page->Clear(slot);
  page->SetDirty(true);
  return page;
}

void TDataCursor::FreePage(TPage* page) {
  const std::uint32_t head = IndexFile().Header().FirstFreePage();
  page->Clear(-1);
  page->SetNextPage(head);
  page->SetDirty(true);
  IndexFile().SetFirstFreePage(static_cast<std::uint32_t>(page->BufferNumber()));
}

TPage* TDataCursor::ReadRoot(const TIndexInfo& index) {
  const std::uint32_t root = IndexFile().GetRootPage(index.Slot);
  if (root == 0) return nullptr;
  TPage* page = ReadPage(index.Slot, root);
  if (!page) throw TCursorRestart();
  const std::uint8_t type = page->GetPageType();
  if ((type != TPage::ptRoot && type != TPage::ptRootLeaf) || page->GetKeyCount() == 0) {
    ReleasePage(page);
    RaiseError(8965);
  }
  return page;
}

namespace {

// The eight bytes as a number that orders as they do bytewise.
std::uint64_t BigEndianWord(std::uint64_t bytes) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(bytes);
  return bytes;
}

// The binary search of SearchPage over entries 1 to count, compare(entry)
// ordering the entry against the key.
template <class TCompare>
int LastEntryNotAbove(int count, TCompare compare, bool& equal) {
  int low = 1;
  int high = count;
  int found = 0;
  equal = false;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int result = compare(middle);
    if (result == 0) {
      equal = true;
      return middle;
    }
    if (result < 0) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found;
}

// LastEntryNotAbove's answer where the entries' values, value(n), rise
// strictly with n: the search starts where the key's value would lie were
// the values spread evenly, brackets the answer by steps doubling from there
// and halves the bracket, so that evenly spread keys (numbers given in
// order) take a few reads, and any others at most twice the binary search's.
template <class TValue>
int LastValueNotAbove(int count, std::uint64_t wanted, TValue value, bool& equal) {
  equal = false;
  const std::uint64_t lowest = value(1);
  if (wanted <= lowest) {
    equal = wanted == lowest;
    return equal ? 1 : 0;
  }
  const std::uint64_t highest = value(count);
  if (wanted >= highest) {
    equal = wanted == highest;
    return count;
  }
  // value(low) <= wanted < value(high) from here on.
  int low = 1;
  int high = count;
  if (high - low >= 2) {
    const double share = static_cast<double>(wanted - lowest) / static_cast<double>(highest - lowest);
    const int guess = std::clamp(1 + static_cast<int>(share * (count - 1)), low + 1, high - 1);
    if (value(guess) <= wanted) {
      low = guess;
      for (int step = 1; low + step < high; step *= 2) {
        if (value(low + step) > wanted) {
          high = low + step;
          break;
        }
        low += step;
      }
    } else {
      high = guess;
      for (int step = 1; high - step > low; step *= 2) {
        if (value(high - step) <= wanted) {
          low = high - step;
          break;
        }
        high -= step;
      }
    }
  }
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    if (value(middle) <= wanted)
      low = middle;
    else
      high = middle;
  }
  equal = value(low) == wanted;
  return low;
}

}  // namespace

// The last entry <= key (0 when the key is below every entry); equal tells
// whether that entry equals the key over length bytes.
int TDataCursor::SearchPage(const TIndexInfo& index, const TPage& page, const std::uint8_t* key,
                            std::uint16_t length, bool& equal) const {
  const int count = page.GetKeyCount();
  if (count == 0) RaiseError(8965);
  if (index.Bytewise && index.Slot != kTextIndexSlot && length <= page.KeySize()) {
    // CompareKeys' bytewise order: the entries lie one after another and are
    // compared in place, without a call per entry.
    const std::uint8_t* first = page.GetEntry(1);
    const std::size_t stride = page.EntryStride();
    if (length >= 1 && length <= 8 && page.KeySize() + 4u >= 8) {
      // A short key compares as one number of its bytes in order; every
      // entry has eight bytes to read (its key and reference at least).
      const unsigned drop = 64 - 8 * static_cast<unsigned>(length);
      std::uint64_t wanted = 0;
      std::memcpy(&wanted, key, length);
      wanted = BigEndianWord(wanted) >> drop;
      // Over whole keys the entries of a page rise strictly: no key is in
      // an index twice.
      if (length == index.KeyLength && length == page.KeySize())
        return LastValueNotAbove(
            count, wanted,
            [&](int n) {
              std::uint64_t entry;
              std::memcpy(&entry, first + static_cast<std::size_t>(n - 1) * stride, 8);
              return BigEndianWord(entry) >> drop;
            },
            equal);
      return LastEntryNotAbove(
          count,
          [&](int n) {
            std::uint64_t entry;
            std::memcpy(&entry, first + static_cast<std::size_t>(n - 1) * stride, 8);
            entry = BigEndianWord(entry) >> drop;
            return (entry > wanted) - (entry < wanted);
          },
          equal);
    }
    return LastEntryNotAbove(
        count,
        [&](int n) { return CompareKeyBytewise(first + static_cast<std::size_t>(n - 1) * stride, key, length); },
        equal);
  }
  return LastEntryNotAbove(
      count, [&](int n) { return CompareKeys(index, page.GetEntry(n), key, length); }, equal);
}

// ---- lookups ----

TPage* TDataCursor::DescendToLeaf(const TIndexInfo& index, const std::uint8_t* key, int& position, bool& equal) {
  TPage* page = ReadRoot(index);
  for (int level = 1; page; ++level) {
    if (level > TTreePath::kMaxLevels) {
      ReleasePage(page);
      RaiseError(8965);
    }
    position = SearchPage(index, *page, key, index.KeyLength, equal);
    if (page->IsLeaf()) return page;
    const std::uint32_t child = page->GetEntryReference(std::max(position, 1));
    ReleasePage(page);
    page = ReadPage(index.Slot, child);
    if (!page) throw TCursorRestart();
  }
  return nullptr;
}

TPage* TDataCursor::LeafForWalk(const TIndexInfo& index, const std::uint8_t* key, int& position, bool& equal) {
  TLeafMemory& memory = fLeafMemory;
  if (memory.Valid) {
    memory.Valid = false;  // a walk that ends notes its leaf again
    const TIndexFile& file = IndexFile();
    if (memory.Slot == index.Slot && memory.KeyLength == index.KeyLength && memory.Identity == file.PagesIdentity() &&
        memory.Pages == file.PageGeneration() && memory.Descriptors == file.DescriptorGeneration() &&
        memory.Counter == file.ChangeCounter() && memory.Units == file.LastBufferNumber() &&
        memory.Root == file.GetRootPage(index.Slot)) {
      TPage* page = ReadPage(index.Slot, memory.Page);
      if (!page) throw TCursorRestart();
      // Read from the disk again, the page may now be anything; otherwise
      // it holds the key when its first and last keys enclose it, and no key
      // of the leaves before it reaches the key. The search tells both: an
      // entry at or below the key, and the key not past the last entry.
      const int count = page->GetKeyCount();
      std::uint32_t next = 0;
      if (file.PageGeneration() == memory.Pages && page->IsLeaf() && count > 0) {
        position = SearchPage(index, *page, key, index.KeyLength, equal);
        if (position >= 1 && (position < count || equal)) return page;
        // Walks in ascending order go on in the next leaf: a key past this
        // leaf's last and not past the next one's last has its place there.
        // The link is this leaf's as it stands, so the next leaf may come
        // from the disk as a descent's pages do.
        if (position == count) next = page->GetNextPage();
      }
      ReleasePage(page);
      if (next != 0 && file.IsValidPage(next)) {
        page = ReadPage(index.Slot, next);
        if (!page) throw TCursorRestart();
        const int nextCount = page->GetKeyCount();
        if (page->IsLeaf() && nextCount > 0) {
          position = SearchPage(index, *page, key, index.KeyLength, equal);
          if (position < nextCount || equal) return page;
        }
        ReleasePage(page);
      }
    }
  }
  return DescendToLeaf(index, key, position, equal);
}

void TDataCursor::RememberLeaf(const TIndexInfo& index, const TPage& leaf) {
  const TIndexFile& file = IndexFile();
  fLeafMemory = {true,
                 index.Slot,
                 index.KeyLength,
                 static_cast<std::uint32_t>(leaf.BufferNumber()),
                 file.GetRootPage(index.Slot),
                 file.PagesIdentity(),
                 file.PageGeneration(),
                 file.DescriptorGeneration(),
                 file.ChangeCounter(),
                 file.LastBufferNumber()};
}

bool TDataCursor::KeyExists(const TIndexInfo& index, const std::uint8_t* key) {
  int position = 0;
  bool equal = false;
  TPage* page = DescendToLeaf(index, key, position, equal);
  if (!page) return false;
  ReleasePage(page);
  return equal;
}

std::uint32_t TDataCursor::RecordAtOrAfterKey(const TIndexInfo& index, const std::uint8_t* key) {
  int position = 0;
  bool equal = false;
  TPage* page = DescendToLeaf(index, key, position, equal);
  if (!page) return 0;
  // The entry at position is the last at or below the key.
  int at = equal ? position : position + 1;
  while (at > page->GetKeyCount()) {
    const std::uint32_t next = page->GetNextPage();
    ReleasePage(page);
    if (next == 0) return 0;
    page = ReadPage(index.Slot, next);
    if (!page) throw TCursorRestart();
    if (page->GetKeyCount() == 0 || !page->IsLeaf()) {
      ReleasePage(page);
      throw TCursorRestart();
    }
    at = 1;
  }
  const std::uint32_t record = page->GetEntryReference(at);
  ReleasePage(page);
  return record;
}

bool TDataCursor::IndexEntryPointsTo(const TIndexInfo& index, const std::uint8_t* key, std::uint32_t record) {
  TPage* page = ReadRoot(index);
  std::vector<std::uint8_t> parentKey;
  for (int level = 1; page; ++level) {
    if (level > TTreePath::kMaxLevels ||
        (!parentKey.empty() && CompareKeys(index, page->GetEntry(1), parentKey.data(), index.KeyLength) != 0)) {
      ReleasePage(page);
      return false;
    }
    bool equal = false;
    const int position = std::max(SearchPage(index, *page, key, index.KeyLength, equal), 1);
    if (page->IsLeaf()) {
      const bool points = equal && page->GetEntryReference(position) == record;
      ReleasePage(page);
      return points;
    }
    parentKey.assign(page->GetEntry(position), page->GetEntry(position) + index.KeyLength);
    const std::uint32_t child = page->GetEntryReference(position);
    ReleasePage(page);
    page = ReadPage(index.Slot, child);
    if (!page) throw TCursorRestart();
  }
  return false;
}

// ---- inserting ----

void TDataCursor::InsertKey(const TIndexInfo& index, const std::uint8_t* key, std::uint32_t record,
                            TKeyPlace* place) {
  TPinScope pins(*fTable, fJournal);
  const bool wantLogical = place && place->WantLogical;
  if (place) {
    *place = TKeyPlace();
    place->WantLogical = wantLogical;
  }
  const std::uint32_t root = IndexFile().GetRootPage(index.Slot);
  if (root == 0) {
    std::uint32_t number = 0;
    TPage* page = AllocatePage(index.Slot, number);
    page->SetPageType(TPage::ptRootLeaf);
    int position = 0;
    page->InsertEntry(key, position);
    page->SetEntryReference(position, record);
    page->RecomputePackedSize();
    IndexFile().SetRootPage(index.Slot, number);
    return;
  }
  TTreePath path;
  std::uint32_t number = root;
  std::int32_t logical = 0;
  const std::uint32_t slotBit = std::uint32_t(1) << (static_cast<unsigned>(index.Slot) & 31u);
  // Keys inserted in ascending order (a rising ID) take the last entry of
  // every page on the way: one comparison with it saves the search.
  const bool appending = (fAppendingSlots & slotBit) != 0;
  for (int level = 1;; ++level) {
    if (level > TTreePath::kMaxLevels) RaiseError(8965);
    TPage* page = ReadPage(index.Slot, number);
    if (!page) RaiseError(8965);
    bool equal = false;
    int position = 0;
    try {
      const int count = page->GetKeyCount();
      const int last = appending && count > 0 ? CompareKeys(index, page->GetEntry(count), key, index.KeyLength) : 1;
      if (last <= 0) {
        position = count;
        equal = last == 0;
      } else {
        position = SearchPage(index, *page, key, index.KeyLength, equal);
      }
    } catch (...) {
      ReleasePage(page);
      throw;
    }
    // An interior page changes only in the entry taken (its count, and its
    // key when the new key becomes the first below it), a leaf by the new
    // entry (kept below, once it is sure); a split keeps the whole pages it
    // changes first.
    const std::size_t from = page->IsLeaf() ? 0 : page->EntryOffset(std::max(position, 1));
    fJournal->TouchPart(page, from, page->IsLeaf() ? from : from + page->EntryStride());
    path.Set(level, number, position, page);
    if (page->IsLeaf()) {
      if (equal) {
        // Every key of an index is unique: give back the counts taken.
        for (int up = 1; up < level; ++up) path.Page(up)->DecSubtreeCount(std::max(path.Position(up), 1));
        RaiseDuplicateKey(index);
      }
      if (position == page->GetKeyCount() && page->GetNextPage() == 0)
        fAppendingSlots |= slotBit;
      else
        fAppendingSlots &= ~slotBit;
      fJournal->KeepInsert(page, position);
      const bool split = InsertIntoPage(index, path, level, page, key, 0, record);
      if (!split) page->SetLastInsert(path.Position(level));
      if (place) {
        // A split keeps the order of the entries: those left in the leaf,
        // then those of the one split off after it.
        const int entry = path.Position(level);
        const int kept = split ? page->GetKeyCount() : entry;
        place->Known = true;
        place->Leaf = entry <= kept ? number : page->GetNextPage();
        place->Entry = entry <= kept ? entry : entry - kept;
        place->Logical = wantLogical ? logical + entry : 0;
        place->Split = split;
        place->SplitFrom = split ? number : 0;
        place->SplitKept = split ? kept : 0;
      }
      return;
    }
    const int entry = std::max(position, 1);
    if (wantLogical) logical += static_cast<std::int32_t>(page->KeysBefore(entry));
    page->IncSubtreeCount(entry);
    number = page->GetEntryReference(entry);
  }
}

bool TDataCursor::InsertIntoPage(const TIndexInfo& index, TTreePath& path, int level, TPage* page,
                                 const std::uint8_t* key, std::uint32_t count, std::uint32_t reference) {
  int position = path.Position(level);
  page->InsertEntry(key, position);
  path.SetPosition(level, position);
  page->SetEntryReference(position, reference);
  if (!page->IsLeaf()) page->SetSubtreeCount(position, count);
  page->UpdateCompression(position, true);
  if (position == 1) UpdateParentKey(path, level, page);
  if (!page->IsOverfull()) return false;
  SplitPage(index, path, level, page);
  return true;
}

void TDataCursor::UpdateParentKey(TTreePath& path, int level, TPage* page) {
  while (level > 1) {
    TPage* parent = path.Page(level - 1);
    const int entry = std::max(path.Position(level - 1), 1);
    parent->SetEntryKey(page->GetEntry(1), entry);
    if (entry != 1) return;
    page = parent;
    --level;
  }
}

void TDataCursor::MoveEntries(TPage& from, int first, int count, TPage& to, int after) {
  from.MoveEntriesTo(first, count, to, after);
  from.RecomputePackedSize();
  to.RecomputePackedSize();
}

void TDataCursor::SplitPage(const TIndexInfo& index, TTreePath& path, int level, TPage* page) {
  fJournal->KeepWhole(page);
  const std::uint8_t oldType = page->GetPageType();
  const bool wasRoot = oldType == TPage::ptRoot || oldType == TPage::ptRootLeaf;
  const bool leaf = page->IsLeaf();
  const std::uint8_t type = leaf ? TPage::ptLeaf : TPage::ptInner;
  std::uint32_t newNumber = 0;
  TPage* added = AllocatePage(index.Slot, newNumber);
  added->SetPageType(type);
  page->SetPageType(type);
  const int n = page->GetKeyCount();
  const int position = path.Position(level);
  // A page that overflowed by a key at the right edge of its level gives up
  // only that key: keys appended in ascending order fill every page instead
  // of leaving each half full. A leaf whose keys rise where they go in (the
  // last insert put its key just before this one's: the members of one
  // group) keeps the keys before the new one and the split-off leaf starts
  // at it, so that the run goes on filling that leaf. Any other split halves
  // the page.
  const bool rightEdge = position == n && page->GetNextPage() == 0;
  const bool rising = leaf && position > 1 && position <= n && page->LastInsert() == position - 1;
  const int moved = rightEdge ? 1 : rising ? n - position + 1 : n / 2;
  MoveEntries(*page, n - moved + 1, moved, *added, 0);
  const auto pageNumber = static_cast<std::uint32_t>(page->BufferNumber());
  added->SetPreviousPage(pageNumber);
  added->SetNextPage(page->GetNextPage());
  if (page->GetNextPage() != 0) WritePage(index.Slot, page->GetNextPage())->SetPreviousPage(newNumber);
  page->SetNextPage(newNumber);
  if (page->IsCompressedLeaf()) {
    const int usable = IndexFile().UsableBufferSize();
    while (page->GetPackedSize() > usable && page->GetKeyCount() > 1) MoveEntries(*page, page->GetKeyCount(), 1, *added, 0);
    while (added->GetPackedSize() > usable && added->GetKeyCount() > 1)
      MoveEntries(*added, 1, 1, *page, page->GetKeyCount());
    if (page->GetPackedSize() > usable || added->GetPackedSize() > usable) RaiseError(8965);
  }
  if (leaf) {
    const int kept = page->GetKeyCount();
    page->SetLastInsert(position <= kept ? position : 0);
    added->SetLastInsert(position <= kept ? 0 : position - kept);
  }
  if (wasRoot) {
    if (level != 1) RaiseError(9479);
    std::uint32_t rootNumber = 0;
    TPage* root = AllocatePage(index.Slot, rootNumber);
    root->SetPageType(TPage::ptRoot);
    int position = 0;
    root->InsertEntry(page->GetEntry(1), position);
    root->SetEntryReference(position, pageNumber);
    root->SetSubtreeCount(position, page->TotalKeyCount());
    root->InsertEntry(added->GetEntry(1), position);
    root->SetEntryReference(position, newNumber);
    root->SetSubtreeCount(position, added->TotalKeyCount());
    IndexFile().SetRootPage(index.Slot, rootNumber);
    return;
  }
  if (level <= 1) RaiseError(8965);
  TPage* parent = path.Page(level - 1);
  fJournal->KeepWhole(parent);
  const int entry = std::max(path.Position(level - 1), 1);
  parent->SetSubtreeCount(entry, page->TotalKeyCount());
  path.SetPosition(level - 1, entry);
  InsertIntoPage(index, path, level - 1, parent, added->GetEntry(1), added->TotalKeyCount(), newNumber);
}

// ---- removing ----

void TDataCursor::RemoveKey(const TIndexInfo& index, const std::uint8_t* key) {
  if (!KeyExists(index, key)) RaiseError(8965);
  DeleteKey(index, key);
}

void TDataCursor::ReplaceKey(const TIndexInfo& index, const std::uint8_t* oldKey, const std::uint8_t* newKey,
                             std::uint32_t record) {
  // A missing old key raises 8965 at its leaf; the change's journal puts
  // back the counts taken on the way down.
  DeleteKey(index, oldKey);
  InsertKey(index, newKey, record);
}

void TDataCursor::DeleteKey(const TIndexInfo& index, const std::uint8_t* key) {
  TPinScope pins(*fTable, fJournal);
  const std::uint32_t root = IndexFile().GetRootPage(index.Slot);
  if (root == 0) RaiseError(8965);
  TTreePath path;
  std::uint32_t number = root;
  for (int level = 1;; ++level) {
    if (level > TTreePath::kMaxLevels) RaiseError(8965);
    TPage* page = ReadPage(index.Slot, number);
    if (!page) RaiseError(8965);
    bool equal = false;
    int position = 0;
    try {
      position = std::max(SearchPage(index, *page, key, index.KeyLength, equal), 1);
    } catch (...) {
      ReleasePage(page);
      throw;
    }
    // An interior page changes only in the entry taken (its count, and its
    // key when the first key below it goes), a leaf from the removed entry
    // on; a rebalance keeps the whole pages it changes first.
    const std::size_t from = page->EntryOffset(position);
    fJournal->TouchPart(page, from,
                        page->IsLeaf() ? page->EntryOffset(page->GetKeyCount() + 1) : from + page->EntryStride());
    path.Set(level, number, position, page);
    if (page->IsLeaf()) {
      if (!equal) RaiseError(8965);
      page->UpdateCompression(position, false);
      const int removed = position;
      page->DeleteEntry(position);
      path.SetPosition(level, position);
      if (page->GetKeyCount() > 0 && removed == 1) UpdateParentKey(path, level, page);
      Rebalance(index, path, level, page);
      return;
    }
    page->DecSubtreeCount(position);
    number = page->GetEntryReference(position);
  }
}

void TDataCursor::Rebalance(const TIndexInfo& index, TTreePath& path, int level, TPage* page) {
  const int slot = index.Slot;
  const int count = page->GetKeyCount();
  if (level == 1) {
    if (count == 0) {
      fJournal->KeepWhole(page);
      FreePage(page);
      IndexFile().SetRootPage(slot, 0);
    } else if (count == 1 && !page->IsLeaf()) {
      // A root with one child gives way to it.
      fJournal->KeepWhole(page);
      const std::uint32_t childNumber = page->GetEntryReference(1);
      TPage* child = WritePage(slot, childNumber);
      child->SetPageType(child->IsLeaf() ? TPage::ptRootLeaf : TPage::ptRoot);
      child->SetPreviousPage(0);
      child->SetNextPage(0);
      IndexFile().SetRootPage(slot, childNumber);
      FreePage(page);
    }
    return;
  }
  TPage* parent = path.Page(level - 1);
  const int entry = std::max(path.Position(level - 1), 1);
  if (count == 0) {
    // An emptied page leaves its level's chain and its parent.
    fJournal->KeepWhole(page);
    fJournal->KeepWhole(parent);
    const std::uint32_t previous = page->GetPreviousPage();
    const std::uint32_t next = page->GetNextPage();
    if (previous != 0) WritePage(slot, previous)->SetNextPage(next);
    if (next != 0) WritePage(slot, next)->SetPreviousPage(previous);
    FreePage(page);
    int at = entry;
    parent->DeleteEntry(at);
    path.SetPosition(level - 1, at);
    if (entry == 1 && parent->GetKeyCount() > 0) UpdateParentKey(path, level - 1, parent);
    Rebalance(index, path, level - 1, parent);
    return;
  }
  // Leaves only shrink; interior pages below half their capacity merge with
  // or borrow from a sibling under the same parent.
  if (page->IsLeaf()) return;
  const int capacity = page->Capacity();
  if (count >= capacity / 2) return;
  fJournal->KeepWhole(page);
  fJournal->KeepWhole(parent);
  if (entry > 1) {
    if (page->GetPreviousPage() == 0) RaiseError(8965);
    TPage* left = WritePage(slot, page->GetPreviousPage());
    const int total = left->GetKeyCount() + count;
    if (total < capacity) {
      MoveEntries(*page, 1, count, *left, left->GetKeyCount());
      left->SetNextPage(page->GetNextPage());
      if (page->GetNextPage() != 0)
        WritePage(slot, page->GetNextPage())->SetPreviousPage(static_cast<std::uint32_t>(left->BufferNumber()));
      FreePage(page);
      parent->SetSubtreeCount(entry - 1, left->TotalKeyCount());
      int at = entry;
      parent->DeleteEntry(at);
      path.SetPosition(level - 1, at);
      Rebalance(index, path, level - 1, parent);
      return;
    }
    const int keepLeft = total - total / 2;
    if (left->GetKeyCount() > keepLeft)
      MoveEntries(*left, keepLeft + 1, left->GetKeyCount() - keepLeft, *page, 0);
    else if (left->GetKeyCount() < keepLeft)
      MoveEntries(*page, 1, keepLeft - left->GetKeyCount(), *left, left->GetKeyCount());
    parent->SetEntryKey(page->GetEntry(1), entry);
    parent->SetSubtreeCount(entry - 1, left->TotalKeyCount());
    parent->SetSubtreeCount(entry, page->TotalKeyCount());
    return;
  }
  // The first child of a parent without a second one stays as it is.
  if (parent->GetKeyCount() < 2) return;
  if (page->GetNextPage() == 0) RaiseError(8965);
  TPage* right = WritePage(slot, page->GetNextPage());
  const int total = right->GetKeyCount() + count;
  if (total < capacity) {
    MoveEntries(*page, 1, count, *right, 0);
    right->SetPreviousPage(page->GetPreviousPage());
    if (page->GetPreviousPage() != 0)
      WritePage(slot, page->GetPreviousPage())->SetNextPage(static_cast<std::uint32_t>(right->BufferNumber()));
    FreePage(page);
    parent->SetEntryKey(right->GetEntry(1), 2);
    parent->SetSubtreeCount(2, right->TotalKeyCount());
    int at = 1;
    parent->DeleteEntry(at);
    path.SetPosition(level - 1, 1);
    UpdateParentKey(path, level - 1, parent);
    Rebalance(index, path, level - 1, parent);
    return;
  }
  const int toPage = total / 2;
  if (count < toPage) MoveEntries(*right, 1, toPage - count, *page, count);
  parent->SetEntryKey(right->GetEntry(1), 2);
  parent->SetSubtreeCount(1, page->TotalKeyCount());
  parent->SetSubtreeCount(2, right->TotalKeyCount());
}

void TDataCursor::RaiseDuplicateKey(const TIndexInfo& index) const { RaiseError(9729, {}, index.NameForErrors()); }

// ---- whole trees ----

void TDataCursor::FreePageTree(int slot, std::uint32_t number) {
  TPinScope pins(*fTable, fJournal);
  TPage* page = WritePage(slot, number);
  if (!page->IsLeaf()) {
    std::vector<std::uint32_t> children;
    for (int i = 1; i <= page->GetKeyCount(); ++i) children.push_back(page->GetEntryReference(i));
    for (std::uint32_t child : children) FreePageTree(slot, child);
  }
  FreePage(page);
}

bool TDataCursor::VerifySubtree(const TIndexInfo& index, std::uint32_t number, const std::uint8_t* firstKey,
                                std::uint32_t count, std::vector<std::uint8_t>& lastKey, bool& haveLast, int depth) {
  if (depth > TTreePath::kMaxLevels) return false;
  TPage* page = ReadPage(index.Slot, number);
  if (!page) throw TCursorRestart();
  struct TRelease {
    TDataCursor& cursor;
    TPage* page;
    ~TRelease() { cursor.ReleasePage(page); }
  } release{*this, page};
  const int entries = page->GetKeyCount();
  if (entries == 0) return false;
  if (firstKey && CompareKeys(index, page->GetEntry(1), firstKey, index.KeyLength) != 0) return false;
  if (page->IsLeaf()) {
    for (int i = 1; i <= entries; ++i) {
      const std::uint32_t record = page->GetEntryReference(i);
      if (record < 1 || record > static_cast<std::uint32_t>(GetPhysicalRecordCount())) return false;
      if (haveLast && CompareKeys(index, lastKey.data(), page->GetEntry(i), index.KeyLength) >= 0) return false;
      lastKey.assign(page->GetEntry(i), page->GetEntry(i) + index.KeyLength);
      haveLast = true;
    }
    return index.Uncounted || static_cast<std::uint32_t>(entries) == count;
  }
  std::uint64_t sum = 0;
  std::vector<std::pair<std::vector<std::uint8_t>, std::pair<std::uint32_t, std::uint32_t>>> children;
  for (int i = 1; i <= entries; ++i) {
    children.push_back({std::vector<std::uint8_t>(page->GetEntry(i), page->GetEntry(i) + index.KeyLength),
                        {page->GetEntryReference(i), page->GetSubtreeCount(i)}});
    sum += page->GetSubtreeCount(i);
  }
  for (const auto& child : children)
    if (!VerifySubtree(index, child.second.first, child.first.data(), child.second.second, lastKey, haveLast,
                       depth + 1))
      return false;
  return index.Uncounted || sum == count;
}

bool TDataCursor::VerifyIndexSubtree(const TIndexInfo& index, std::uint32_t page,
                                     const std::uint8_t* expectedFirstKey, std::uint32_t expectedCount) {
  std::vector<std::uint8_t> last;
  bool haveLast = false;
  return VerifySubtree(index, page, expectedFirstKey, expectedCount, last, haveLast, 1);
}

bool TDataCursor::VerifyIndex(std::uint8_t slot) {
  return Restarting([&] {
    const TIndexInfo index = LoadIndexInfo(slot);
    const std::uint32_t root = IndexFile().GetRootPage(slot);
    const auto records = static_cast<std::uint32_t>(DataFile().GetRecordCount());
    if (root == 0) return records == 0;
    return VerifyIndexSubtree(index, root, nullptr, records);
  });
}
