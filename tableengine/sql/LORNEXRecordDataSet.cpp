#include "tableengine/sql/LORNEXRecordDataSet.h"

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DatabaseError.h"

TLORNEXRecordDataSet::~TLORNEXRecordDataSet() {
  try {
    Close();
  } catch (...) {
    // Closing touches no file; nothing to report.
  }
}

void TLORNEXRecordDataSet::SetBuffers(std::int32_t recordNumber, std::uint8_t* oldBuffer,
                                      std::uint8_t* currentBuffer) {
  fRecordNumber = recordNumber;
  fOld = oldBuffer;
  fCurrent = currentBuffer;
}

void TLORNEXRecordDataSet::ClearFieldDefs() { FieldDefs().Clear(); }

bool TLORNEXRecordDataSet::GetActiveRecordBuffer(std::uint8_t*& buffer) {
  buffer = State() == dsOldValue ? fOld : fCurrent;
  return true;
}

TGetResult TLORNEXRecordDataSet::GetRecord(std::uint8_t*, TGetMode mode, bool) {
  if (!Cursor()) return grError;
  switch (mode) {
    case gmCurrent: return fPosition == 1 ? grOK : (fPosition > 1 ? grEOF : grBOF);
    case gmNext: ++fPosition; return fPosition < 2 ? grOK : grEOF;
    case gmPrior: --fPosition; return fPosition < 1 ? grBOF : grOK;
  }
  return grError;
}

void TLORNEXRecordDataSet::InternalInitFieldDefs() {
  ClearFieldDefs();
  TDataCursor* cursor = Cursor();
  if (!cursor) return;
  if (UseTableDescriptors) {
    for (int n = 1;; ++n) {
      const TFieldDescriptor* descriptor = cursor->GetTableFieldDesc(n);
      if (!descriptor) break;
      AddFieldDefinition(DecodeFieldDescriptor(*descriptor));
    }
  } else {
    for (int n = 1; n <= cursor->GetFieldCount(); ++n) AddFieldDefinition(DecodeFieldDescriptor(cursor->GetFieldDesc(n)));
  }
}

void TLORNEXRecordDataSet::InternalOpen() {
  TDataCursor* cursor = Cursor();
  if (!cursor) return;
  FieldDefs().SetUpdated(false);
  UpdateFieldDefs();
  const std::uint8_t slot = cursor->ActiveIndex() == TDataCursor::kPhysicalOrder ? 0 : cursor->ActiveIndex();
  const TIndexDescriptor& index = cursor->GetIndexDescriptor(slot);
  fKeyFieldCount = index.FieldCount();
  for (int k = 0; k < fKeyFieldCount && k < 128; ++k)
    fKeyFieldNumbers[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(index.KeyField(k + 1));
  DestroyFields();
  CreateFields();
  BindFields(true);
  fPosition = 0;
}

void TLORNEXRecordDataSet::InternalClose() {
  BindFields(false);
  DestroyFields();
  fKeyFieldCount = 0;
}

bool TLORNEXRecordDataSet::GetFieldData(const TField* field, std::uint8_t* buffer) {
  std::uint8_t* record = nullptr;
  if (!GetActiveRecordBuffer(record) || !record || !Cursor()) return false;
  std::vector<std::uint8_t> scratch;
  std::uint8_t* target = buffer;
  if (!target) {
    scratch.assign(static_cast<std::size_t>(std::max(field->DataSize(), 8)), 0);
    target = scratch.data();
  }
  return UseTableDescriptors ? Cursor()->ReadFieldValue(field->FieldNo(), record, target)
                             : Cursor()->GetFieldValue(field->FieldNo(), record, target);
}

void TLORNEXRecordDataSet::SetFieldData(TField* field, const std::uint8_t* buffer) {
  // A write outside editing would be lost without a word: it is refused.
  if (State() != dsEdit && State() != dsInsert && State() != dsSetKey)
    DatabaseErrorAgainst(this, QStringLiteral("Table is not in edit or insert mode"));
  std::uint8_t* record = nullptr;
  if (!GetActiveRecordBuffer(record) || !record) return;
  if (field->FieldNo() > 0 && Cursor()) {
    if (UseTableDescriptors)
      Cursor()->WriteFieldValue(field->FieldNo(), record, buffer);
    else
      Cursor()->SetFieldValue(field->FieldNo(), record, buffer);
  }
  FieldChanged(field);
}

void TLORNEXRecordDataSet::SetStateFieldValue(TDataSetState state, TField* field, const QVariant& value) {
  if (state == dsOldValue) return;
  TLORNEXBaseDataSet::SetStateFieldValue(state, field, value);
}

bool TLORNEXRecordDataSet::IsIndexField(const TField* field) const {
  if (field->FieldNo() <= 0) return false;
  for (int k = 0; k < fKeyFieldCount; ++k)
    if (fKeyFieldNumbers[static_cast<std::size_t>(k)] == field->FieldNo()) return true;
  return false;
}
