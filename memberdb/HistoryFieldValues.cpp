#include "memberdb/HistoryFieldValues.h"

#include <QDateTime>
#include <QVariant>

#include "foundation/Exceptions.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/LORNEXTable.h"

TDateTime DateTimeField(TLORNEXTable& Table, const char* Name) {
  const QVariant value = Table.FieldByName(Name)->AsVariant();
  return value.isNull() ? 0 : QDateTimeToDateTime(value.toDateTime());
}

void SetDateTimeField(TLORNEXTable& Table, const char* Name, TDateTime Value) {
  TField* field = Table.FieldByName(Name);
  if (Value == 0) field->Clear();
  else field->SetAsVariant(DateTimeToQDateTime(Value));
}

void SetTextField(TLORNEXTable& Table, const char* Name, const QString& Value) {
  TField* field = Table.FieldByName(Name);
  if (field->IsBlob()) SetBlobField(Table, Name, Value.toUtf8());
  else if (Value.isEmpty()) field->Clear();
  else field->SetAsString(Value);
}

// The table component does not write BLOB fields through their values yet,
// so the bytes go through a handle of the cursor on the record buffer.
void SetBlobField(TLORNEXTable& Table, const char* Name, const QByteArray& Value) {
  TField* field = Table.FieldByName(Name);
  if (Table.State() != dsEdit && Table.State() != dsInsert)
    throw EError(QString("Table is not in edit or insert mode: %1").arg(Name));
  if (Value.isEmpty()) {
    field->Clear();
    return;
  }
  TDataCursor* cursor = Table.Cursor();
  std::uint8_t* record = Table.ActiveBuffer();
  const int number = field->FieldNo();
  cursor->OpenBlob(number, record, false, TDataCursor::kBlobReadWrite);
  try {
    cursor->TruncateBlob(number, record, 0);
    cursor->WriteBlobData(number, record, static_cast<std::uint32_t>(Value.size()),
                          reinterpret_cast<const std::uint8_t*>(Value.constData()), 0);
  } catch (...) {
    cursor->FreeBlob(number, record);
    throw;
  }
  Table.FieldChanged(field);
}

void AppendAndPost(TLORNEXTable& Table, const std::function<void()>& Fill) {
  Table.Append();
  try {
    Fill();
    Table.Post();
  } catch (...) {
    Table.Cancel();
    throw;
  }
}
