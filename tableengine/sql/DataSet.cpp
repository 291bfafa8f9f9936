#include "tableengine/sql/DataSet.h"

#include <vector>

#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/FieldValues.h"

// ---- TField ----

TField::TField(TDataSet* dataSet, const TFieldDef& def)
    : fDataSet(dataSet),
      fFieldName(def.Name),
      fDataType(def.DataType),
      fSize(def.Size),
      fFieldNo(def.FieldNo),
      fRequired(def.Required()) {}

int TField::DataSize() const { return FieldDataSize(fDataType, fSize); }

QVariant TField::AsVariant() const {
  if (IsBlob()) {
    QByteArray bytes;
    if (!fDataSet->GetFieldData(this, nullptr)) return QVariant();
    fDataSet->GetBlobFieldData(fFieldNo, bytes);
    if (fDataType == ftMemo || fDataType == ftFmtMemo) return QString::fromUtf8(bytes);
    return bytes;
  }
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::max(DataSize(), 8)), 0);
  if (!fDataSet->GetFieldData(this, buffer.data())) return QVariant();
  return fDataSet->DataConvertFromNative(this, buffer.data());
}

void TField::SetAsVariant(const QVariant& value) {
  if (value.isNull()) {
    fDataSet->SetFieldData(this, nullptr);
    return;
  }
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::max(DataSize(), 8)), 0);
  if (!fDataSet->DataConvertToNative(this, value, buffer.data()))
    DatabaseError(QStringLiteral("Invalid value for field '%1'").arg(fFieldName));
  fDataSet->SetFieldData(this, buffer.data());
}

QVariant TField::OldValue() const { return fDataSet->GetStateFieldValue(dsOldValue, this); }

// ---- TDataSet ----

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() = default;

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (fState == dsEdit || fState == dsInsert) Post();
}

void TDataSet::UpdateFieldDefs() {
  if (fFieldDefs.Updated()) return;
  InternalInitFieldDefs();
  fFieldDefs.SetUpdated(true);
}

void TDataSet::SetActive(bool value) {
  if (value == Active()) return;
  if (value) {
    fState = dsOpening;
    try {
      InternalOpen();
      if (!IsCursorOpen()) DatabaseError(QStringLiteral("Cannot open the dataset"));
      fBuffer = AllocRecordBuffer();
    } catch (...) {
      fState = dsInactive;
      try {
        InternalClose();
      } catch (...) {
        // The open's failure is the one reported.
      }
      throw;
    }
    fState = dsBrowse;
    fModified = false;
    First();
    return;
  }
  if (fState == dsEdit || fState == dsInsert) Cancel();
  fState = dsInactive;
  if (fBuffer) FreeRecordBuffer(fBuffer);
  fBuffer = nullptr;
  fBof = fEof = true;
  InternalClose();
}

void TDataSet::ReadFirstRecord(TGetMode mode) {
  const TGetResult result = GetRecord(fBuffer, mode, true);
  fBof = fEof = result != grOK;
  if (result == grOK) {
    if (mode == gmNext) fBof = true;
    else fEof = true;
  }
}

void TDataSet::First() {
  CheckBrowseMode();
  InternalFirst();
  ReadFirstRecord(gmNext);
}

void TDataSet::Last() {
  CheckBrowseMode();
  InternalLast();
  ReadFirstRecord(gmPrior);
}

void TDataSet::Next() {
  CheckBrowseMode();
  if (fEof) return;
  fBof = false;
  if (GetRecord(fBuffer, gmNext, true) != grOK) fEof = true;
}

void TDataSet::Prior() {
  CheckBrowseMode();
  if (fBof) return;
  fEof = false;
  if (GetRecord(fBuffer, gmPrior, true) != grOK) fBof = true;
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  InternalRefresh();
  const TGetResult result = GetRecord(fBuffer, gmCurrent, false);
  fBof = fEof = result != grOK;
}

void TDataSet::Edit() {
  if (fState == dsEdit || fState == dsInsert) return;
  CheckActive();
  if (!CanModify()) DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
  InternalEdit();
  fState = dsEdit;
  fModified = false;
}

void TDataSet::Post() {
  if (fState != dsEdit && fState != dsInsert) return;
  InternalPost();
  fState = dsBrowse;
  fModified = false;
}

void TDataSet::Cancel() {
  if (fState != dsEdit && fState != dsInsert) return;
  InternalCancel();
  fState = dsBrowse;
  fModified = false;
}

int TDataSet::RecordCount() { return -1; }

TField* TDataSet::FindField(const QString& name) const {
  for (const auto& field : fFields)
    if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field.get();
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

bool TDataSet::DataConvertToNative(const TField* field, const QVariant& value, std::uint8_t* native) {
  return VariantToEngineValue(field->DataType(), field->Size(), value, native);
}

QVariant TDataSet::DataConvertFromNative(const TField* field, const std::uint8_t* native) {
  return EngineValueToVariant(field->DataType(), field->Size(), native);
}

void TDataSet::SetStateFieldValue(TDataSetState state, TField* field, const QVariant& value) {
  const TDataSetState saved = fState;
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

void TDataSet::FieldChanged(TField*) {
  if (fState == dsEdit || fState == dsInsert) fModified = true;
}

void TDataSet::CreateFields() {
  for (int i = 0; i < fFieldDefs.Count(); ++i) {
    const TFieldDef& def = fFieldDefs[i];
    if (def.DataType == ftUnknown) continue;
    fFields.push_back(std::make_unique<TField>(this, def));
  }
}

void TDataSet::DestroyFields() { fFields.clear(); }

void TDataSet::BindFields(bool binding) {
  for (auto& field : fFields) {
    if (!binding) continue;
    const TFieldDef* def = fFieldDefs.Find(field->FieldName());
    if (def) field->SetFieldNo(def->FieldNo);
  }
}
