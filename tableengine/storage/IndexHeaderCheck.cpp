/*
 * Checks an index file's header and descriptor slots against the fields and page count of its
 * table, and mends them on request. CheckIndexHeader first probes the caller's own objects and
 * stops at the first finding by an exception. Only then does it run the same checks on copies,
 * where every finding is logged and later checks see earlier mends. A repair ends by removing the
 * marked slots and setting the version, and then copies the result back.
 */
#include "tableengine/storage/IndexHeaderCheck.h"

#include <algorithm>

#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/IndexKeys.h"
#include "tableengine/storage/ShortString.h"

namespace {

// Every byte up to and including the space counts as blank. The cast to unsigned keeps bytes from
// 128 up, which would be negative in a signed char, from being trimmed. Blank text gives an empty
// string.
std::string Trimmed(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

// The stored length byte of a name, even when it is damaged.
std::size_t StoredNameLength(const TIndexDescriptor& d) { return d.Bytes()[TIndexDescriptor::kOfsName]; }

bool IsTextField(const TFieldDescriptor& field) {
  return field.DataType() == dtString || (field.DataType() == dtBlob && field.SubType() == stMemo);
}

// Thrown by a probing checker at its first finding, before anything is mended.
struct TFirstFinding {};

// Holds the header and the context by reference, so both must outlive the checker. The result
// starts as valid, and one finding makes it invalid for good.
class TIndexChecker {
public:
  // A probing checker stops at the first finding; each mend follows a
  // finding, so until then it changes nothing and logs nothing.
  TIndexChecker(TIndexFileHeader& header, bool verifyOnly, const TIndexHeaderCheckContext& context,
                bool probe = false)
      : fHeader(header), fVerifyOnly(verifyOnly), fProbe(probe), fContext(context) {}

  // Must be called before the mend it announces: when probing, the throw here is what keeps the
  // caller's header and slots unchanged. A verify-only run logs the bare message, though the mend
  // still happens on its copies.
  void Finding(const std::string& message, const std::string& fixedEnding) {
    if (fProbe) throw TFirstFinding();
    fValid = false;
    if (fContext.Log) fContext.Log(fVerifyOnly ? message : message + fixedEnding);
  }
  bool Valid() const { return fValid; }

  // Page 0 stands for no page. With a page count of 10, pages 0-10 pass and 11 fails. The test for
  // a positive count comes before the cast, which would turn a negative count into a huge limit.
  bool ValidPage(std::uint32_t page) const {
    return page == 0 || (fContext.PageCount > 0 && page <= static_cast<std::uint32_t>(fContext.PageCount));
  }

  // A name with a bad start gets an underscore in front, so "1st" becomes "_1st" and an empty name
  // becomes "_". Slot 0 does not come here, since the primary index has no name.
  void CheckName(TIndexSlots& slots, int slot) {
    TIndexDescriptor& d = slots[static_cast<std::size_t>(slot)];
    const std::string name = d.Name();
    if (name.empty() || !IsIndexNameStart(static_cast<unsigned char>(name[0]))) {
      Finding("Invalid index name for index " + name, ", error fixed");
      d.SetName("_" + name);
    } else if (StoredNameLength(d) > TIndexDescriptor::kMaxNameLength) {
      Finding("Invalid index name (too long) for index " + name, ", error fixed");
      d.SetName(name);
    }
    // Looks at the lower secondary slots only, so the first holder of a name keeps it and the
    // later one is renamed.
    for (int other = 1; other < slot; ++other) {
      if (!SameIndexName(slots[static_cast<std::size_t>(other)].Name(), d.Name())) continue;
      Finding("Duplicate index name for index " + d.Name(), ", error fixed");
      d.SetName("_" + d.Name());
      break;
    }
  }

  // Drops key fields that follow a gap or are not fields of the table;
  // answers the number of fields listed.
  int CheckKeyFields(TIndexDescriptor& d, bool textIndex) {
    // k moves on only past a good field. After a removal the next field has moved to k and is
    // checked there. With the fields 3, 0, 5 the gap at k = 2 is dropped, 5 moves to place 2, and
    // the answer is 2 when both fields exist.
    int k = 1;
    while (k <= TIndexDescriptor::kMaxFieldCount) {
      const std::int16_t number = d.KeyField(k);
      bool bad = false;
      if (number == 0) {
        // A later key field is one with a byte that is not zero.
        const std::uint8_t* fields = d.Bytes() + TIndexDescriptor::kOfsKeyFields;
        // k counts from 1, so the range starts at the field after k. At the last field it is
        // empty, and the zero is taken as the end of the list.
        const bool later = std::any_of(fields + 2 * static_cast<std::size_t>(k),
                                       fields + 2 * static_cast<std::size_t>(TIndexDescriptor::kMaxFieldCount),
                                       [](std::uint8_t byte) { return byte != 0; });
        if (!later) break;
        bad = true;
      } else {
        const TFieldDescriptor* field = fContext.FindField ? fContext.FindField(number) : nullptr;
        // The text index takes no system fields, whose numbers are negative.
        bad = field == nullptr || (textIndex && number < 0);
        // A field of the wrong type is reported but stays in the index, so the finding has no
        // ending and bad stays false.
        if (!bad && fContext.CheckFieldTypes) {
          if (textIndex ? !IsTextField(*field) : field->DataType() == dtBlob)
            Finding("Invalid field number " + std::to_string(number) + " in index " + d.Name(), "");
        }
      }
      if (!bad) {
        ++k;
        continue;
      }
      Finding("Invalid field number " + std::to_string(number) + " in index " + d.Name(),
              ", error fixed and field removed from index");
      // The descending flags move together with their fields, or the remaining fields would sort
      // in the wrong direction.
      for (int j = k; j < TIndexDescriptor::kMaxFieldCount; ++j) {
        d.SetKeyField(j, d.KeyField(j + 1));
        d.SetDescending(j, d.Descending(j + 1));
      }
      d.SetKeyField(TIndexDescriptor::kMaxFieldCount, 0);
      d.SetDescending(TIndexDescriptor::kMaxFieldCount, false);
    }
    // k stands one past the last good field, also when the list is full.
    return k - 1;
  }

  void CheckFieldCount(TIndexDescriptor& d, int listed) {
    if (d.FieldCount() == listed) return;
    Finding("Invalid key field count of " + std::to_string(d.FieldCount()) + " for index " + d.Name(),
            ", error fixed");
    d.SetFieldCount(static_cast<std::uint8_t>(listed));
  }

  void CheckPages(int slot, const std::string& name) {
    if (!ValidPage(fHeader.RootPage(slot))) Finding("Invalid root page pointer for index " + name, ", error fixed");
    if (!ValidPage(fHeader.DataPage(slot)))
      Finding("Invalid data root page pointer for index " + name, ", error fixed");
  }

  void CheckIndex(TIndexSlots& slots, int slot) {
    TIndexDescriptor& d = slots[static_cast<std::size_t>(slot)];
    if (slot > 0) {
      CheckName(slots, slot);
    } else if (!d.Name().empty() || !d.Unique() || d.KeyField(1) == 0) {
      Finding("Invalid primary index definition", ", error fixed");
      d.SetName("");
      d.SetUnique(true);
      if (d.KeyField(1) == 0) d.MakeDefaultPrimary();
    }
    // Must come before the sum: a single unknown field left in the list would make the sum 0 and
    // cost the whole index.
    const int listed = CheckKeyFields(d, false);
    const int sum = IndexKeySum(d, fContext);
    // With a page size of 4096 the limit is (4096 - 13) / 3 = 1361, well below 4106.
    const int limit = std::min(4106, (fContext.PageSize - 13) / 3);
    if (sum <= 0 || sum > limit) {
      Finding("Invalid key size of " + std::to_string(sum) + " for index " + d.Name(),
              ", error fixed and index removed");
      // A secondary index is only marked here, because removing it now would move the later slots
      // while the caller is still looping over them. FinishRepair removes it.
      if (slot > 0) {
        d.SetRemovalMark(true);
      } else {
        d.MakeDefaultPrimary();  // the primary index cannot be removed
      }
      CheckPages(slot, d.Name());
      return;
    }
    // A non-unique key ends with the four-byte RecordID. One four-byte field gives a sum of 5, so
    // the key size is 5 when unique and 9 otherwise.
    const int keySize = sum + (d.Unique() ? 0 : 4);
    if (d.KeySize() != keySize) {
      Finding("Invalid key size of " + std::to_string(d.KeySize()) + " for index " + d.Name(), ", error fixed");
      d.SetKeySize(static_cast<std::uint16_t>(keySize));
    }
    CheckFieldCount(d, listed);
    CheckPages(slot, d.Name());
  }

  // The text index has a fixed definition, so one differing value is enough to set it anew. This
  // happens before its key fields are checked, so that they are judged on the mended slot.
  void CheckTextIndex(TIndexSlots& slots) {
    TIndexDescriptor& d = slots[TIndexFileHeader::kTextIndexSlot];
    if (d.Name() != "Sys Text" || d.KeySize() != TIndexDescriptor::kTextIndexKeySize || d.Compression() != 3 ||
        !d.TextIndexMark()) {
      Finding("Invalid index definition for index " + d.Name(), ", error fixed");
      d.MakeTextIndex();
    }
    const int listed = CheckKeyFields(d, true);
    CheckFieldCount(d, listed);
    CheckPages(TIndexFileHeader::kTextIndexSlot, d.Name());
  }

private:
  TIndexFileHeader& fHeader;
  bool fVerifyOnly;
  bool fProbe;
  const TIndexHeaderCheckContext& fContext;
  bool fValid = true;
};

}  // namespace

bool IsIndexNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 128 && c <= 254);
}

bool SameIndexName(const std::string& first, const std::string& second) {
  return SameTextAscii(Trimmed(first), Trimmed(second));
}

int IndexKeySum(const TIndexDescriptor& descriptor, const TIndexHeaderCheckContext& context) {
  int sum = 0;
  for (int k = 1; k <= TIndexDescriptor::kMaxFieldCount; ++k) {
    const std::int16_t number = descriptor.KeyField(k);
    // An empty list also gives 0, so the caller's test for a sum above 0 catches both cases.
    if (number == 0) break;
    const TFieldDescriptor* field = context.FindField ? context.FindField(number) : nullptr;
    if (!field) return 0;
    sum += KeyFieldWidth(*field) + 1;
  }
  return sum;
}

namespace {

// The checks in their order; the findings of later ones see the mends of earlier ones.
void RunIndexChecks(TIndexChecker& checker, TIndexFileHeader& header, TIndexSlots& slots) {
  if (!checker.ValidPage(header.FirstFreePage())) checker.Finding("Invalid free index page pointer", ", error fixed");
  // A damaged count such as 200 is cut to 30, which keeps the loop off the text index in slot 31.
  const int count = std::min<int>(header.SecondaryCount(), TIndexFileHeader::kMaxSecondaryCount);
  for (int slot = 0; slot <= count; ++slot) checker.CheckIndex(slots, slot);
  checker.CheckTextIndex(slots);
}

// The repair's last steps: the slots marked for removal go, the version is set.
void FinishRepair(TIndexFileHeader& header, TIndexSlots& slots) {
  const int count = std::min<int>(header.SecondaryCount(), TIndexFileHeader::kMaxSecondaryCount);
  // Runs from the last slot down because each removal moves the later slots down by one. Going up
  // with slots 3 and 4 marked, the old slot 4 would land in 3 and be skipped.
  for (int slot = count; slot >= 1; --slot)
    if (slots[static_cast<std::size_t>(slot)].RemovalMark()) RemoveIndexSlot(header, slots, slot);
  header.SetFormatVersion(TIndexFileHeader::kFormatVersion);
}

}  // namespace

bool CheckIndexHeader(TIndexFileHeader& header, TIndexSlots& slots, bool verifyOnly,
                      const TIndexHeaderCheckContext& context) {
  // A sound header, the usual case, is checked in place: the probe changes
  // nothing before its first finding.
  try {
    TIndexChecker probe(header, verifyOnly, context, true);
    RunIndexChecks(probe, header, slots);
    // Needed without findings too, since a slot may already carry the removal mark and the version
    // must be set.
    if (!verifyOnly) FinishRepair(header, slots);
    return true;
  } catch (const TFirstFinding&) {
  }
  // Findings are made and mended on copies, so that a verify-only check
  // changes nothing and a repair that fails leaves the header as it was.
  TIndexFileHeader workHeader = header;
  TIndexSlots work = slots;
  TIndexChecker checker(workHeader, verifyOnly, context);
  RunIndexChecks(checker, workHeader, work);
  if (verifyOnly) return checker.Valid();
  FinishRepair(workHeader, work);
  header = workHeader;
  slots = work;
  // False after a successful repair as well: the answer tells whether something was found, not
  // whether the header is still faulty.
  return checker.Valid();
}

// Works on the header and slots in memory only and does not touch the pages of the removed index's
// tree. Slot 0 and the text index are refused without an error. Removing slot 3 of 5 moves 4 to 3
// and 5 to 4 and leaves a count of 4.
void RemoveIndexSlot(TIndexFileHeader& header, TIndexSlots& slots, int slot) {
  const int last = TIndexFileHeader::kMaxSecondaryCount;
  if (slot < 1 || slot > last) return;
  for (int s = slot; s < last; ++s) {
    slots[static_cast<std::size_t>(s)] = slots[static_cast<std::size_t>(s + 1)];
    header.SetRootPage(s, header.RootPage(s + 1));
    header.SetDataPage(s, header.DataPage(s + 1));
  }
  // After the move slot 30 still holds what was copied to 29, so it must be emptied.
  slots[static_cast<std::size_t>(last)].Clear();
  header.SetRootPage(last, 0);
  header.SetDataPage(last, 0);
  // The test keeps a count of 0 from wrapping to 255.
  if (header.SecondaryCount() > 0) header.SetSecondaryCount(static_cast<std::uint8_t>(header.SecondaryCount() - 1));
}
