#include "memberdb/HistoryFieldValues.h"

#include <QDateTime>
#include <QVariant>

#include "foundation/Exceptions.h"
#include "tableengine/sql/FieldTypes.h"
#include "tableengine/sql/LORNEXTable.h"

TDateTime DateTimeField(TLORNEXTable& Table, const char* Name) {
  const QVariant value = Table.FieldByName(Name)->AsVariant();
  return value.isNull() ? 0 : QDateTimeToDateTime(value.toDateTime());
}

void SetDateTimeField(TLORNEXTable& Table, const char* Name, TDateTime Value) {
  TField* field = Table.FieldByName(Name);
  const TFieldType type = field->DataType();
  if (Value == 0) field->Clear();
  // A date or time field takes the value as it is, without a local QDateTime
  // made from it and taken apart again.
  else if (type == ftDateTime || type == ftDate || type == ftTime) field->SetAsFloat(Value);
  else field->SetAsVariant(DateTimeToQDateTime(Value));
}

void SetTextField(TLORNEXTable& Table, const char* Name, const QString& Value) {
  TField* field = Table.FieldByName(Name);
  if (field->IsBlob()) SetBlobField(Table, Name, Value.toUtf8());
  else if (Value.isEmpty()) field->Clear();
  else field->SetAsString(Value);
}

// The table writes the bytes through a handle it opens as the engine's own,
// so that the post that stores them and the cancel that drops them free it;
// an empty value frees the stored chain and leaves the field empty.
void SetBlobField(TLORNEXTable& Table, const char* Name, const QByteArray& Value) {
  TField* field = Table.FieldByName(Name);
  if (Table.State() != dsEdit && Table.State() != dsInsert)
    throw EError(QString("Table is not in edit or insert mode: %1").arg(Name));
  Table.SetBlobFieldData(field, Value);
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
