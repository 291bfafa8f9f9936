#pragma once

#include <memory>

#include "tableengine/sql/DataSet.h"
#include "tableengine/sql/LORNEXFieldDefs.h"

class TDataCursor;
class TLORNEXBlobStream;

// The common base of the engine's datasets: the table cursor they read
// through, the record buffer of the current state, and field definitions
// added from the engine's field descriptors.
class TLORNEXBaseDataSet : public TDataSet {
public:
  explicit TLORNEXBaseDataSet(TComponent* owner = nullptr) : TDataSet(owner) {}

  TDataCursor* Cursor() const { return fCursor; }
  void SetCursor(TDataCursor* cursor) { fCursor = cursor; }

  // The record buffer the current state shows; false when there is none.
  virtual bool GetActiveRecordBuffer(std::uint8_t*& buffer) = 0;
  // Adds a framework field definition unless the type is ftUnknown; an
  // auto-increment field is never required.
  virtual void AddFieldDefinition(const TDecodedFieldDescriptor& field);
  // A stream on a BLOB field of this dataset's current record; the caller
  // frees it. Raises "Field '%s' is not a BLOB field" for any other field.
  std::unique_ptr<TLORNEXBlobStream> CreateBlobStream(TField* field, TBlobStreamMode mode);

  // A BCD value is written into zeroed bytes, so a record holds no stray
  // bytes after its digits (records are compared and hashed byte by byte).
  bool DataConvertToNative(const TField* field, const QVariant& value, std::uint8_t* native) override;

private:
  TDataCursor* fCursor = nullptr;
};
