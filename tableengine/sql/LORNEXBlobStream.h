#pragma once

#include <cstdint>

#include "tableengine/sql/DataSetTypes.h"

class TField;
class TLORNEXBaseDataSet;

// Reads and writes the BLOB, memo or graphic field of an engine dataset's
// current record in pieces, through the cursor's open BLOB, which keeps the
// contents in memory until the record is posted or cancelled. A stream
// without a record buffer (or on a dataset without a cursor) reads and
// writes nothing.
class TLORNEXBlobStream {
public:
  enum TSeekOrigin { soBeginning, soCurrent, soEnd };

  // Write mode empties the BLOB first; read-write keeps its contents.
  // Raises "Field '%s' cannot be modified" for a read-only field, "Table is
  // not in edit or insert mode" for a writing stream on a table or query
  // that is not editing, and "Invalid class typecast" for a field of a
  // dataset that is not the engine's.
  TLORNEXBlobStream(TField& field, TBlobStreamMode mode);
  // A stream that wrote leaves the BLOB open in the record for the post
  // and marks the field modified; others close their open.
  ~TLORNEXBlobStream();
  TLORNEXBlobStream(const TLORNEXBlobStream&) = delete;
  TLORNEXBlobStream& operator=(const TLORNEXBlobStream&) = delete;

  // Bytes copied from the position on (fewer at the end, 0 beyond it).
  std::int32_t Read(void* target, std::int32_t count);
  // Writes at the position, growing the BLOB; the answer is count.
  std::int32_t Write(const void* source, std::int32_t count);
  // The new position; one below 0 reads and writes nothing.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin);
  // Grows with zero bytes or cuts; the current length changes nothing.
  void SetSize(std::int64_t size);
  // Cuts the BLOB at the position.
  void Truncate();
  std::int64_t GetBlobSize() const;
  std::int64_t Position() const { return fPosition; }
  bool Opened() const { return fOpened; }

private:
  bool ShowsShadowRecord() const;

  TField& fField;
  TLORNEXBaseDataSet* fDataSet;
  std::uint8_t* fRecord = nullptr;  // the dataset's buffer of its state at creation
  int fFieldNo;
  bool fOpened = false;
  bool fModified = false;  // this stream changed the BLOB
  std::int64_t fPosition = 0;
};
