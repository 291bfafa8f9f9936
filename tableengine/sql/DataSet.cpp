/*
 * Moves field values between Qt values and the engine's byte form, and runs the state machine that
 * opens, navigates, edits and calculates over one active record buffer. TField converts a value in
 * a temporary buffer and hands the bytes to its TDataSet, whose descendants store them. Navigation
 * and editing share fState, fBuffer, fBof, fEof and fCursorMoved: the source may stand elsewhere
 * than the record shown, and UpdateCursorPos brings it back before a step that depends on the
 * position. Public operations wrap the Internal... hooks with events and mostly finish by reading
 * the record again through Resync. Calculated and lookup values live in an extra part of the
 * record buffer and are filled in under a temporary dsCalcFields state.
 */
#include "tableengine/sql/DataSet.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/Exceptions.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/FieldValues.h"
#include "tableengine/storage/EngineTypes.h"

// ---- TField ----

namespace {

// A buffer for a field's value in the engine's form (at least 8 bytes), on
// the stack unless the value is long; zeroed unless the caller writes all
// of its dataSize bytes itself.
class TValueBuffer {
public:
  // A dataSize of 2 still gets 8 bytes, 256 stays on the stack and 300 goes to the vector. The
  // vector is zeroed even when zeroed is false, so that flag spares work for the stack form alone.
  explicit TValueBuffer(int dataSize, bool zeroed = true) {
    const auto size = static_cast<std::size_t>(std::max(dataSize, 8));
    if (size > sizeof(fLocal)) fLarge.assign(size, 0);
    else if (!zeroed) return;
    // The short values (numbers, dates) take one store of a known size.
    else if (size == 8) std::memset(fLocal, 0, 8);
    else std::memset(fLocal, 0, size);
  }
  // An empty fLarge means that the value fits fLocal. The pointer is good for as long as this
  // object lives.
  std::uint8_t* Data() { return fLarge.empty() ? fLocal : fLarge.data(); }

private:
  std::uint8_t fLocal[256];
  std::vector<std::uint8_t> fLarge;
};

}  // namespace

TField::TField(TDataSet* dataSet, const TFieldDef& def)
    : fDataSet(dataSet),
      fFieldName(def.Name),
      fDataType(def.DataType),
      fSize(def.Size),
      fDataSize(FieldDataSize(def.DataType, def.Size)),
      fEngineType(EngineTypeOfFieldType(def.DataType).Type),
      fBlob(IsBlobFieldType(def.DataType)),
      fFieldNo(def.FieldNo),
      fRequired(def.Required()),
      fReadOnly((def.Attributes & faReadonly) != 0) {}

// The number -1 stays for the field's whole life, because BindFields passes over calculated
// fields. The place of the value comes from SetOffset, which CreateFields calls next.
TField::TField(TDataSet* dataSet, const TCalcFieldDef& def)
    : fDataSet(dataSet),
      fFieldName(def.Name),
      fDataType(def.DataType),
      fSize(def.Size),
      fDataSize(FieldDataSize(def.DataType, def.Size)),
      fEngineType(EngineTypeOfFieldType(def.DataType).Type),
      fBlob(IsBlobFieldType(def.DataType)),
      fFieldNo(-1),
      fRequired(false),
      fReadOnly(false),
      fFieldKind(def.Kind),
      fKeyFields(def.KeyFields),
      fLookupDataSet(def.LookupDataSet),
      fLookupKeyFields(def.LookupKeyFields),
      fLookupResultField(def.LookupResultField) {}

QVariant TField::AsVariant() const {
  if (IsBlob()) {
    QByteArray bytes;
    // The blank test without a buffer comes first, so a blank BLOB gives a null QVariant rather
    // than an empty string or byte array.
    if (!fDataSet->GetFieldData(this, nullptr)) return QVariant();
    fDataSet->GetBlobFieldData(fFieldNo, bytes);
    if (fDataType == ftMemo || fDataType == ftFmtMemo) return QString::fromUtf8(bytes);
    return bytes;
  }
  TValueBuffer buffer(fDataSize);
  if (!fDataSet->GetFieldData(this, buffer.Data())) return QVariant();
  return fDataSet->DataConvertFromNative(this, buffer.Data());
}

void TField::SetAsVariant(const QVariant& value) {
  if (IsBlob()) {
    // Text goes in as UTF-8; other values as their text (memo) or bytes. A
    // value with neither form is refused rather than stored as nothing.
    const bool memo = fDataType == ftMemo || fDataType == ftFmtMemo;
    // The number 12 put into a memo is stored as the text "12", and a QString put into a binary
    // BLOB as its UTF-8 bytes. A QByteArray goes in byte for byte, even into a memo.
    const bool text = value.typeId() == QMetaType::QString || (memo && value.typeId() != QMetaType::QByteArray);
    if (!value.isNull() && !(text ? value.canConvert<QString>() : value.canConvert<QByteArray>()))
      DatabaseError(QStringLiteral("Invalid value for field '%1'").arg(fFieldName));
    // A null value ends up here as empty bytes, which SetBlobFieldData takes as no value.
    fDataSet->SetBlobFieldData(this, text ? value.toString().toUtf8() : value.toByteArray());
    return;
  }
  if (value.isNull()) {
    fDataSet->SetFieldData(this, nullptr);
    return;
  }
  TValueBuffer buffer(DataSize());
  if (!fDataSet->DataConvertToNative(this, value, buffer.Data()))
    DatabaseError(QStringLiteral("Invalid value for field '%1'").arg(fFieldName));
  fDataSet->SetFieldData(this, buffer.Data());
}

void TField::SetAsString(const QString& value) {
  // The string form is written in full by its conversion.
  TValueBuffer buffer(DataSize(), fBlob || fEngineType != dtString);
  // An empty optional means that there is no direct conversion for this engine type; the value
  // then takes the general way through SetAsVariant. BLOB fields are sent that way at once.
  const std::optional<bool> stored =
      fBlob ? std::nullopt : TextToEngineValue(fEngineType, DataSize(), value, buffer.Data());
  if (!stored) return SetAsVariant(value);
  fDataSet->SetFieldData(this, buffer.Data());
}

void TField::SetAsInteger(int value) {
  TValueBuffer buffer(DataSize());
  // There are three outcomes: an empty optional falls back to SetAsVariant, false means that the
  // number does not fit the field and raises the error, and true leaves the bytes ready in buffer.
  const std::optional<bool> stored = fBlob ? std::nullopt : WholeToEngineValue(fEngineType, fSize, value, buffer.Data());
  if (!stored) return SetAsVariant(value);
  if (!*stored) DatabaseError(QStringLiteral("Invalid value for field '%1'").arg(fFieldName));
  fDataSet->SetFieldData(this, buffer.Data());
}

QVariant TField::OldValue() const { return fDataSet->GetStateFieldValue(dsOldValue, this); }

// ---- TDataSet ----

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
  // Walks a copy of the list, since a source that detaches may call RemoveDataSource and shift the
  // elements under the loop.
  for (TDataSource* source : std::vector<TDataSource*>(fDataSources)) source->SetDataSet(nullptr);
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::CheckInactive() const {
  if (Active()) DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
}

void TDataSet::RebuildBuffers() {
  if (fBuffer) FreeRecordBuffer(fBuffer);
  // Cleared before the allocation, so that a failing AllocRecordBuffer leaves no pointer to the
  // freed buffer behind.
  fBuffer = nullptr;
  fBuffer = AllocRecordBuffer();
  Resync();
}

// Brings the dataset to a state from which it can move: pending changes are posted, not dropped.
// When Post raises, the exception reaches the caller before it has moved anything.
void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode);
  if (fState == dsEdit || fState == dsInsert || fState == dsSetKey) Post();
}

void TDataSet::UpdateFieldDefs() {
  if (fFieldDefs.Updated()) return;
  InternalInitFieldDefs();
  // Set after the hook has succeeded, so a failed initialisation is tried again at the next call.
  fFieldDefs.SetUpdated(true);
}

void TDataSet::SetState(TDataSetState state) {
  // Setting the state already held keeps fModified and sends no event.
  if (state == fState) return;
  fState = state;
  fModified = false;
  DataEvent(deUpdateState);
}

void TDataSet::SetActive(bool value) {
  // Active() is already true in dsOpening, so a nested Open during the opening returns here, while
  // a nested Close goes on to the check for dsOpening below.
  if (value == Active()) return;
  if (value) {
    Fire(BeforeOpen, this);
    fState = dsOpening;
    try {
      InternalOpen();
      // A descendant's InternalOpen may return without a cursor; this turns that into a failure,
      // which the handler below cleans up.
      if (!IsCursorOpen()) DatabaseError(QStringLiteral("Cannot open the dataset"));
      fBuffer = AllocRecordBuffer();
    } catch (...) {
      fState = dsInactive;
      if (fBuffer) FreeRecordBuffer(fBuffer);
      fBuffer = nullptr;
      try {
        InternalClose();
      } catch (...) {
        // The open's failure is the one reported.
      }
      // The inner handler has ended by now, so this raises the opening's own exception again.
      throw;
    }
    fState = dsBrowse;
    fModified = false;
    fCursorMoved = false;
    // Fills the buffer and sets fBof and fEof before the links hear deActiveChange. The scroll
    // events of First therefore come before AfterOpen.
    First();
    DataEvent(deActiveChange);
    Fire(AfterOpen, this);
    return;
  }
  // A callback of the opening (a query's progress) cannot pull the
  // buffers and the cursor from under it.
  if (fState == dsOpening) DatabaseError(QStringLiteral("Cannot close a dataset while it opens"));
  // Closing drops an edit or insert under way instead of posting it.
  if (fState == dsEdit || fState == dsInsert || fState == dsSetKey) Cancel();
  Fire(BeforeClose, this);
  // The state changes before the buffer is freed, so that code called from here on finds the
  // dataset inactive rather than active without a buffer.
  fState = dsInactive;
  if (fBuffer) FreeRecordBuffer(fBuffer);
  fBuffer = nullptr;
  fBof = fEof = true;
  InternalClose();
  DataEvent(deActiveChange);
  Fire(AfterClose, this);
}

void TDataSet::ReadFirstRecord(TGetMode mode) {
  const TGetResult result = GetRecord(fBuffer, mode, true);
  // Both flags together mean empty. After a successful read one of them is set again below: fBof
  // for gmNext (First), fEof for gmPrior (Last).
  fBof = fEof = result != grOK;
  if (result == grOK) {
    if (mode == gmNext) fBof = true;
    else fEof = true;
  }
  fCursorMoved = false;
}

void TDataSet::DoBeforeScroll() { Fire(BeforeScroll, this); }

void TDataSet::DoAfterScroll() { Fire(AfterScroll, this); }

void TDataSet::UpdateCursorPos() {
  // Puts the source back on the record that the buffer shows. Without this, a Next after a failed
  // Next, or after a descendant's CursorPosChanged, would start from the wrong place.
  if (fCursorMoved && !IsEmpty() && fBuffer) InternalSetToRecord(fBuffer);
  fCursorMoved = false;
}

void TDataSet::Resync() {
  if (!fBuffer) return;
  fCursorMoved = false;
  // The order decides which record is shown when the current one is gone: the one before it, then
  // the one after it. The tests stop at the first read that succeeds.
  if (GetRecord(fBuffer, gmCurrent, false) == grOK || GetRecord(fBuffer, gmPrior, false) == grOK ||
      GetRecord(fBuffer, gmNext, false) == grOK) {
    // Both flags are cleared even if the record is the first or last one; the next Prior or Next
    // finds the end by a failed read.
    fBof = fEof = false;
  } else {
    fBof = fEof = true;
  }
  DataEvent(deDataSetChange);
}

void TDataSet::First() {
  CheckBrowseMode();
  DoBeforeScroll();
  InternalFirst();
  ReadFirstRecord(gmNext);
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  InternalLast();
  ReadFirstRecord(gmPrior);
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

void TDataSet::Next() {
  CheckBrowseMode();
  if (fEof) return;
  DoBeforeScroll();
  UpdateCursorPos();
  // Must be cleared before the read. With a single record, First leaves fBof set; if Next then set
  // fEof beside it, IsEmpty would report an empty dataset.
  fBof = false;
  if (GetRecord(fBuffer, gmNext, true) != grOK) {
    fEof = true;
    // The buffer still shows the last record; the source is put back on it.
    fCursorMoved = true;
  } else {
    DataEvent(deDataSetScroll);
  }
  DoAfterScroll();
}

void TDataSet::Prior() {
  CheckBrowseMode();
  if (fBof) return;
  DoBeforeScroll();
  UpdateCursorPos();
  // The mirror of Next: after Last on a single record fEof is set, and leaving it beside fBof
  // would look like an empty dataset.
  fEof = false;
  if (GetRecord(fBuffer, gmPrior, true) != grOK) {
    fBof = true;
    fCursorMoved = true;
  } else {
    DataEvent(deDataSetScroll);
  }
  DoAfterScroll();
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  Fire(BeforeRefresh, this);
  // The source has to stand on the record shown, because Resync afterwards reads whatever the
  // source holds as current.
  UpdateCursorPos();
  InternalRefresh();
  Resync();
  Fire(AfterRefresh, this);
}

void TDataSet::Edit() {
  if (fState == dsEdit || fState == dsInsert) return;
  CheckBrowseMode();
  if (IsEmpty()) {
    Insert();
    return;
  }
  if (!CanModify()) DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
  Fire(BeforeEdit, this);
  // On failure the state is still dsBrowse, as SetState comes after the operation has succeeded.
  CheckOperation([this] { InternalEdit(); }, OnEditError);
  GetCalcFields(fBuffer);
  SetState(dsEdit);
  DataEvent(deRecordChange);
  Fire(AfterEdit, this);
}

void TDataSet::Insert() {
  CheckBrowseMode();
  if (!CanModify()) DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
  Fire(BeforeInsert, this);
  // Must come before InternalInitRecord, which overwrites the buffer that the position is taken
  // from.
  UpdateCursorPos();
  InternalInsert();
  InternalInitRecord(fBuffer);
  SetState(dsInsert);
  // OnNewRecord runs in dsInsert so that its handler can assign fields. If it raises, the
  // half-made record is cancelled and the dataset is back in browse.
  try {
    DoOnNewRecord();
  } catch (...) {
    Cancel();
    throw;
  }
  // Values assigned by OnNewRecord do not count as changes made to the record.
  fModified = false;
  DataEvent(deDataSetChange);
  Fire(AfterInsert, this);
}

void TDataSet::Append() { Insert(); }

void TDataSet::DoOnNewRecord() { Fire(OnNewRecord, this); }

// Does nothing outside edit and insert. The state leaves dsEdit or dsInsert after InternalPost has
// succeeded, so after a failed post the record is still being edited and can be corrected.
void TDataSet::Post() {
  if (fState != dsEdit && fState != dsInsert) return;
  DataEvent(deCheckBrowseMode);
  Fire(BeforePost, this);
  CheckOperation([this] { InternalPost(); }, OnPostError);
  FreeFieldBuffers();
  // Assigned directly rather than through SetState, which would send deUpdateState before the
  // buffer holds the posted record. The event follows further down.
  fState = dsBrowse;
  fModified = false;
  if (fBuffer && GetPostedRecord(fBuffer)) {
    // What Resync comes to when the current record reads.
    fCursorMoved = false;
    fBof = fEof = false;
    DataEvent(deDataSetChange);
  } else {
    Resync();
  }
  DataEvent(deUpdateState);
  Fire(AfterPost, this);
}

void TDataSet::Cancel() {
  if (fState != dsEdit && fState != dsInsert) return;
  Fire(BeforeCancel, this);
  InternalCancel();
  FreeFieldBuffers();
  // As in Post, deUpdateState is held back until Resync has replaced the abandoned values in the
  // buffer.
  fState = dsBrowse;
  fModified = false;
  Resync();
  DataEvent(deUpdateState);
  Fire(AfterCancel, this);
}

void TDataSet::Delete() {
  CheckActive();
  // A record being inserted is not in the source yet, so deleting it means cancelling the insert;
  // the delete events do not fire.
  if (fState == dsInsert) {
    Cancel();
    return;
  }
  if (IsEmpty()) DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  // In dsEdit the pending changes are not posted first, as the record is about to go.
  if (fState != dsEdit) CheckBrowseMode();
  if (!CanModify()) DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
  Fire(BeforeDelete, this);
  DoBeforeScroll();
  CheckOperation([this] { InternalDelete(); }, OnDeleteError);
  FreeFieldBuffers();
  fState = dsBrowse;
  fModified = false;
  Resync();
  Fire(AfterDelete, this);
  DoAfterScroll();
}

TBookmark TDataSet::GetBookmark() {
  if (!Active() || IsEmpty() || !fBuffer) return {};
  return GetBookmarkData(fBuffer);
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (bookmark.isEmpty()) return;
  CheckBrowseMode();
  DoBeforeScroll();
  InternalGotoBookmark(bookmark);
  // Reads the record at the new position into the buffer and clears fBof and fEof.
  Resync();
  DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark&) { return false; }

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  // An empty bookmark against a filled one gives 1, the other way round -1, and two empty ones 0.
  // Filled bookmarks compare by their bytes, which need not follow the order of the records.
  if (a.isEmpty()) return b.isEmpty() ? 0 : 1;
  if (b.isEmpty()) return -1;
  return a == b ? 0 : (a < b ? -1 : 1);
}

bool TDataSet::Locate(const QString&, const QVariant&, TLocateOptions) {
  DatabaseError(QStringLiteral("Capability not supported"));
}

QVariant TDataSet::Lookup(const QString&, const QVariant&, const QString&) {
  DatabaseError(QStringLiteral("Capability not supported"));
}

bool TDataSet::FindRecord(bool, bool) { DatabaseError(QStringLiteral("Capability not supported")); }

void TDataSet::DataEvent(TDataEvent event) {
  if (fDataSources.empty()) return;
  // A copy: a data link may detach its source while it is notified.
  for (TDataSource* source : std::vector<TDataSource*>(fDataSources)) source->NotifyDataLinks(event);
}

void TDataSet::AddDataSource(TDataSource* source) { fDataSources.push_back(source); }

void TDataSet::RemoveDataSource(TDataSource* source) {
  fDataSources.erase(std::remove(fDataSources.begin(), fDataSources.end(), source), fDataSources.end());
}

bool TDataSet::IsLinkedTo(TDataSource* source) const {
  // When this is A, source shows B and B takes its own source from A, the first round sees B and
  // the second finds A. The limit of 1000 ends a chain that loops without passing through this
  // dataset.
  for (int depth = 0; source && depth < 1000; ++depth) {
    TDataSet* dataSet = source->DataSet();
    if (!dataSet) return false;
    if (dataSet == this) return true;
    source = dataSet->GetDataSource();
  }
  // A chain still going at the limit counts as linked.
  return source != nullptr;
}

int TDataSet::RecordCount() { return -1; }

TField* TDataSet::FindField(const QString& name) const {
  // The key is the spelling asked for, so "ID" and "id" take two entries that lead to the same
  // field. The pointers belong to fFields, and whoever empties that list must clear this map too.
  if (const auto known = fFieldsByName.find(name); known != fFieldsByName.end()) return known->second;
  // Names of other lengths never match without case (the folding compares
  // unit by unit), and the same name matches at once; the field found is
  // the first that matches, as before.
  for (const auto& field : fFields) {
    const QString& fieldName = field->FieldName();
    if (fieldName.size() != name.size()) continue;
    if (fieldName == name || fieldName.compare(name, Qt::CaseInsensitive) == 0) {
      // Bounded by the names a program asks for; a name not found is not kept.
      fFieldsByName.emplace(name, field.get());
      return field.get();
    }
  }
  return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const {
  TField* field = FindField(name);
  if (!field) DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
  return field;
}

int TDataSet::GetBlobFieldData(int, QByteArray& buffer) {
  buffer.clear();
  return 0;
}

void TDataSet::SetBlobFieldData(TField*, const QByteArray&) {
  DatabaseError(QStringLiteral("Capability not supported"));
}

// SetAsString and SetAsInteger go past this method whenever their direct conversion applies, so
// the two ways have to agree on the bytes they produce.
bool TDataSet::DataConvertToNative(const TField* field, const QVariant& value, std::uint8_t* native) {
  return VariantToEngineValue(field->DataType(), field->Size(), value, native);
}

QVariant TDataSet::DataConvertFromNative(const TField* field, const std::uint8_t* native) {
  return EngineValueToVariant(field->DataType(), field->Size(), native);
}

void TDataSet::SetStateFieldValue(TDataSetState state, TField* field, const QVariant& value) {
  const TDataSetState saved = fState;
  // Set directly, so that no event goes out and fModified is kept; descendants' SetFieldData sees
  // the temporary state. Both ways out put the old one back.
  fState = state;
  try {
    field->SetAsVariant(value);
  } catch (...) {
    fState = saved;
    throw;
  }
  fState = saved;
}

QVariant TDataSet::GetStateFieldValue(TDataSetState state, const TField* field) {
  const TDataSetState saved = fState;
  // The state tells GetFieldData which version of the record to show, for example the old values
  // under dsOldValue. It must be restored even when the read raises.
  fState = state;
  QVariant value;
  try {
    value = field->AsVariant();
  } catch (...) {
    fState = saved;
    throw;
  }
  fState = saved;
  return value;
}

void TDataSet::FreeFieldBuffers() {
  for (const auto& field : fFields) field->SetModified(false);
}

void TDataSet::FieldChanged(TField* field) {
  // Calculation runs for edit and insert but not for dsSetKey. While CalculateFields is at work
  // the state is dsCalcFields, so values set by it or by OnCalcFields do not start another
  // calculation.
  const bool writing = fState == dsEdit || fState == dsInsert;
  if (writing || fState == dsSetKey) fModified = true;
  // A changed data field: with AutoCalcFields every calculated field is
  // computed again, without it only the lookup fields keyed by the field.
  if (writing && fCalcFieldsSize > 0 && field && !field->IsCalculated())
    CalculateFields(fBuffer, fAutoCalcFields ? nullptr : field);
  DataEvent(deFieldChange);
}

void TDataSet::CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& onError) {
  // Sets the attempt back to 0 on each way out, by return or by exception.
  struct TAttemptReset {
    int& Attempt;
    ~TAttemptReset() { Attempt = 0; }
  } reset{fOperationAttempt};
  // An operation that fails twice, is answered with daRetry and then succeeds runs as attempts 1,
  // 2 and 3.
  for (fOperationAttempt = 1;; ++fOperationAttempt) {
    try {
      // Repeated for each attempt, since a handler may have moved the source. In dsInsert there is
      // no stored record to return to; Insert has already set the position.
      if (fState != dsInsert) UpdateCursorPos();
      operation();
      return;
    } catch (const EAbort&) {
      // A silent abort passes straight through without asking the error event.
      throw;
    } catch (const std::exception& e) {
      // Failing is the default, so without a handler, or with one that leaves action alone, the
      // original exception goes on to the caller.
      TDataAction action = daFail;
      if (onError) onError(this, e, action);
      if (action == daFail) throw;
      if (action == daAbort) throw EAbort();
    }
  }
}

// ---- calculated and lookup fields ----

namespace {

bool NameListContains(const QString& names, const QString& name) {
  // Parts are trimmed and compared without case: "CustNo; OrderNo" contains "orderno".
  for (const QString& part : names.split(QLatin1Char(';')))
    if (part.trimmed().compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

void TDataSet::AddCalcFieldDef(const TCalcFieldDef& def) {
  // The fields and the size of the calculated part are laid out when the fields are created, so a
  // declaration has to come before the open.
  CheckInactive();
  if (def.DataType == ftUnknown || IsBlobFieldType(def.DataType))
    DatabaseError(QStringLiteral("Field '%1' cannot be a calculated field of its type").arg(def.Name));
  // Compares with the other declared calculated fields; a clash with a data field shows in
  // CreateFields, where the data fields are known.
  for (const TCalcFieldDef& other : fCalcFieldDefs)
    if (other.Name.compare(def.Name, Qt::CaseInsensitive) == 0)
      DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(def.Name));
  fCalcFieldDefs.push_back(def);
}

void TDataSet::AddCalculatedField(const QString& name, TFieldType type, int size) {
  TCalcFieldDef def;
  def.Name = name;
  def.DataType = type;
  def.Size = size;
  def.Kind = fkCalculated;
  AddCalcFieldDef(def);
}

void TDataSet::AddLookupField(const QString& name, TFieldType type, int size, const QString& keyFields,
                              TDataSet* lookupDataSet, const QString& lookupKeyFields,
                              const QString& lookupResultField) {
  if (lookupDataSet == this) DatabaseError(QStringLiteral("Circular datalinks are not allowed"));
  TCalcFieldDef def;
  def.Name = name;
  def.DataType = type;
  def.Size = size;
  def.Kind = fkLookup;
  def.KeyFields = keyFields;
  def.LookupDataSet = lookupDataSet;
  def.LookupKeyFields = lookupKeyFields;
  def.LookupResultField = lookupResultField;
  AddCalcFieldDef(def);
}

void TDataSet::GetCalcFields(std::uint8_t* buffer) {
  if (fCalcFieldsSize > 0 && buffer) CalculateFields(buffer, nullptr);
}

void TDataSet::CalculateFields(std::uint8_t* buffer, const TField* changedKey) {
  // Restores what was there before, not fixed values, so a calculation nested in another gives the
  // outer one its state and buffer back, also when OnCalcFields raises.
  struct TRestore {
    TDataSet& DataSet;
    TDataSetState State;
    std::uint8_t* Buffer;
    ~TRestore() {
      DataSet.fState = State;
      DataSet.fCalcBuffer = Buffer;
    }
  } restore{*this, fState, fCalcBuffer};
  fState = dsCalcFields;
  fCalcBuffer = buffer;
  // With changedKey the values set by OnCalcFields are to stay, so the calculated part is not
  // cleared as a whole.
  if (!changedKey) ClearCalcFields(buffer);
  for (const auto& field : fFields) {
    if (!field->Lookup()) continue;
    if (changedKey) {
      if (!NameListContains(field->KeyFields(), changedKey->FieldName())) continue;
      // CalcLookupValue writes nothing when no record matches, so the value of the previous key
      // would otherwise remain.
      field->Clear();
    }
    CalcLookupValue(field.get());
  }
  // Runs after the lookups, so the handler can use their values.
  if (!changedKey && OnCalcFields) OnCalcFields(this);
}

void TDataSet::CalcLookupValue(TField* field) {
  TDataSet* lookup = field->LookupDataSet();
  // A lookup dataset being edited is left alone (its search would post it).
  if (!lookup || lookup->State() != dsBrowse) return;
  QVariantList keys;
  for (const QString& part : field->KeyFields().split(QLatin1Char(';'))) {
    const QString name = part.trimmed();
    if (name.isEmpty()) continue;
    // Read in dsCalcFields, so the key comes from the record being calculated. An unknown name in
    // the key list raises "Field '%1' not found".
    const QVariant value = FieldByName(name)->AsVariant();
    if (value.isNull()) return;  // a blank key matches no record
    keys.append(value);
  }
  if (keys.isEmpty()) return;
  // A single key is passed as a plain value and several as a list in the order of KeyFields, which
  // therefore has to match the order of LookupKeyFields.
  const QVariant value =
      lookup->Lookup(field->LookupKeyFields(), keys.size() == 1 ? keys.front() : QVariant(keys), field->LookupResultField());
  if (!value.isNull()) field->SetAsVariant(value);
}

void TDataSet::CreateFields() {
  fFieldsByName.clear();
  for (int i = 0; i < fFieldDefs.Count(); ++i) {
    const TFieldDef& def = fFieldDefs[i];
    // A definition of unknown type makes no field, so a field's index can be lower than that of
    // its definition.
    if (def.DataType == ftUnknown) continue;
    fFields.push_back(std::make_unique<TField>(this, def));
  }
  // Each calculated value takes its has-value byte and its data bytes.
  fCalcFieldsSize = 0;
  for (const TCalcFieldDef& def : fCalcFieldDefs) {
    // Searches the data fields and the calculated fields made so far, without regard to case.
    if (FindField(def.Name)) DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(def.Name));
    auto field = std::make_unique<TField>(this, def);
    // With data sizes of 4 and 8 bytes the offsets are 0 and 5 and the whole part takes 14 bytes.
    field->SetOffset(fCalcFieldsSize);
    fCalcFieldsSize += 1 + field->DataSize();
    fFields.push_back(std::move(field));
  }
}

void TDataSet::DestroyFields() {
  // Goes together with fFields, as the map holds plain pointers into it.
  fFieldsByName.clear();
  fFields.clear();
  fCalcFieldsSize = 0;
}

void TDataSet::BindFields(bool binding) {
  for (auto& field : fFields) {
    // Unbinding leaves the numbers as they are, and calculated fields have no definition to take
    // one from.
    if (!binding || field->IsCalculated()) continue;
    const TFieldDef* def = fFieldDefs.Find(field->FieldName());
    // A field whose definition is not found keeps its earlier number.
    if (def) field->SetFieldNo(def->FieldNo);
  }
}
