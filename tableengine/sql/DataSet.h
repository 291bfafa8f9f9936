#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

#include "tableengine/sql/Component.h"
#include "tableengine/sql/DataSetTypes.h"

class TDataSet;

// One field of an open dataset: its value read and written through the
// dataset in the engine's form and converted to and from Qt values.
class TField {
public:
  TField(TDataSet* dataSet, const TFieldDef& def);

  TDataSet* DataSet() const { return fDataSet; }
  const QString& FieldName() const { return fFieldName; }
  TFieldType DataType() const { return fDataType; }
  int Size() const { return fSize; }
  int FieldNo() const { return fFieldNo; }
  void SetFieldNo(int number) { fFieldNo = number; }
  bool Required() const { return fRequired; }
  // Bytes of the value in the engine's form.
  int DataSize() const;
  bool IsBlob() const { return IsBlobFieldType(fDataType); }

  // Null for a blank field. BLOB fields give their bytes (memo: text).
  QVariant AsVariant() const;
  // A null value blanks the field. Raises "Invalid value for field '%s'".
  void SetAsVariant(const QVariant& value);
  bool IsNull() const { return AsVariant().isNull(); }
  void Clear() { SetAsVariant(QVariant()); }
  QString AsString() const { return AsVariant().toString(); }
  void SetAsString(const QString& value) { SetAsVariant(value); }
  int AsInteger() const { return AsVariant().toInt(); }
  void SetAsInteger(int value) { SetAsVariant(value); }
  double AsFloat() const { return AsVariant().toDouble(); }
  void SetAsFloat(double value) { SetAsVariant(value); }
  bool AsBoolean() const { return AsVariant().toBool(); }
  void SetAsBoolean(bool value) { SetAsVariant(value); }
  // The value as shown in the old-value state.
  QVariant OldValue() const;

private:
  TDataSet* fDataSet;
  QString fFieldName;
  TFieldType fDataType;
  int fSize;
  int fFieldNo;
  bool fRequired;
};

// The dataset framework's base: states, the one active record buffer,
// navigation to the ends and between records, editing, field definitions
// and the fields made from them. Descendants give the record source.
class TDataSet : public TComponent {
public:
  explicit TDataSet(TComponent* owner = nullptr);
  ~TDataSet() override;

  TDataSetState State() const { return fState; }
  bool Active() const { return fState != dsInactive; }
  void SetActive(bool value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  bool Bof() const { return fBof; }
  bool Eof() const { return fEof; }
  bool IsEmpty() const { return fBof && fEof; }
  bool Modified() const { return fModified; }

  void First();
  void Last();
  void Next();
  void Prior();
  // Reads the current record again.
  void Refresh();
  // Browse to edit; no change of state when already editing or inserting.
  void Edit();
  void Post();
  void Cancel();
  virtual int RecordCount();
  virtual int RecNo() { return -1; }

  TFieldDefs& FieldDefs() { return fFieldDefs; }
  TIndexDefs& IndexDefs() { return fIndexDefs; }
  int FieldCount() const { return static_cast<int>(fFields.size()); }
  TField* Field(int index) const { return fFields[static_cast<std::size_t>(index)].get(); }
  TField* FindField(const QString& name) const;
  // Raises "Field '%s' not found".
  TField* FieldByName(const QString& name) const;
  bool DefaultFields() const { return true; }

  // ---- what fields and descendants call ----

  // The field's value in the engine's form into buffer (none: only the
  // blank test); false when blank.
  virtual bool GetFieldData(const TField* field, std::uint8_t* buffer) = 0;
  // Writes the field's value (none blanks it).
  virtual void SetFieldData(TField* field, const std::uint8_t* buffer) = 0;
  // A BLOB field's bytes; the count of them.
  virtual int GetBlobFieldData(int fieldNo, QByteArray& buffer);
  // Converts between a Qt value and the engine's form; false when the value
  // does not convert.
  virtual bool DataConvertToNative(const TField* field, const QVariant& value, std::uint8_t* native);
  virtual QVariant DataConvertFromNative(const TField* field, const std::uint8_t* native);
  // Sets the field in the given state, putting the state back after.
  virtual void SetStateFieldValue(TDataSetState state, TField* field, const QVariant& value);
  QVariant GetStateFieldValue(TDataSetState state, const TField* field);
  // A field's value changed: marks the record modified.
  void FieldChanged(TField* field);
  std::uint8_t* ActiveBuffer() const { return fBuffer; }
  // Brings the field definitions up to date (InternalInitFieldDefs when not).
  void UpdateFieldDefs();

protected:
  virtual std::uint8_t* AllocRecordBuffer() = 0;
  virtual void FreeRecordBuffer(std::uint8_t*& buffer) = 0;
  virtual TGetResult GetRecord(std::uint8_t* buffer, TGetMode mode, bool doCheck) = 0;
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  virtual void InternalInitFieldDefs() = 0;
  virtual bool IsCursorOpen() const = 0;
  virtual void InternalFirst() {}
  virtual void InternalLast() {}
  virtual void InternalEdit() {}
  virtual void InternalPost() {}
  virtual void InternalCancel() {}
  virtual void InternalRefresh() {}
  virtual void InternalHandleException() {}
  virtual bool CanModify() const { return true; }
  void CreateFields();
  void DestroyFields();
  // Sets each field's number from its definition.
  void BindFields(bool binding);
  void SetTempState(TDataSetState state) { fState = state; }
  void CheckActive() const;
  void CheckBrowseMode();

private:
  void ReadFirstRecord(TGetMode mode);

  TDataSetState fState = dsInactive;
  std::uint8_t* fBuffer = nullptr;
  bool fBof = true;
  bool fEof = true;
  bool fModified = false;
  TFieldDefs fFieldDefs;
  TIndexDefs fIndexDefs;
  std::vector<std::unique_ptr<TField>> fFields;
};
