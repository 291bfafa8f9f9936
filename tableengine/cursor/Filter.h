#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tableengine/storage/RecordsBitmap.h"

class TDataCursor;
class TExpToken;

// The callback filter's test: owner, record length, record, physical number.
using TFilterCallback = std::function<bool(void* owner, std::uint16_t length, const std::uint8_t* record,
                                           std::uint32_t physical)>;

// One filter of a cursor: an expression over the table's columns or a
// callback asked about each record, with the bitmap of the records it
// accepts (one bit per physical record).
class TFilter {
public:
  TFilter(TDataCursor& cursor, TExpToken* expression, bool ownsExpression, void* callbackOwner,
          TFilterCallback callback, bool refines);
  ~TFilter();
  TFilter(const TFilter&) = delete;
  TFilter& operator=(const TFilter&) = delete;

  TDataCursor& Cursor;
  bool OwnsExpression;
  TExpToken* Expression;
  void* CallbackOwner;
  TFilterCallback Callback;
  TRecordsBitmap Bitmap;
  bool Active = false;
  bool IsCallback;
  std::uint8_t OptimizeLevel = 0;
  bool Refines;
  bool Reordered = false;
  // With each evaluation: whether the expression reads only stored fields of
  // its own record and answers alike for alike values, and those fields.
  bool ReadsOnlyFields = false;
  std::vector<std::uint16_t> ReadFields;
};
