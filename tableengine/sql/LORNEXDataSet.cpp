/*
 * Implements a dataset whose records come from an engine cursor: it opens and closes the cursor,
 * moves it, copies records into the dataset's buffers and turns edits into cursor calls.
 * InternalOpen creates the cursor and derives from it the buffer layout that the later code relies
 * on: record bytes, calculated values, record info, bookmark. Field access picks its buffer by the
 * dataset's state, so one call may reach the current record, its old values, a search key or a
 * filter's record. The cursor can move away from the displayed record, and the bookmark kept in
 * each buffer is the way back.
 */
#include "tableengine/sql/LORNEXDataSet.h"

#include <QStringBuilder>
#include <algorithm>
#include <cstring>

#include "foundation/Termination.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/FieldValues.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace {

// RecordInfo: the record number (signed 32-bit) and the bookmark flag.
constexpr std::uint16_t kRecordInfoSize = 5;

}  // namespace

TLORNEXDataSet::TLORNEXDataSet(TComponent* owner) : TLORNEXBaseDataSet(owner) {}

TLORNEXDataSet::~TLORNEXDataSet() {
  SetUpdateObject(nullptr);
  try {
    // Closed here and not left to a base destructor, where virtual calls would no longer reach
    // this class's InternalClose and the cursor would not be freed by it.
    Close();
  } catch (...) {
    // A close that fails while the component goes has nobody to report to.
  }
}

void TLORNEXDataSet::SetReadAheadCount(std::int32_t count) {
  if (count <= 0 || count == fReadAheadCount) return;
  fReadAheadCount = count;
  // An open cursor gets the new count at once; a closed dataset hands it over in InternalOpen.
  if (Active() && Cursor()) Cursor()->ReadAheadCount = count;
}

void TLORNEXDataSet::SetAutoDisplayLabels(bool value) {
  if (value == fAutoDisplayLabels) return;
  fAutoDisplayLabels = value;
  // Switching the option off changes no labels, as the call then returns at once; descriptions
  // already applied stay.
  ApplyDisplayLabels();
}

// ---- opening and closing ----

void TLORNEXDataSet::ApplyDisplayLabels() {
  if (!fAutoDisplayLabels || !Cursor()) return;
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Field(i);
    // Cursor columns are numbered from 1, so a field with a lower number, such as a calculated
    // one, has no description to take.
    if (field->FieldNo() < 1) continue;
    const QString description = QString::fromStdString(Cursor()->GetFieldDesc(field->FieldNo()).Description());
    if (!description.isEmpty()) field->SetDisplayLabel(description);
  }
}

void TLORNEXDataSet::ApplyFieldOrigins() {
  if (!Cursor()) return;
  const QString table = QString::fromStdString(Cursor()->GetDisplayName());
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Field(i);
    if (field->FieldNo() >= 1) field->SetOrigin(table % QLatin1Char('.') % field->FieldName());
  }
}

void TLORNEXDataSet::ClearFieldDefs() { FieldDefs().Clear(); }

void TLORNEXDataSet::InternalInitFieldDefs() {
  ClearFieldDefs();
  TDataCursor* cursor = Cursor();
  if (!cursor) return;
  for (int n = 1; n <= cursor->GetFieldCount(); ++n) AddFieldDefinition(DecodeFieldDescriptor(cursor->GetFieldDesc(n)));
}

void TLORNEXDataSet::ReadIndexInfo() {
  fKeyFieldCount = 0;
  TDataCursor* cursor = Cursor();
  // Leaves the count at 0 for a live result or physical order. IsIndexField then matches nothing,
  // and key entry in SetFieldData skips its index check.
  if (!cursor || cursor->LiveResult || cursor->ActiveIndex() == TDataCursor::kPhysicalOrder) return;
  const TIndexInfo& index = cursor->ActiveIndexInfo();
  fKeyFieldCount = std::min<int>(index.FieldCount, 128);
  for (int k = 0; k < fKeyFieldCount; ++k)
    fKeyFieldNumbers[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(index.FieldNumbers[static_cast<std::size_t>(k)]);
}

// Needs the cursor and the bound fields. With a record of 100 bytes, 20 bytes of calculated values
// and a 12-byte bookmark, the info starts at 120, the bookmark at 125, and the buffer has 137
// bytes. Both offsets are held in 16 bits, so they must not exceed 65535.
void TLORNEXDataSet::ComputeBufferLayout() {
  TDataCursor* cursor = Cursor();
  fRecordSize = cursor->GetRecordSize();
  fBookmarkSize = cursor->GetBookmarkSize();
  fInfoOffset = static_cast<std::uint16_t>(fRecordSize + CalcFieldsSize());
  fBookmarkOffset = static_cast<std::uint16_t>(fInfoOffset + kRecordInfoSize);
  fBufferSize = static_cast<std::uint32_t>(fBookmarkOffset) + fBookmarkSize;
}

void TLORNEXDataSet::InitKeyBuffer(TKeyBuffer& buffer) {
  buffer.Modified = false;
  buffer.FieldCount = 0;
  // A key buffer holds only the record part, with no info or bookmark, and its size is right only
  // once fRecordSize has been read from the cursor.
  buffer.Record.assign(fRecordSize, 0);
}

void TLORNEXDataSet::AllocKeyBuffers() {
  for (TKeyBuffer& buffer : fKeyBuffers) InitKeyBuffer(buffer);
  // No key entry is under way after an open, so GetActiveRecordBuffer has no buffer to give in the
  // key state until one is chosen.
  fKeyBuffer = nullptr;
}

void TLORNEXDataSet::InternalOpen() {
  fRecordNumberPending = false;
  ForgetLocateFields();
  TDataCursor* cursor = CreateCursor();
  if (!cursor) DatabaseErrorAgainst(this, QStringLiteral("Error creating table handle"));
  SetCursor(cursor);
  fRecordSize = cursor->GetRecordSize();
  fBookmarkSize = cursor->GetBookmarkSize();
  fCanModify = !cursor->ReadOnly;
  // Definitions left from an earlier open are marked stale, because the new cursor may have other
  // columns; the fields created below depend on them.
  FieldDefs().SetUpdated(false);
  UpdateFieldDefs();
  ReadIndexInfo();
  DestroyFields();
  CreateFields();
  BindFields(true);
  ApplyDisplayLabels();
  ApplyFieldOrigins();
  // Has to follow the creation and binding of the fields, which determine CalcFieldsSize, and
  // precede the buffers below, which are sized by its result.
  ComputeBufferLayout();
  fOldValues.assign(fBufferSize, 0);
  fTempBuffer.assign(fBufferSize, 0);
  AllocKeyBuffers();
  cursor->ReadAheadCount = fReadAheadCount;
  CursorOpened();
  // Filters come last, when the cursor, the fields and the buffers they work with are all in
  // place.
  if (Filtered()) ActivateFilters();
  // The open's First puts the cursor at the beginning.
}

void TLORNEXDataSet::InternalClose() {
  fRecordNumberPending = false;
  ForgetLocateFields();
  fExpressionFilter = nullptr;
  fCallbackFilter = nullptr;
  fFindFiltersActive = false;
  for (TKeyBuffer& buffer : fKeyBuffers) buffer = TKeyBuffer{};
  fKeyBuffer = nullptr;
  fOldValues.clear();
  fTempBuffer.clear();
  // Fields are unbound and destroyed while the cursor still exists; the cursor goes last, the
  // reverse of the order in InternalOpen.
  BindFields(false);
  DestroyFields();
  fKeyFieldCount = 0;
  fCanModify = false;
  if (Cursor()) {
    FreeCursor();
    // FreeCursor returns early for a LiveResult cursor and leaves the pointer set, so it is
    // dropped here for that case.
    SetCursor(nullptr);
  }
}

void TLORNEXDataSet::FreeCursor() {
  TDataCursor* cursor = Cursor();
  if (!cursor || cursor->LiveResult) return;
  // The dataset lets go of the cursor before closing it, so nothing called during the close finds
  // it through Cursor(). If the close raises, the cursor is still deleted and the error passed on.
  SetCursor(nullptr);
  try {
    cursor->CloseCursor();
  } catch (...) {
    delete cursor;
    throw;
  }
  delete cursor;
}

void TLORNEXDataSet::ForgetLocateFields() {
  // Resolved locate fields are good for one open only, since the field objects are destroyed on
  // close and made anew on open.
  fLocateResolved = false;
  fLocateNames.clear();
  fLocateFields.clear();
  fLocateNumbers.clear();
}

// ---- record buffers ----

std::uint8_t* TLORNEXDataSet::AllocRecordBuffer() {
  // The size comes from ComputeBufferLayout, so it must have run before. The array form has to
  // match the delete[] in FreeRecordBuffer, which also nulls the caller's pointer.
  auto* buffer = new std::uint8_t[fBufferSize];
  std::memset(buffer, 0, fBufferSize);
  return buffer;
}

void TLORNEXDataSet::FreeRecordBuffer(std::uint8_t*& buffer) {
  delete[] buffer;
  buffer = nullptr;
}

std::int32_t TLORNEXDataSet::RecordNumberOf(const std::uint8_t* buffer) const {
  // Returns the stored number as it is, which is 0 while the number is pending; RecNo resolves
  // that before calling this.
  return static_cast<std::int32_t>(ReadUInt32LE(buffer + fInfoOffset));
}

TBookmarkFlag TLORNEXDataSet::BookmarkFlagOf(const std::uint8_t* buffer) const {
  return static_cast<TBookmarkFlag>(buffer[fInfoOffset + 4]);
}

void TLORNEXDataSet::SetRecordInfo(std::uint8_t* buffer, std::int32_t number, TBookmarkFlag flag) {
  // Any info written to the active buffer replaces a deferred number, so a caller that wants to
  // defer must set the flag after this call, as GetRecord does.
  if (buffer == ActiveBuffer()) fRecordNumberPending = false;
  WriteUInt32LE(buffer + fInfoOffset, static_cast<std::uint32_t>(number));
  buffer[fInfoOffset + 4] = static_cast<std::uint8_t>(flag);
}

void TLORNEXDataSet::ClearCalcFields(std::uint8_t* buffer) {
  // Each calculated value starts with a flag byte in which 0 means null, so zeroing the area makes
  // all of them null.
  if (CalcFieldsSize() > 0) std::memset(buffer + fRecordSize, 0, static_cast<std::size_t>(CalcFieldsSize()));
}

void TLORNEXDataSet::InternalInitRecord(std::uint8_t* buffer) {
  // Zeroing the whole buffer also empties the calculated values and the bookmark; the cursor then
  // prepares its own part at the front, and the info is written last.
  std::memset(buffer, 0, fBufferSize);
  if (Cursor()) Cursor()->InitRecord(buffer);
  SetRecordInfo(buffer, 0, bfInserted);
}

// ---- fetching and navigation ----

TGetResult TLORNEXDataSet::GetRecord(std::uint8_t* buffer, TGetMode mode, bool doCheck) {
  TDataCursor* cursor = Cursor();
  if (!cursor) return grError;
  std::uint16_t code = 0;
  std::string message;
  // Results arrive both as returned codes and as exceptions; the latter are turned into a code and
  // a message so that the switch below treats both alike.
  try {
    switch (mode) {
      case gmCurrent:
        if (fLocatedInTemp && buffer == ActiveBuffer()) {
          // The record the locate just copied out, as a read would find it.
          fLocatedInTemp = false;
          // The code stays 0, so the success branch below adds the record info, calculated values
          // and bookmark that this copy leaves out. The flag was cleared first because the copy
          // serves one read only.
          std::memcpy(buffer, fTempBuffer.data(), fRecordSize);
        } else {
          code = cursor->GetCurrentRecord(buffer, false);
        }
        break;
      case gmNext:
      case gmPrior:
        // The cursor clears the record at either end; the buffer keeps the
        // record it showed.
        fStepBuffer.assign(buffer, buffer + fRecordSize);
        code = mode == gmNext ? cursor->GetNextRecord(buffer) : cursor->GetPriorRecord(buffer);
        if (code == LORNEX_EOF || code == LORNEX_BOF) std::memcpy(buffer, fStepBuffer.data(), fRecordSize);
        break;
    }
  } catch (const std::exception& e) {
    code = GetEngineErrorCode(e);
    message = e.what();
  }
  switch (code) {
    case 0:
      // With deferral on, the active record gets 0 for now, and RecNo works out the real number if
      // it is asked for. The pending flag follows SetRecordInfo, which would clear it.
      if (fDeferRecordNumber && mode == gmCurrent && buffer == ActiveBuffer()) {
        SetRecordInfo(buffer, 0, bfCurrent);
        fRecordNumberPending = true;
      } else {
        SetRecordInfo(buffer, cursor->GetRecordNumber(), bfCurrent);
      }
      GetCalcFields(buffer);
      // The stored bookmark lets InternalSetToRecord bring the cursor back to this record after it
      // has moved elsewhere.
      cursor->GetBookmark(buffer + fBookmarkOffset);
      return grOK;
    case LORNEX_BOF:
      // The buffer still shows the record from before the step, so its bookmark flag is kept while
      // the number is taken from the cursor.
      SetRecordInfo(buffer, cursor->GetRecordNumber(), BookmarkFlagOf(buffer));
      return grBOF;
    case LORNEX_EOF:
      SetRecordInfo(buffer, cursor->GetRecordNumber(), BookmarkFlagOf(buffer));
      return grEOF;
    case LORNEX_NOCURRREC:
      SetRecordInfo(buffer, cursor->GetRecordNumber(), BookmarkFlagOf(buffer));
      [[fallthrough]];
    default:
      // Without doCheck the failure is reported only through grError, and the code and message are
      // dropped.
      if (doCheck) cursor->RaiseResultError(code, message);
      return grError;
  }
}

void TLORNEXDataSet::InternalFirst() {
  if (Cursor()) Cursor()->SetToBegin();
}

void TLORNEXDataSet::InternalLast() {
  if (Cursor()) Cursor()->SetToEnd();
}

int TLORNEXDataSet::RecNo() {
  CheckActive();
  std::uint8_t* buffer = ActiveBuffer();
  if (!buffer || IsEmpty()) return 0;
  if (fRecordNumberPending) {
    // Asked of the cursor while it stands on the record, else of the
    // bookmark, wherever the cursor went since.
    TDataCursor* cursor = Cursor();
    std::int32_t number = 0;
    if (cursor) {
      std::vector<std::uint8_t> here(fBookmarkSize);
      cursor->GetBookmark(here.data());
      const std::uint8_t* bookmark = buffer + fBookmarkOffset;
      // The cursor's own number is right only if it stands on a record, not before or after all of
      // them, and its bookmark equals the buffer's byte for byte. Otherwise the number is looked
      // up from the buffer's bookmark.
      const bool onRecord = cursor->GetCurrentPhysicalRecord() != 0 && !cursor->IsBOF() && !cursor->IsEOF() &&
                            std::memcmp(here.data(), bookmark, fBookmarkSize) == 0;
      number = onRecord ? cursor->GetRecordNumber() : cursor->GetBookmarkRecordNumber(bookmark);
    }
    // Storing the number also clears the pending flag, so the next call answers straight from the
    // buffer.
    SetRecordInfo(buffer, number, BookmarkFlagOf(buffer));
  }
  return RecordNumberOf(buffer);
}

void TLORNEXDataSet::SetRecNo(int number) {
  CheckBrowseMode();
  // Asking for the number already shown moves nothing and triggers no scroll events. The
  // comparison follows CheckBrowseMode, so it is made once any pending edit has been settled.
  if (number == RecNo()) return;
  DoBeforeScroll();
  Cursor()->SetToRecordNumber(number);
  // The cursor has moved on its own, so the dataset's buffers are filled again from its new
  // position before the after-scroll step.
  Resync();
  DoAfterScroll();
}

int TLORNEXDataSet::RecordCount() {
  CheckActive();
  TDataCursor* cursor = Cursor();
  if (!cursor) return 0;
  // With FilterRecordCounts on, the cursor's GetRecordCount is the answer in each case. With it
  // off, a filtered cursor, one in physical order or a live SQL result answers with the total
  // instead.
  if (GetEngine()->FilterRecordCounts()) return cursor->GetRecordCount();
  const bool bitmapMode = cursor->FiltersActive() || cursor->ActiveIndex() == TDataCursor::kPhysicalOrder;
  if (bitmapMode || (cursor->LiveResult && cursor->SqlSource)) return cursor->GetTotalRecordCount();
  return cursor->GetRecordCount();
}

bool TLORNEXDataSet::IsSequenced() {
  TDataCursor* cursor = Cursor();
  // Mirrors the cases in RecordCount: those that report the total while the option is off are the
  // ones that count as not sequenced while it is on. A change to one test belongs in the other
  // too.
  if (!GetEngine()->FilterRecordCounts()) return cursor != nullptr;
  if (!cursor) return false;
  const bool bitmapMode = cursor->FiltersActive() || cursor->ActiveIndex() == TDataCursor::kPhysicalOrder;
  return !bitmapMode && !(cursor->LiveResult && cursor->SqlSource);
}

int TLORNEXDataSet::GetVisibleRecordCount() {
  CheckActive();
  return Cursor() ? Cursor()->GetRecordCount() : 0;
}

// ---- bookmarks ----

TBookmark TLORNEXDataSet::GetBookmarkData(const std::uint8_t* buffer) {
  return TBookmark(reinterpret_cast<const char*>(buffer + fBookmarkOffset), fBookmarkSize);
}

void TLORNEXDataSet::InternalSetToRecord(std::uint8_t* buffer) {
  if (Cursor()) Cursor()->SetToBookmark(buffer + fBookmarkOffset, false, false);
}

void TLORNEXDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
  if (!Cursor()) return;
  // A short bookmark is padded with zeros, so the cursor can read a full one: 8 bytes given where
  // 12 are expected leaves 4 zero bytes at the end.
  std::vector<std::uint8_t> key(std::max<std::size_t>(fBookmarkSize, static_cast<std::size_t>(bookmark.size())), 0);
  std::memcpy(key.data(), bookmark.constData(), static_cast<std::size_t>(bookmark.size()));
  Cursor()->SetToBookmark(key.data(), false, false);
}

bool TLORNEXDataSet::BookmarkValid(const TBookmark& bookmark) {
  if (!Cursor() || bookmark.size() != fBookmarkSize) return false;
  // The test really moves the cursor, so the dataset is told first that the cursor may no longer
  // stand on the active record.
  CursorPosChanged();
  return Cursor()->SetToBookmark(reinterpret_cast<const std::uint8_t*>(bookmark.constData()), false, false);
}

int TLORNEXDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  // Empty bookmarks are left to the base class. Below, one of the wrong length gives 0 without
  // asking the cursor, and the cursor's order is reduced to -1, 0 or 1.
  if (a.isEmpty() || b.isEmpty()) return TDataSet::CompareBookmarks(a, b);
  if (!Cursor() || a.size() != fBookmarkSize || b.size() != fBookmarkSize) return 0;
  const int order = Cursor()->CompareBookmarks(reinterpret_cast<const std::uint8_t*>(a.constData()),
                                               reinterpret_cast<const std::uint8_t*>(b.constData()));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// ---- field values ----

bool TLORNEXDataSet::GetActiveRecordBuffer(std::uint8_t*& buffer) {
  switch (State()) {
    case dsSetKey: buffer = fKeyBuffer ? fKeyBuffer->Record.data() : nullptr; break;
    case dsCalcFields: buffer = CalcBuffer(); break;
    case dsFilter: buffer = fFilterBuffer; break;
    case dsOldValue: buffer = fOldValues.empty() ? nullptr : fOldValues.data(); break;
    // The editing states take the active buffer without asking IsEmpty, so the first record
    // inserted into an empty table can be filled in.
    case dsEdit:
    case dsInsert:
    case dsNewValue: buffer = ActiveBuffer(); break;
    case dsCurValue:
    case dsInternalCalc:
    case dsOpening: buffer = nullptr; break;
    // While browsing, an empty dataset has no record to show, and the false answer makes its
    // fields read as null.
    default: buffer = IsEmpty() ? nullptr : ActiveBuffer();
  }
  return buffer != nullptr;
}

QVariant TLORNEXDataSet::DataConvertFromNative(const TField* field, const std::uint8_t* native) {
  return EngineValueToVariant(field->DataType(), field->Size(), native);
}

bool TLORNEXDataSet::GetFieldData(const TField* field, std::uint8_t* buffer) {
  std::uint8_t* record = nullptr;
  if (field->IsCalculated()) {
    // Other states (filter, key entry, old values) show no calculated values.
    switch (State()) {
      case dsBrowse: case dsEdit: case dsInsert: case dsCalcFields: case dsBlockRead: break;
      default: return false;
    }
    if (!GetActiveRecordBuffer(record)) return false;
    // A slot is a flag byte followed by the value. With a record of 100 bytes and a field offset
    // of 5, the flag is at 105 and the value starts at 106.
    const std::uint8_t* slot = record + fRecordSize + field->Offset();
    if (slot[0] == 0) return false;
    if (buffer) std::memcpy(buffer, slot + 1, static_cast<std::size_t>(field->DataSize()));
    return true;
  }
  if (!GetActiveRecordBuffer(record) || !Cursor() || field->FieldNo() < 1) return false;
  std::vector<std::uint8_t> scratch;
  std::uint8_t* target = buffer;
  // A caller that passes no buffer only asks whether the field has a value, but the cursor still
  // gets somewhere to write, at least 8 bytes long.
  if (!target) {
    scratch.assign(static_cast<std::size_t>(std::max(field->DataSize(), 8)), 0);
    target = scratch.data();
  }
  return Cursor()->GetFieldValue(field->FieldNo(), record, target);
}

bool TLORNEXDataSet::IsIndexField(const TField* field) const {
  if (field->FieldNo() <= 0) return false;
  for (int k = 0; k < fKeyFieldCount; ++k)
    if (fKeyFieldNumbers[static_cast<std::size_t>(k)] == field->FieldNo()) return true;
  return false;
}

void TLORNEXDataSet::SetFieldData(TField* field, const std::uint8_t* buffer) {
  const TDataSetState state = State();
  if ((state == dsEdit || state == dsInsert) && !field->IsCalculated()) {
    // A record field of the record being edited: what the checks below
    // come to in these states.
    std::uint8_t* record = ActiveBuffer();
    TDataCursor* cursor = Cursor();
    if (!record || !cursor || field->FieldNo() < 1) return;
    cursor->SetFieldValue(field->FieldNo(), record, buffer);
    FieldChanged(field);
    return;
  }
  switch (state) {
    case dsEdit: case dsInsert: case dsSetKey: case dsCalcFields: case dsFilter: case dsNewValue: case dsInternalCalc:
      break;
    default: DatabaseErrorAgainst(this, QStringLiteral("Table is not in edit or insert mode"));
  }
  // Key entry takes only fields of the active index. When no index fields are known, as in
  // physical order, the second test is skipped.
  if (state == dsSetKey && (field->FieldNo() < 0 || (fKeyFieldCount > 0 && !IsIndexField(field))))
    DatabaseErrorAgainst(this, QStringLiteral("Field '%1' is not in the current index").arg(field->DisplayLabel()));
  // Calculated values are written only while they are being calculated,
  // record values never then.
  if (field->IsCalculated() != (state == dsCalcFields))
    DatabaseErrorAgainst(this, QStringLiteral("Table is not in edit or insert mode"));
  std::uint8_t* record = nullptr;
  if (field->IsCalculated()) {
    if (!GetActiveRecordBuffer(record)) return;
    std::uint8_t* slot = record + fRecordSize + field->Offset();
    // Uses the slot layout that GetFieldData reads. No buffer means null: the flag becomes 0 and
    // the old value is wiped. FieldChanged is not called for calculated values.
    slot[0] = buffer ? 1 : 0;
    if (buffer) std::memcpy(slot + 1, buffer, static_cast<std::size_t>(field->DataSize()));
    else std::memset(slot + 1, 0, static_cast<std::size_t>(field->DataSize()));
    return;
  }
  if (!GetActiveRecordBuffer(record) || !Cursor() || field->FieldNo() < 1) return;
  Cursor()->SetFieldValue(field->FieldNo(), record, buffer);
  // On an index over A, B and C, entering B makes the count 2, and entering A afterwards leaves it
  // at 2 because the larger value wins.
  if (state == dsSetKey && fKeyBuffer) {
    // The key counts up to the last index field entered, so that a range
    // end on leading fields takes in every record that begins with them.
    for (int k = 0; k < fKeyFieldCount; ++k)
      if (fKeyFieldNumbers[static_cast<std::size_t>(k)] == field->FieldNo())
        fKeyBuffer->FieldCount = std::max(fKeyBuffer->FieldCount, k + 1);
  }
  // Writes in the filter and new-value states are not edits of the current record, so no field
  // change is announced.
  if (state == dsFilter || state == dsNewValue) return;
  FieldChanged(field);
}

void TLORNEXDataSet::SetStateFieldValue(TDataSetState state, TField* field, const QVariant& value) {
  if (state == dsOldValue)
    DatabaseErrorAgainst(this, QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayLabel()));
  TLORNEXBaseDataSet::SetStateFieldValue(state, field, value);
}

int TLORNEXDataSet::GetBlobFieldData(int fieldNo, QByteArray& buffer) {
  std::uint8_t* record = nullptr;
  // Emptied first, so a state without a record gives back no bytes and a length of 0, never the
  // caller's earlier contents.
  buffer.clear();
  if (!GetActiveRecordBuffer(record) || !Cursor()) return 0;
  TDataCursor* cursor = Cursor();
  // Answers the BLOB's length. This open is matched by a FreeBlob on both ways out, including a
  // read that raises.
  const std::uint32_t length = cursor->OpenBlob(fieldNo, record, false, TDataCursor::kBlobRead);
  try {
    if (length > 0) {
      buffer.resize(static_cast<qsizetype>(length));
      cursor->ReadBlobData(fieldNo, record, length, reinterpret_cast<std::uint8_t*>(buffer.data()), 0);
    }
  } catch (...) {
    cursor->FreeBlob(fieldNo, record);
    throw;
  }
  cursor->FreeBlob(fieldNo, record);
  return static_cast<int>(length);
}

void TLORNEXDataSet::SetBlobFieldData(TField* field, const QByteArray& bytes) {
  if (State() != dsEdit && State() != dsInsert)
    DatabaseErrorAgainst(this, QStringLiteral("Table is not in edit or insert mode"));
  std::uint8_t* record = ActiveBuffer();
  TDataCursor* cursor = Cursor();
  const int number = field->FieldNo();
  // A negative reference is a BLOB this edit holds open already; others are
  // opened as the engine's own, so that post and cancel free them.
  const TFieldDescriptor& descriptor = cursor->GetFieldDesc(number);
  // The reference is the 32-bit value one byte after the field's offset, and its top bit is the
  // sign: 5 leads to an open, while 0x80000001 reads as negative and is used as it is.
  if (static_cast<std::int32_t>(ReadUInt32LE(record + descriptor.Offset() + 1)) >= 0)
    cursor->OpenBlob(number, record, true, TDataCursor::kBlobReadWrite);
  // Cut to nothing before writing, so a shorter value leaves no tail of the old one, and empty
  // input ends as an empty BLOB.
  cursor->TruncateBlob(number, record, 0);
  if (!bytes.isEmpty())
    cursor->WriteBlobData(number, record, static_cast<std::uint32_t>(bytes.size()),
                          reinterpret_cast<const std::uint8_t*>(bytes.constData()), 0);
  FieldChanged(field);
}

// ---- editing ----

void TLORNEXDataSet::InternalEdit() {
  std::uint8_t* buffer = ActiveBuffer();
  // The record is read again as editing starts, so the old values saved below are those the cursor
  // holds now, not those fetched when the record was first displayed.
  const std::uint16_t code = Cursor()->GetCurrentRecord(buffer, true);
  std::memcpy(fOldValues.data(), buffer, fRecordSize);
  Cursor()->RaiseResultError(code);
}

void TLORNEXDataSet::DoOnNewRecord() {
  std::uint8_t* buffer = nullptr;
  // fOldValues starts out equal to the new record's contents: the cloned values with CopyOnAppend,
  // a cleared record otherwise.
  if (CopyOnAppend && GetActiveRecordBuffer(buffer)) {
    Cursor()->CloneCurrentRecord(buffer);  // no current record: the new one stays empty
    std::memcpy(fOldValues.data(), buffer, fRecordSize);
  } else {
    Cursor()->ClearRecordBuffer(fOldValues.data());
  }
  // Called last, so values the inherited step sets go on top of the cloned ones.
  TLORNEXBaseDataSet::DoOnNewRecord();
}

void TLORNEXDataSet::InternalPost() {
  std::uint8_t* buffer = ActiveBuffer();
  // Reset before the attempt and set only after AppendRecord returns, so a failed append or a
  // modified record never looks like a fresh append to GetPostedRecord.
  fAppendPosted = false;
  if (State() == dsEdit) {
    Cursor()->ModifyRecord(buffer, true, false, true);
  } else {
    Cursor()->AppendRecord(buffer, true, false, false, false, true);
    fAppendPosted = true;
  }
}

bool TLORNEXDataSet::GetPostedRecord(std::uint8_t* buffer) {
  const bool appended = fAppendPosted;
  // The flag serves one call: whatever the outcome, a second call returns false until another
  // append is posted.
  fAppendPosted = false;
  TDataCursor* cursor = Cursor();
  if (!appended || !cursor || !cursor->TakeAppendedRecord(buffer)) return false;
  // As GetRecord finishes a current record that it read.
  SetRecordInfo(buffer, cursor->GetRecordNumber(), bfCurrent);
  GetCalcFields(buffer);
  cursor->GetBookmark(buffer + fBookmarkOffset);
  return true;
}

void TLORNEXDataSet::InternalCancel() {
  if (!Cursor()) return;
  // Only an edit has an existing record under change in the cursor; an insert lives in the buffer
  // alone until it is posted.
  if (State() == dsEdit) Cursor()->CancelRecord();
  // Frees the BLOBs that streams and SetBlobFieldData left open in this buffer for a post that
  // will not come.
  Cursor()->ReleaseRecordBlobs(ActiveBuffer());
}

void TLORNEXDataSet::InternalDelete() {
  // Releases the BLOBs still open in the buffer before the record they belong to is deleted.
  InternalCancel();
  Cursor()->DeleteRecord(ActiveBuffer(), true);
}

void TLORNEXDataSet::InternalRefresh() {
  if (Cursor()) Cursor()->Refresh();
}

void TLORNEXDataSet::InternalHandleException() {
  try {
    // Rethrows the exception being handled to learn its type, so this must be called from within a
    // catch block; with none active, the program would terminate.
    throw;
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  } catch (...) {
    HandleApplicationException(std::runtime_error("Unknown exception"));
  }
}

void TLORNEXDataSet::Post() {
  TLORNEXBaseDataSet::Post();
  // Key entry has no record to store. If the state is still dsSetKey after the inherited call, the
  // entered key is accepted here, and Cancel passes false to discard it.
  if (State() == dsSetKey) PostKeyBuffer(true);
}

void TLORNEXDataSet::Cancel() {
  TLORNEXBaseDataSet::Cancel();
  if (State() == dsSetKey) PostKeyBuffer(false);
}

// ---- flushing and locks ----

void TLORNEXDataSet::FlushBuffers() {
  CheckActive();
  TDataCursor* cursor = Cursor();
  if (!cursor) return;
  // The cursor's own buffers are written only with exclusive use and outside a transaction. The
  // operating system flush follows in each case, so it covers what was just written.
  if (cursor->Exclusive && !cursor->IsTableInTransaction()) cursor->FlushBuffers(true, false, false, false, false);
  cursor->FlushOSBuffers();
}

int TLORNEXDataSet::GetFilterOptimizeLevel() {
  CheckActive();
  if (!Cursor()) return 0;
  const int level = Cursor()->GetFilterOptimizeLevel();
  // Only 0, 1 and 2 are passed on as levels; a 3 from the cursor is answered as 0.
  return level <= 2 ? level : 0;
}

bool TLORNEXDataSet::RecordIsLocked() {
  CheckActive();
  if (!Cursor()) return false;
  // Moves the cursor to the active record first; otherwise the answer would concern whichever
  // record it last stood on.
  UpdateCursorPos();
  return Cursor()->IsRecordLocked();
}

// ---- event relays ----

void TLORNEXDataSet::BindStepEvents(TDataCursor& cursor, const TSteppedProgressEvent& progress, const TLogEvent& log) {
  // Both relays are cleared first, so an empty handler also removes one bound earlier. The lambdas
  // copy the handler but keep a plain pointer to this dataset, which must outlive their use by the
  // cursor.
  cursor.OnStepProgress = nullptr;
  cursor.OnLog = nullptr;
  if (progress)
    cursor.OnStepProgress = [this, progress](const std::string& step, std::uint16_t percent) {
      progress(this, QString::fromStdString(step), percent);
    };
  if (log) cursor.OnLog = [this, log](const std::string& text) { log(this, QString::fromStdString(text)); };
}

void TLORNEXDataSet::BindProgressEvent(TDataCursor& cursor, const TProgressEvent& progress) {
  cursor.OnProgress = nullptr;
  // The handler is copied at binding, so replacing the original later has no effect on this cursor
  // until it is bound again.
  if (progress) cursor.OnProgress = [this, progress](std::uint16_t percent) { progress(this, percent); };
}

void TLORNEXDataSet::BindDataLostEvent(TDataCursor& cursor) {
  cursor.OnDataLoss = nullptr;
  if (OnDataLost)
    cursor.OnDataLoss = [this](TDataLossCause cause, const std::string& context, bool& continueWork, bool& stopAsking) {
      // Reads OnDataLost when the loss occurs, so a handler replaced after binding is the one
      // called. Both flags are references, which carry the handler's answers back to the cursor.
      OnDataLost(this, cause, QString::fromStdString(context), continueWork, stopAsking);
    };
}
