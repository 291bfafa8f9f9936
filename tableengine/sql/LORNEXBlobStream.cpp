/*
 * Gives piecewise access to one BLOB field of a dataset's current record, forwarding each call to
 * the dataset's cursor with the field number and the record buffer captured at construction. The
 * constructor opens the BLOB and sets fOpened, which reads, writes, seeks and size changes test
 * first, so a stream that found no record stays inert. The position is kept here, not in the
 * cursor, and is passed along as an offset. Changes set fModified, from which the destructor
 * decides whether the BLOB stays open for the post and whether the dataset is told of a change.
 */
#include "tableengine/sql/LORNEXBlobStream.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "foundation/Termination.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DataSet.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXBaseDataSet.h"
#include "tableengine/sql/LORNEXDataSet.h"

namespace {

// Read and Write refuse a position above this and Truncate clamps to it, so narrowing fPosition to
// 32 bits loses nothing.
constexpr std::int64_t kMaxBlobOffset = 0x7FFFFFFF;

TLORNEXBaseDataSet* EngineDataSetOf(const TField& field) {
  auto* dataSet = dynamic_cast<TLORNEXBaseDataSet*>(field.DataSet());
  if (!dataSet) DatabaseError(QStringLiteral("Invalid class typecast"));
  return dataSet;
}

bool IsEditing(TDataSetState state) { return state == dsEdit || state == dsInsert || state == dsSetKey; }

}  // namespace

TLORNEXBlobStream::TLORNEXBlobStream(TField& field, TBlobStreamMode mode)
    : fField(field), fDataSet(EngineDataSetOf(field)), fFieldNo(field.FieldNo()) {
  if (!fDataSet->GetActiveRecordBuffer(fRecord) || !fRecord) return;
  // A field already modified in this edit has its BLOB open in the record, so neither the checks
  // nor the open are repeated. The filter and old-value states show a different buffer and
  // therefore open regardless of that flag.
  if (ShowsShadowRecord() || !fField.Modified()) {
    std::uint8_t openMode = TDataCursor::kBlobRead;
    if (mode != bmRead) {
      if (fField.ReadOnly())
        DatabaseErrorAgainst(fDataSet, QStringLiteral("Field '%1' cannot be modified").arg(fField.DisplayLabel()));
      openMode = TDataCursor::kBlobReadWrite;
      if (!IsEditing(fDataSet->State())) {
        if (dynamic_cast<TLORNEXDataSet*>(fDataSet))
          DatabaseErrorAgainst(fDataSet, QStringLiteral("Table is not in edit or insert mode"));
        // A record dataset outside editing reads only.
        openMode = TDataCursor::kBlobRead;
        // Lowering the mode as well keeps the bmWrite step below from truncating a BLOB that was
        // opened only for reading.
        mode = bmRead;
      }
    }
    // A writing open is the engine's own, so that the post that stores the
    // contents and the cancel that drops them both free it.
    if (TDataCursor* cursor = fDataSet->Cursor())
      cursor->OpenBlob(fFieldNo, fRecord, openMode == TDataCursor::kBlobReadWrite, openMode);
  }
  // Must precede Truncate, which does nothing on an unopened stream. Truncate sets fModified, so a
  // bmWrite stream that never writes still counts as a change and leaves the BLOB empty.
  fOpened = true;
  if (mode == bmWrite) {
    fPosition = 0;
    Truncate();
  }
}

TLORNEXBlobStream::~TLORNEXBlobStream() {
  if (!fOpened) return;
  // An exception leaving a destructor would end the program, so failures go to the application's
  // handler instead.
  try {
    // Marked before the test below: once modified, the field fails that test and its BLOB stays
    // open for the post. In the filter and old-value states it is freed anyway.
    if (fModified) fField.SetModified(true);
    if (ShowsShadowRecord() || !fField.Modified()) {
      if (TDataCursor* cursor = fDataSet->Cursor()) cursor->FreeBlob(fFieldNo, fRecord);
    }
    if (fModified) fDataSet->FieldChanged(&fField);
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  } catch (...) {
    HandleApplicationException(std::runtime_error("Unknown exception"));
  }
}

bool TLORNEXBlobStream::ShowsShadowRecord() const {
  const TDataSetState state = fDataSet->State();
  return state == dsFilter || state == dsOldValue;
}

std::int32_t TLORNEXBlobStream::Read(void* target, std::int32_t count) {
  TDataCursor* cursor = fDataSet->Cursor();
  if (!fOpened || !cursor || count <= 0 || fPosition < 0 || fPosition > kMaxBlobOffset) return 0;
  const std::uint32_t copied = cursor->ReadBlobData(fFieldNo, fRecord, static_cast<std::uint32_t>(count),
                                                    static_cast<std::uint8_t*>(target),
                                                    static_cast<std::uint32_t>(fPosition));
  fPosition += copied;
  return static_cast<std::int32_t>(copied);
}

std::int32_t TLORNEXBlobStream::Write(const void* source, std::int32_t count) {
  TDataCursor* cursor = fDataSet->Cursor();
  if (!fOpened || !cursor || count < 0 || fPosition < 0 || fPosition > kMaxBlobOffset) return 0;
  cursor->WriteBlobData(fFieldNo, fRecord, static_cast<std::uint32_t>(count),
                        static_cast<const std::uint8_t*>(source), static_cast<std::uint32_t>(fPosition));
  fPosition += count;
  fModified = true;
  return count;
}

// The result is not clamped. On a BLOB of 10 bytes, soEnd with -4 gives 6, while -20 gives -10,
// which is kept and makes Read and Write return 0 until the position is moved back.
std::int64_t TLORNEXBlobStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  if (!fOpened) return 0;
  switch (origin) {
    case soBeginning: fPosition = offset; break;
    case soCurrent: fPosition += offset; break;
    case soEnd: fPosition = GetBlobSize() + offset; break;
  }
  return fPosition;
}

void TLORNEXBlobStream::SetSize(std::int64_t size) {
  TDataCursor* cursor = fDataSet->Cursor();
  if (!fOpened || !cursor || size < 0) return;
  const std::int64_t length = GetBlobSize();
  if (size == length) return;
  // Beyond the largest BLOB the cursor refuses the size (10029).
  const auto target = static_cast<std::uint32_t>(std::min<std::int64_t>(size, 0xFFFFFFFF));
  // Writing no bytes at the new end is what extends the BLOB: from length 40 to size 100, 0 bytes
  // are written at offset 100. fPosition stays where it was in both cases.
  if (size > length)
    cursor->WriteBlobData(fFieldNo, fRecord, 0, nullptr, target);
  else
    cursor->TruncateBlob(fFieldNo, fRecord, target);
  fModified = true;
}

void TLORNEXBlobStream::Truncate() {
  TDataCursor* cursor = fDataSet->Cursor();
  if (!fOpened || !cursor) return;
  cursor->TruncateBlob(fFieldNo, fRecord,
                       static_cast<std::uint32_t>(std::clamp<std::int64_t>(fPosition, 0, kMaxBlobOffset)));
  fModified = true;
}

std::int64_t TLORNEXBlobStream::GetBlobSize() const {
  TDataCursor* cursor = fDataSet->Cursor();
  if (!fOpened || !cursor) return 0;
  return cursor->GetBlobSize(fFieldNo, fRecord);
}
