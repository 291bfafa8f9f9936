/*
 * Adds engine field descriptors to a dataset's definitions, prepares BCD values for records and
 * opens streams on BLOB fields.
 */
#include "tableengine/sql/LORNEXBaseDataSet.h"

#include <cstring>

#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXBlobStream.h"
#include "tableengine/storage/EngineTypes.h"

void TLORNEXBaseDataSet::AddFieldDefinition(const TDecodedFieldDescriptor& field) {
  if (field.DataType == ftUnknown) return;
  FieldDefs().BeginUpdate();
  TFieldDef& def = FieldDefs().Add(field.Name, field.DataType, field.Size,
                                   field.DataType != ftAutoInc && field.Required);
  // Set before EndUpdate, so the definition is complete when the update closes.
  def.FieldNo = field.FieldNo;
  FieldDefs().EndUpdate();
}

bool TLORNEXBaseDataSet::DataConvertToNative(const TField* field, const QVariant& value, std::uint8_t* native) {
  // Must precede the base conversion, or it would wipe the digits; native needs room for kBcdSize
  // bytes.
  if (field->DataType() == ftBCD) std::memset(native, 0, kBcdSize);
  return TDataSet::DataConvertToNative(field, value, native);
}

std::unique_ptr<TLORNEXBlobStream> TLORNEXBaseDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) {
  // A null field raises the same error, with an empty label.
  if (!field || !field->IsBlob())
    DatabaseErrorAgainst(this, QStringLiteral("Field '%1' is not a BLOB field").arg(field ? field->DisplayLabel() : QString()));
  return std::make_unique<TLORNEXBlobStream>(*field, mode);
}
