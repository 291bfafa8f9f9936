/*
 * Works out the record length and BLOB count of a new table in one pass over its fields; the first
 * limit broken ends it with an error code and RecordLength still 0.
 */
#include "tableengine/storage/DataFileLayout.h"

namespace DataFileLayout {

TRecordLayout ComputeRecordLayout(const std::vector<TFieldDescriptor>& fields) {
  TRecordLayout layout;
  std::uint32_t running = kRecordPrefixSize;
  for (const TFieldDescriptor& field : fields) {
    if (field.DataType() == 3) {
      if (layout.BlobFieldCount >= kMaxBlobFieldCount) {
        layout.ErrorCode = 9498;
        return layout;
      }
      ++layout.BlobFieldCount;
    }
    if (!field.Calculated()) running += field.StoredSize() + 1u;
  }
  // Stored sizes 4 and 20 give 25 + 5 + 21 = 51, rounded up to 56.
  running = RoundRecordLength(running);
  if (running > kMaxRecordLength) {
    layout.ErrorCode = 9477;
    return layout;
  }
  layout.RecordLength = running;
  return layout;
}

}  // namespace DataFileLayout
