// Searching by field values: the nearest key, choosing an index for a
// locate and locating a record by index or by reading the records.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexKeys.h"
#include "tableengine/storage/OSLocale.h"
#include "tableengine/storage/Page.h"

void TDataCursor::FindNearestByFields(const std::uint8_t* values, int count) {
  if (fActive.Slot == kPhysicalOrder || fActive.Slot == kNoIndexSelected) return;
  Restarting([&] {
    std::uint8_t key[TIndexInfo::kMaxKeyLength];
    BuildKey(fActive, values, key);
    const std::size_t from = count > 0 && count < fActive.FieldCount ? KeyPrefixLength(count)
                                                                      : KeyPrefixLength(fActive.FieldCount);
    PadKeyLow(key, from);
    SeekKey(key, true, false);
    if (fEOF) MoveToLast();
    ReadCurrentRecord(0);
    return 0;
  });
}

int TDataCursor::ChooseLocateIndex(int count, const std::int16_t* fields, bool caseInsensitive) const {
  if (count < 1 || count > TIndexInfo::kMaxKeyFields) return -1;
  for (int slot = 0; slot <= GetSecondaryIndexCount(); ++slot) {
    const TIndexInfo& index = KeptIndexInfo(static_cast<std::uint8_t>(slot));
    if (index.FieldCount < count) continue;
    bool fits = true;
    bool hasString = false;
    for (int k = 0; k < count && fits; ++k) {
      fits = index.FieldNumbers[static_cast<std::size_t>(k)] == fields[k];
      if (fits && index.Fields[static_cast<std::size_t>(k)]->DataType() == dtString) hasString = true;
    }
    if (fits && hasString && index.CaseInsensitive != caseInsensitive) fits = false;
    if (fits) return slot;
  }
  return -1;
}

namespace {

// A field of two records compared as Locate compares: strings over the
// partial length (0: whole) and case-insensitive when asked, others bytewise.
bool FieldMatches(const TFieldDescriptor& field, const std::uint8_t* record, const std::uint8_t* values,
                  int partialLength, bool caseInsensitive, std::uint32_t locale) {
  const std::uint8_t* a = record + field.Offset();
  const std::uint8_t* b = values + field.Offset();
  if (a[0] == 0 || b[0] == 0) return a[0] == b[0];
  const std::size_t size = field.StoredSize();
  if (field.DataType() != dtString) return std::memcmp(a + 1, b + 1, size) == 0;
  if (locale == 0 && !caseInsensitive) {
    // Bytewise: equal when the texts up to their terminators (cut as below)
    // are.
    std::size_t left = strnlen(reinterpret_cast<const char*>(a + 1), size);
    std::size_t right = strnlen(reinterpret_cast<const char*>(b + 1), size);
    if (partialLength > 0) {
      if (left < static_cast<std::size_t>(partialLength) && left != right) return false;
      right = std::min(right, static_cast<std::size_t>(partialLength));
      left = std::min(left, right);
    }
    return left == right && std::memcmp(a + 1, b + 1, left) == 0;
  }
  std::string left(reinterpret_cast<const char*>(a + 1), size);
  std::string right(reinterpret_cast<const char*>(b + 1), size);
  left.resize(std::strlen(left.c_str()));
  right.resize(std::strlen(right.c_str()));
  if (partialLength > 0) {
    if (left.size() < static_cast<std::size_t>(partialLength) && left.size() != right.size()) return false;
    right.resize(std::min(right.size(), static_cast<std::size_t>(partialLength)));
    left.resize(std::min(left.size(), right.size()));
  }
  return CompareLocaleStrings(locale, left.c_str(), right.c_str(), 0, caseInsensitive) == 0;
}

}  // namespace

bool TDataCursor::LocateByScan(int count, const std::int16_t* fields, int partialLength, bool caseInsensitive,
                               const std::uint8_t* values) {
  MoveToFirst();
  for (; fHasCurrent && !fEOF;) {
    ReadCurrentRecord(1);
    bool all = true;
    for (int k = 0; k < count && all; ++k) {
      const TFieldDescriptor* field = GetTableFieldDesc(fields[k]);
      if (!field) RaiseError(9985);
      all = FieldMatches(*field, fCurrent.data(), values, k == count - 1 ? partialLength : 0, caseInsensitive,
                         fLocale);
    }
    if (all) return true;
    if (!MoveBy(1)) break;
  }
  return false;
}

bool TDataCursor::Locate(int count, const std::int16_t* fields, std::uint8_t* result, int partialLength,
                         bool caseInsensitive, const std::uint8_t* values) {
  if (count < 1 || count > TIndexInfo::kMaxKeyFields) return false;
  for (int k = 0; k < count; ++k)
    if (!GetTableFieldDesc(fields[k])) RaiseError(9985);
  // An index seek sees hidden records too, so a range or an active filter
  // makes the search read the visible records in order. Without an index
  // over all the fields, one over the leading fields narrows the search to
  // the run of records equal in those.
  int prefix = count;
  int slot = -1;
  if (!fRangeActive && !FiltersActive())
    for (; prefix > 0 && slot < 0; --prefix)
      if ((slot = ChooseLocateIndex(prefix, fields, caseInsensitive)) >= 0) break;
  // Where the cursor stood before the search first moved it, so that a
  // locate that finds nothing puts it back: taken once, as a restarted
  // round begins from wherever the last round's search left the cursor.
  struct TStart {
    bool Taken = false;
    std::vector<std::uint8_t> Current;
    std::uint32_t Physical = 0;
    bool HasCurrent = false;
    bool AtBegin = true;
    bool AtEnd = true;
  } start;
  auto leave = [&] {
    if (start.Taken) return;
    start.Taken = true;
    start.Current = fCurrent;
    start.Physical = fPhysical;
    start.HasCurrent = fHasCurrent;
    start.AtBegin = fBOF;
    start.AtEnd = fEOF;
  };
  // Stands on the starting record again in the active order, as after a
  // change by another cursor.
  auto goBack = [&] {
    std::memcpy(fCurrent.data(), start.Current.data(), std::min(fCurrent.size(), start.Current.size()));
    fPhysical = start.Physical;
    fHasCurrent = start.HasCurrent;
    fBOF = start.AtBegin;
    fEOF = start.AtEnd;
    fEntryPending = false;
    if (fActive.Slot == kPhysicalOrder) fLogical = 0;
    Reposition();
    return false;
  };
  const bool found = Restarting([&]() -> bool {
    if (slot < 0) {
      leave();
      if (!LocateByScan(count, fields, partialLength, caseInsensitive, values)) return goBack();
      ReadCurrentRecord(0);
      return true;
    }
    // Seek the first key at or after the values' prefix in the chosen index,
    // then stand on that record in the active order.
    const std::shared_ptr<const TIndexInfo> kept = CachedIndexInfo(static_cast<std::uint8_t>(slot));
    const TIndexInfo& chosen = *kept;
    std::uint8_t key[TIndexInfo::kMaxKeyLength];
    BuildKey(chosen, values, key);
    std::size_t length = KeyPrefixLength(chosen, prefix);
    const TFieldDescriptor& lastField = *chosen.Fields[static_cast<std::size_t>(prefix - 1)];
    if (prefix == count && partialLength > 0 && lastField.DataType() == dtString &&
        partialLength < static_cast<int>(lastField.StoredSize()) && values[lastField.Offset()] != 0)
      length = KeyPrefixLength(chosen, count - 1) + 1 + static_cast<std::size_t>(partialLength);
    PadKeyLow(chosen, key, length);
    // Whether the record holds the values: in the run of the chosen index's
    // fields, and with the other fields matching.
    auto matches = [&](const std::uint8_t* record, bool& inRun) {
      inRun = true;
      for (int k = 0; k < prefix && inRun; ++k)
        inRun = FieldMatches(*chosen.Fields[static_cast<std::size_t>(k)], record, values,
                             k == count - 1 ? partialLength : 0, caseInsensitive, fLocale);
      bool rest = inRun;
      for (int k = prefix; k < count && rest; ++k)
        rest = FieldMatches(*GetTableFieldDesc(fields[k]), record, values, k == count - 1 ? partialLength : 0,
                            caseInsensitive, fLocale);
      return rest;
    };
    // Mostly the first record at or after the key holds the values: the
    // cursor then goes to it in the active order without standing in the
    // chosen index first (the active index stays as it is), and mostly
    // without seeking its entry there before a step or a record number
    // needs it. Otherwise (and where computed fields would see the cursor
    // between) the walk below decides.
    if (fActive.Slot != kPhysicalOrder && fActive.Slot != kNoIndexSelected && !fHasComputed) {
      const std::uint32_t n = RecordAtOrAfterKey(chosen, key);
      if (n != 0) {
        if (!ReadRecordImage(n, fScratch.data(), 0)) throw TCursorRestart();
        NotePhysical(fScratch.data(), n);
        bool inRun = false;
        if (matches(fScratch.data(), inRun)) {
          std::uint8_t activeKey[TIndexInfo::kMaxKeyLength];
          BuildKey(fActive, fScratch.data(), activeKey);
          if (StandOnLocatedRecord(n, activeKey)) return true;
          leave();
          if (SeekKey(activeKey, false, false)) {
            ReadCurrentRecord(0);
            return true;
          }
        }
      }
    }
    leave();
    const TIndexInfo active = fActive;
    struct TRestore {
      TDataCursor& cursor;
      const TIndexInfo& active;
      ~TRestore() { cursor.fActive = active; }
    } restore{*this, active};
    fActive = chosen;
    SeekKey(key, true, false);
    bool all = false;
    for (;;) {
      if (!fHasCurrent || fEOF) break;
      ReadCurrentRecord(0);
      bool inRun = true;
      all = matches(fCurrent.data(), inRun);
      if (all || !inRun || !MoveBy(1)) break;
    }
    fActive = active;
    if (!all) return goBack();
    std::vector<std::uint8_t> record(fCurrent.begin(), fCurrent.end());
    if (fActive.Slot == kPhysicalOrder) {
      fLogical = 0;
    } else {
      BuildKey(fActive, record.data(), key);
      SeekKey(key, false, false);
    }
    // The record in the active order, read under the same hold as the search.
    ReadCurrentRecord(0);
    return true;
  });
  if (found && result) std::memcpy(result, fCurrent.data(), fRecordSize);
  return found;
}
