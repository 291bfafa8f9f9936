#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "tableengine/storage/IndexDescriptor.h"
#include "tableengine/storage/IndexFileHeader.h"

class TFieldDescriptor;

using TIndexSlots = std::array<TIndexDescriptor, TIndexFileHeader::kSlotCount>;

// What the checks of an index file's header need to know of the table.
struct TIndexHeaderCheckContext {
  // The table's field of that number (-1 RecordID, -2 RecordHash), or none.
  std::function<const TFieldDescriptor*(std::int16_t number)> FindField;
  std::int32_t PageSize = 0;
  std::int32_t PageCount = 0;
  // Also checks the key field types (no BLOB keys, text-index fields of
  // string or MEMO type), as verification does.
  bool CheckFieldTypes = false;
  // Receives one line per finding.
  std::function<void(const std::string& line)> Log;
};

// An index name may start with a letter, "_" or a byte 128-254.
bool IsIndexNameStart(unsigned char c);
// Index names are equal when trimmed and compared without regard to case.
bool SameIndexName(const std::string& first, const std::string& second);

// The sum over the key fields of key width + 1 (0 when a field is unknown),
// before the RecordID suffix of a non-unique index.
int IndexKeySum(const TIndexDescriptor& descriptor, const TIndexHeaderCheckContext& context);

// Runs the checks in their fixed order over the header and the slots in use.
// With verifyOnly nothing changes and the bare findings are logged;
// otherwise each is mended and logged with its ending, the slots marked for
// removal are removed and the format version is set to 6. True when nothing
// was found.
bool CheckIndexHeader(TIndexFileHeader& header, TIndexSlots& slots, bool verifyOnly,
                      const TIndexHeaderCheckContext& context);

// Removes secondary slot 1-30: the later slots and their root and data pages
// move down, slot 30 becomes empty and the secondary count drops by one.
void RemoveIndexSlot(TIndexFileHeader& header, TIndexSlots& slots, int slot);
