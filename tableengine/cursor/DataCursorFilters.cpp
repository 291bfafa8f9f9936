// Filters of a cursor: making them from texts, trees or callbacks, evaluating
// them record by record into bitmaps and combining those with the key range.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/cursor/KeyBytes.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionParser.h"
#include "tableengine/storage/ExpressionVerifier.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/Page.h"

TFilter::TFilter(TDataCursor& cursor, TExpToken* expression, bool ownsExpression, void* callbackOwner,
                 TFilterCallback callback, bool refines)
    : Cursor(cursor),
      OwnsExpression(ownsExpression),
      Expression(expression),
      CallbackOwner(callbackOwner),
      Callback(std::move(callback)),
      IsCallback(expression == nullptr),
      Refines(refines) {}

TFilter::~TFilter() {
  if (OwnsExpression && Expression) FreeExpTokenTree(Expression);
}

namespace {

bool NamesColumn(const TExpToken* token) {
  if (!token) return false;
  if (token->Kind == tkColumnName) return true;
  if (NamesColumn(token->Left) || NamesColumn(token->Right)) return true;
  return std::any_of(token->Arguments.begin(), token->Arguments.end(), NamesColumn);
}

// The top comparison (below unary operators only) gets its column on the left.
void NormalizeComparisons(TExpToken* token) {
  while (token && token->Kind == tkUnaryOperator) token = token->Left ? token->Left : token->Right;
  if (!token || (token->Kind != tkBinaryOperator && token->Kind != tkCompareOperator) || token->Code < opEqual ||
      token->Code > opLessOrEqual)
    return;
  if (!NamesColumn(token->Left) && NamesColumn(token->Right)) ReverseComparison(*token);
}

}  // namespace

bool TDataCursor::FiltersActive() const {
  // A plain loop: the list is short and asked for every change.
  for (const auto& filter : fFilters)
    if (filter->Active) return true;
  return false;
}

TFilter* TDataCursor::AddFilter(void* owner, const std::string& text, TExpToken* expression,
                                TFilterCallback callback, bool noPartialCompare, bool caseInsensitive, bool optimize,
                                bool refines, bool ownsExpression) {
  if (static_cast<int>(fFilters.size()) >= kMaxFilters) RaiseError(9482);
  std::unique_ptr<TFilter> filter;
  if (!text.empty()) {
    TExpressionParser parser(this);
    parser.Engine = fDatabase->Engine();
    parser.ErrorCode = 10051;
    parser.TableName = GetDisplayName();
    parser.DatabaseName = GetDirectoryName();
    parser.Description = "filter expression";
    parser.SetText(text);
    parser.NextToken();
    TExpTokenTreePtr parsed = parser.ParseOr(pfPredicates);
    if (!parser.TokenKindIs(ltEnd)) parser.RaiseInvalid();
    TExpressionVerifier verifier(this);
    verifier.Engine = parser.Engine;
    verifier.ErrorCode = 10051;
    verifier.TableName = parser.TableName;
    verifier.DatabaseName = parser.DatabaseName;
    verifier.Description = parser.Description;
    verifier.SetColumnCallback(this, &TDataCursor::ResolveColumn);
    verifier.Verify(parsed.get(), true, true);
    if (parsed->DataType != dtBoolean) RaiseError(10051, {}, {}, "filter expression must be a boolean expression");
    NormalizeComparisons(parsed.get());
    TExpEvalContext context;
    PrepareEvalContext(context, nullptr);
    TExpToken* folded = FoldConstantExpressions(parsed.get(), context, noPartialCompare, caseInsensitive);
    filter = std::make_unique<TFilter>(*this, folded, true, owner, nullptr, refines);
  } else if (expression) {
    filter = std::make_unique<TFilter>(*this, expression, ownsExpression, owner, nullptr, refines);
  } else if (callback) {
    filter = std::make_unique<TFilter>(*this, nullptr, false, owner, std::move(callback), refines);
  } else {
    RaiseError(10051, {}, {}, "invalid filter specified");
  }
  if (filter->Expression) {
    filter->OptimizeLevel = EstimateFilterCost(filter->Expression, optimize);
    filter->Reordered = ReorderAndTerms(filter->Expression, optimize);
    if (filter->Reordered) filter->OptimizeLevel = EstimateFilterCost(filter->Expression, optimize);
  }
  auto place = refines ? fFilters.end()
                       : std::find_if(fFilters.begin(), fFilters.end(), [](const auto& f) { return f->Refines; });
  return fFilters.insert(place, std::move(filter))->get();
}

namespace {

template <class TList>
auto FindFilter(TList& filters, const TFilter* filter) {
  return std::find_if(filters.begin(), filters.end(), [&](const auto& f) { return f.get() == filter; });
}

}  // namespace

void TDataCursor::DropFilter(TFilter* filter) {
  bool wasActive = false;
  if (filter) {
    const auto found = FindFilter(fFilters, filter);
    if (found == fFilters.end()) RaiseError(10050);
    wasActive = (*found)->Active;
    fFilters.erase(found);
  } else {
    wasActive = FiltersActive();
    fFilters.clear();
  }
  // An inactive filter hid no record: the position and the visible records
  // stand, and a cursor not on a record reads none.
  if (wasActive) RepositionAfterFilterChange();
}

void TDataCursor::SetFilterActive(TFilter* filter, bool active) {
  if (filter && FindFilter(fFilters, filter) == fFilters.end()) RaiseError(10050);
  std::vector<bool> before;
  for (auto& each : fFilters) {
    before.push_back(each->Active);
    if (!filter || each.get() == filter) each->Active = active;
  }
  fFiltersStale = true;
  try {
    RepositionAfterFilterChange();
  } catch (...) {
    // A filter that cannot be evaluated does not stay active.
    for (std::size_t i = 0; i < fFilters.size(); ++i) fFilters[i]->Active = before[i];
    fFiltersStale = true;
    throw;
  }
}

void TDataCursor::ActivateFilter(TFilter* filter) { SetFilterActive(filter, true); }

void TDataCursor::DeactivateFilter(TFilter* filter) { SetFilterActive(filter, false); }

void TDataCursor::RepositionAfterFilterChange() {
  Restarting([&] {
    if (FiltersActive()) RefreshFiltersAfterChange();
    Reposition();
    if (fHasCurrent && !EntryVisible()) {
      MoveToFirst();
      if (fHasCurrent) fBOF = true;
      ReadCurrentRecord(0);
    }
    return 0;
  });
}

bool TDataCursor::EntryVisible() {
  if (!EntryInsideRange()) return false;
  if (!FiltersActive()) return true;
  if (fFiltersStale) RefreshFiltersAfterChange();
  return fPhysical >= 1 && fPhysical <= fVisible.Count() && fVisible.GetBit(fPhysical);
}

void TDataCursor::RefreshFiltersAfterChange() {
  fVisibleKeys.clear();
  for (auto& filter : fFilters)
    if (filter->Active) EvaluateFilter(*filter);
  CombineFilterBitmaps();
  BuildVisibleKeys();
  fFiltersStale = false;
}

bool TDataCursor::WriteKeepsFilterBits(std::uint32_t n, const std::uint8_t* record, const std::uint8_t* old) const {
  const auto slots = static_cast<std::uint32_t>(std::max(GetPhysicalRecordCount(), 0));
  // A grown or shrunken table or a visible-key list takes the full way.
  if (!old || n < 1 || n > slots || fVisible.Count() != slots || !fVisibleKeys.empty()) return false;
  // Under a key range the filters' bits hold the range's answer too.
  if (fRangeActive && fActive.Slot != kPhysicalOrder && KeyFieldsDiffer(fActive, record, old)) return false;
  for (const auto& filter : fFilters) {
    if (!filter->Active) continue;
    if (!filter->ReadsOnlyFields || filter->Bitmap.Count() != slots) return false;
    for (const std::uint16_t number : filter->ReadFields) {
      const TFieldDescriptor& field = GetFieldDesc(number);
      if (!SameBytes(record + field.Offset(), old + field.Offset(), field.StoredSize() + 1u)) return false;
    }
  }
  return true;
}

bool TDataCursor::FilterBitsHoldAfterWrite(std::uint32_t n, const std::uint8_t* record, const std::uint8_t* old) const {
  return fFiltersStale || !FiltersActive() || WriteKeepsFilterBits(n, record, old);
}

void TDataCursor::RecordWritten(std::uint32_t n, const std::uint8_t* record, const std::uint8_t* old) {
  if (FilterBitsHoldAfterWrite(n, record, old)) return;
  // The filters' evaluation writes the computed fields into a copy, kept for
  // its capacity: taken out while in use, should a callback change the
  // table through this cursor.
  std::vector<std::uint8_t> copy = std::move(fWrittenCopy);
  try {
    const auto slots = static_cast<std::uint32_t>(std::max(GetPhysicalRecordCount(), 0));
    copy.assign(record, record + fRecordSize);
    TExpEvalContext context;
    PrepareEvalContext(context, copy.data());
    for (auto& filter : fFilters) {
      if (!filter->Active) continue;
      filter->Bitmap.SetCount(slots);
      if (n < 1 || n > slots) continue;
      TFilter* callback = filter->IsCallback ? filter.get() : nullptr;
      if (RecordPasses(callback, filter->Expression, n, copy.data(), context))
        filter->Bitmap.SetBit(n);
      else
        filter->Bitmap.ClearBit(n);
    }
    RecombineVisibleBit(n);
    const bool visible = n >= 1 && n <= fVisible.Count() && fVisible.GetBit(n);
    UpdateVisibleKey(old, visible ? copy.data() : nullptr);
  } catch (...) {
    // The change itself stands: the next read evaluates the filters anew.
    fFiltersStale = true;
  }
  fWrittenCopy = std::move(copy);
}

void TDataCursor::RecordRemoved(std::uint32_t n, const std::uint8_t* record) {
  if (!FiltersActive() || fFiltersStale) return;
  try {
    for (auto& filter : fFilters)
      if (filter->Active && n >= 1 && n <= filter->Bitmap.Count()) filter->Bitmap.ClearBit(n);
    RecombineVisibleBit(n);
    UpdateVisibleKey(record, nullptr);
  } catch (...) {
    fFiltersStale = true;
  }
}

void TDataCursor::UpdateVisibleKey(const std::uint8_t* old, const std::uint8_t* record) {
  if (fVisibleKeys.empty()) return;
  if (fVisibleKeysIndex != fActive.Slot) {
    fVisibleKeys.clear();
    return;
  }
  auto less = [&](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    return CompareKeys(fActive, a.data(), b.data(), fActive.KeyLength) < 0;
  };
  std::vector<std::uint8_t> key(fActive.KeyLength, 0);
  if (old) {
    BuildKey(fActive, old, key.data());
    const auto found = std::lower_bound(fVisibleKeys.begin(), fVisibleKeys.end(), key, less);
    if (found != fVisibleKeys.end() && !less(key, *found)) fVisibleKeys.erase(found);
  }
  if (record) {
    BuildKey(fActive, record, key.data());
    fVisibleKeys.insert(std::upper_bound(fVisibleKeys.begin(), fVisibleKeys.end(), key, less), key);
  }
}

// Few visible records are reached through their sorted keys rather than by
// stepping over every invisible entry of the index.
void TDataCursor::BuildVisibleKeys() {
  fVisibleKeys.clear();
  fVisibleKeysIndex = fActive.Slot;
  const std::int64_t physical = GetPhysicalRecordCount();
  if (physical <= 0 || fActive.Slot == kPhysicalOrder || fActive.Slot == kNoIndexSelected || fRangeActive ||
      fVisibleCount <= 0 || !FiltersActive())
    return;
  const std::int64_t threshold = fDatabase->Engine() ? fDatabase->Engine()->TableFilterIndexThreshhold : 1;
  if (static_cast<std::int64_t>(fVisibleCount) * 100 > threshold * physical) return;
  std::vector<std::vector<std::uint8_t>> keys;
  keys.reserve(static_cast<std::size_t>(fVisibleCount));
  std::uint32_t n = 0;
  while (fVisible.FindNext(n, 1)) {
    if (!ReadRecordImage(n, fScratch.data(), 1)) throw TCursorRestart();
    if (fScratch[0] != 0) continue;
    keys.emplace_back(fActive.KeyLength, 0);
    BuildKey(fActive, fScratch.data(), keys.back().data());
  }
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    return CompareKeys(fActive, a.data(), b.data(), fActive.KeyLength) < 0;
  });
  fVisibleKeys = std::move(keys);
}

int TDataCursor::JumpToVisibleKey(bool forward) {
  if (FiltersActive() && !fFiltersStale && fVisibleKeysIndex != fActive.Slot) BuildVisibleKeys();
  if (!FiltersActive() || fVisibleKeys.empty() || fVisibleKeysIndex != fActive.Slot || fRangeActive ||
      fActive.Slot == kPhysicalOrder || !fHasCurrent || fEntry < 1 || fEntry > fLeaf->GetKeyCount())
    return -1;
  const std::vector<std::uint8_t> current(fLeaf->GetEntry(fEntry), fLeaf->GetEntry(fEntry) + fActive.KeyLength);
  auto less = [&](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    return CompareKeys(fActive, a.data(), b.data(), fActive.KeyLength) < 0;
  };
  // Forward: the first visible key after the entry; else the last before it.
  // Without one the cursor goes back to the nearest visible key the other way.
  const auto after = std::upper_bound(fVisibleKeys.begin(), fVisibleKeys.end(), current, less);
  const auto before = std::lower_bound(fVisibleKeys.begin(), fVisibleKeys.end(), current, less);
  const bool ahead = forward ? after != fVisibleKeys.end() : before != fVisibleKeys.begin();
  const std::vector<std::uint8_t>* target = nullptr;
  if (ahead)
    target = forward ? &*after : &*(before - 1);
  else
    target = forward ? &fVisibleKeys.back() : &fVisibleKeys.front();
  const std::int32_t logical = fLogical;
  if (!SeekKeyInTree(target->data(), false) || !EntryVisible()) {
    // The list no longer matches the index: step instead.
    fLogical = logical;
    fVisibleKeys.clear();
    fFiltersStale = true;
    throw TCursorRestart();
  }
  return ahead ? 1 : 0;
}

void TDataCursor::CombineFilterBitmaps() {
  const auto slots = static_cast<std::uint32_t>(std::max(GetPhysicalRecordCount(), 0));
  fVisible.SetCount(slots);
  bool first = true;
  for (auto& filter : fFilters) {
    if (!filter->Active) continue;
    filter->Bitmap.SetCount(slots);
    // The first filter's bits are taken as they are, the others' ANDed in.
    if (first)
      fVisible.Assign(filter->Bitmap);
    else
      fVisible.AndWith(filter->Bitmap);
    first = false;
  }
  if (first) fVisible.SetAll();
  if (fRangeActive && fActive.Slot != kPhysicalOrder) {
    TRecordsBitmap range;
    range.SetCount(slots);
    ScanKeyRange(fRangeStart.data(), fRangeEnd.data(), range);
    fVisible.AndWith(range);
  }
  fVisibleCount = static_cast<std::int32_t>(fVisible.CountSet());
}

void TDataCursor::RecombineVisibleBit(std::uint32_t n) {
  const auto slots = static_cast<std::uint32_t>(std::max(GetPhysicalRecordCount(), 0));
  // A key range or a shrunken table needs the whole combination.
  if ((fRangeActive && fActive.Slot != kPhysicalOrder) || slots < fVisible.Count()) {
    CombineFilterBitmaps();
    return;
  }
  fVisible.SetCount(slots);
  bool visible = n >= 1 && n <= slots;
  for (auto& filter : fFilters) {
    if (!filter->Active) continue;
    filter->Bitmap.SetCount(slots);
    visible = visible && filter->Bitmap.GetBit(n);
  }
  if (n < 1 || n > slots) return;
  const bool was = fVisible.GetBit(n);
  if (visible == was) return;
  if (visible) {
    fVisible.SetBit(n);
    ++fVisibleCount;
  } else {
    fVisible.ClearBit(n);
    --fVisibleCount;
  }
}

template <class TFound>
void TDataCursor::ForEachKeyInRange(const std::uint8_t* start, const std::uint8_t* end, TFound found) {
  const std::uint16_t length = fActive.KeyLength;
  // A range of one key (a seek of a unique key's value): the entry equal to
  // start is within the end without a test.
  const bool single = std::memcmp(start, end, length) == 0;
  if (!single && CompareKeys(fActive, start, end, length) > 0) return;
  int position = 0;
  bool equal = false;
  TPage* page = LeafForWalk(fActive, start, position, equal);
  if (!page) return;
  // The keys go up: once one reached start, the rest need only the end test.
  bool started = equal && position >= 1;
  bool within = started && single;
  position = std::max(position, 1);
  for (;;) {
    const int count = page->GetKeyCount();
    // The keys go up: a page whose last key is within the end has no key
    // past it, and its keys are found without an end test each.
    const bool pageWithin = !single && count >= 1 && CompareKeys(fActive, page->GetEntry(count), end, length) <= 0;
    for (; position <= count; ++position) {
      const std::uint8_t* key = page->GetEntry(position);
      if (!started) {
        if (CompareKeys(fActive, key, start, length) < 0) continue;
        started = true;
      }
      if (within) {
        within = false;
      } else if (!pageWithin && CompareKeys(fActive, key, end, length) > 0) {
        RememberLeaf(fActive, *page);
        ReleasePage(page);
        return;
      }
      found(page->GetEntryReference(position), key);
      // An index holds each key once over its whole length: the one key of
      // such a range is found, and neither the entries after it nor the
      // next leaf need a look.
      if (single) {
        RememberLeaf(fActive, *page);
        ReleasePage(page);
        return;
      }
    }
    const std::uint32_t next = page->GetNextPage();
    if (next == 0) RememberLeaf(fActive, *page);
    ReleasePage(page);
    if (next == 0) return;
    page = ReadPage(fActive.Slot, next);
    if (!page) throw TCursorRestart();
    position = 1;
  }
}

void TDataCursor::ScanKeyRange(const std::uint8_t* start, const std::uint8_t* end, TRecordsBitmap& bitmap) {
  bitmap.ClearAll();
  ForEachKeyInRange(start, end, [&](std::uint32_t n, const std::uint8_t*) {
    if (n >= 1 && n <= bitmap.Count()) bitmap.SetBit(n);
  });
}

void TDataCursor::VisibleRecordsInKeyRange(const std::uint8_t* start, const std::uint8_t* end,
                                           std::vector<std::uint32_t>& records, std::vector<std::uint8_t>* keys) {
  Restarting([&] {
    const bool filtered = FiltersActive();
    if (filtered && fFiltersStale) RefreshFiltersAfterChange();
    const std::size_t length = fActive.KeyLength;
    // Filled in place, so that a seek per row allocates nothing once the
    // vectors have grown.
    records.clear();
    if (keys) keys->clear();
    ForEachKeyInRange(start, end, [&](std::uint32_t n, const std::uint8_t* key) {
      if (filtered && !(n >= 1 && n <= fVisible.Count() && fVisible.GetBit(n))) return;
      records.push_back(n);
      if (keys) keys->insert(keys->end(), key, key + length);
    });
    if (std::is_sorted(records.begin(), records.end())) return 0;
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return records[a] < records[b]; });
    std::vector<std::uint32_t> sorted;
    sorted.reserve(records.size());
    std::vector<std::uint8_t> sortedKeys;
    if (keys) sortedKeys.reserve(keys->size());
    for (std::size_t i : order) {
      sorted.push_back(records[i]);
      if (keys) sortedKeys.insert(sortedKeys.end(), keys->begin() + static_cast<std::ptrdiff_t>(i * length),
                                  keys->begin() + static_cast<std::ptrdiff_t>((i + 1) * length));
    }
    records.swap(sorted);
    if (keys) keys->swap(sortedKeys);
    return 0;
  });
}

