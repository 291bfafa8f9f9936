#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "tableengine/sql/Component.h"
#include "tableengine/sql/DataSetTypes.h"

class TDataSet;
class TDataSource;
enum TDataEvent : int;

enum TLocateOption : std::uint8_t { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = std::uint8_t;  // a set of TLocateOption bits
enum TFilterOption : std::uint8_t { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using TFilterOptions = std::uint8_t;  // a set of TFilterOption bits
// A dataset's bookmark: the bytes its record source identifies a record by.
using TBookmark = QByteArray;
using TDataSetNotifyEvent = std::function<void(TDataSet* dataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* dataSet, bool& accept)>;
// An edit, post or delete failed with e; the handler may answer retry or abort.
using TDataSetErrorEvent = std::function<void(TDataSet* dataSet, const std::exception& e, TDataAction& action)>;

// One field of an open dataset: its value read and written through the
// dataset in the engine's form and converted to and from Qt values.
class TField {
public:
  TField(TDataSet* dataSet, const TFieldDef& def);
  // A calculated or lookup field (field number -1).
  TField(TDataSet* dataSet, const TCalcFieldDef& def);

  TDataSet* DataSet() const { return fDataSet; }
  const QString& FieldName() const { return fFieldName; }
  TFieldType DataType() const { return fDataType; }
  int Size() const { return fSize; }
  int FieldNo() const { return fFieldNo; }
  void SetFieldNo(int number) { fFieldNo = number; }
  bool Required() const { return fRequired; }
  TFieldKind FieldKind() const { return fFieldKind; }
  // Calculated or lookup: the value lives in the calculated part of the record buffer.
  bool IsCalculated() const { return fFieldKind == fkCalculated || fFieldKind == fkLookup; }
  bool Lookup() const { return fFieldKind == fkLookup; }
  // Where the value of a calculated or lookup field begins in the
  // calculated part of a record buffer (its has-value byte).
  int Offset() const { return fOffset; }
  void SetOffset(int offset) { fOffset = offset; }
  const QString& KeyFields() const { return fKeyFields; }
  TDataSet* LookupDataSet() const { return fLookupDataSet; }
  const QString& LookupKeyFields() const { return fLookupKeyFields; }
  const QString& LookupResultField() const { return fLookupResultField; }
  // The label shown for the field: its own, else its name.
  QString DisplayLabel() const { return fDisplayLabel.isEmpty() ? fFieldName : fDisplayLabel; }
  void SetDisplayLabel(const QString& label) { fDisplayLabel = label; }
  // Where the field's values come from ("Table.Field"), when known.
  const QString& Origin() const { return fOrigin; }
  void SetOrigin(const QString& origin) { fOrigin = origin; }
  // Bytes of the value in the engine's form.
  int DataSize() const { return fDataSize; }
  bool IsBlob() const { return fBlob; }
  // A read-only field refuses writing BLOB streams.
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool value) { fReadOnly = value; }
  // A BLOB field whose open contents a stream changed in the current edit;
  // cleared when the edit ends.
  bool Modified() const { return fModified; }
  void SetModified(bool value) { fModified = value; }

  // Null for a blank field. BLOB fields give their bytes (memo: text).
  QVariant AsVariant() const;
  // A null value blanks the field. Raises "Invalid value for field '%s'".
  void SetAsVariant(const QVariant& value);
  bool IsNull() const { return AsVariant().isNull(); }
  void Clear() { SetAsVariant(QVariant()); }
  QString AsString() const { return AsVariant().toString(); }
  // SetAsString and SetAsInteger store as SetAsVariant does; text into a
  // string field and a number into a numeric one go without a QVariant,
  // as the default DataConvertToNative converts them.
  void SetAsString(const QString& value);
  int AsInteger() const { return AsVariant().toInt(); }
  void SetAsInteger(int value);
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
  int fDataSize;  // of type and size, which never change
  std::uint8_t fEngineType;  // of the type
  bool fBlob;
  int fFieldNo;
  bool fRequired;
  bool fReadOnly;
  bool fModified = false;
  TFieldKind fFieldKind = fkData;
  int fOffset = 0;
  QString fKeyFields;
  TDataSet* fLookupDataSet = nullptr;
  QString fLookupKeyFields;
  QString fLookupResultField;
  QString fDisplayLabel;
  QString fOrigin;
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
  void SetModified(bool value) { fModified = value; }

  void First();
  void Last();
  void Next();
  void Prior();
  // Reads the source's data again and the current record with it, between
  // BeforeRefresh and AfterRefresh.
  void Refresh();
  // Browse to edit; no change of state when already editing or inserting.
  // An empty dataset inserts instead.
  void Edit();
  // A new record before the current one (Append: after the last); its
  // place after the post follows from the record source's order.
  void Insert();
  void Append();
  virtual void Post();
  virtual void Cancel();
  // Deletes the current record; "Cannot perform this operation on an empty dataset".
  void Delete();
  virtual int RecordCount();
  virtual int RecNo() { return -1; }
  virtual void SetRecNo(int) {}

  // ---- bookmarks ----

  // The current record's bookmark; empty on an empty dataset.
  TBookmark GetBookmark();
  // Moves to the bookmarked record; the engine error of the source when it is gone.
  void GotoBookmark(const TBookmark& bookmark);
  virtual bool BookmarkValid(const TBookmark& bookmark);
  // -1, 0, 1; an empty bookmark comes after any other.
  virtual int CompareBookmarks(const TBookmark& a, const TBookmark& b);

  // ---- search ----

  // Moves to the first record whose fields (";"-separated names) hold the
  // values (an array for several fields); false and no move when none does.
  virtual bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options);
  // The result fields of the first such record (an array for several,
  // null when none) without moving the dataset.
  virtual QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);
  // The first, last, next or prior record that the filters accept, also when
  // Filtered is off; the answer is Found.
  bool FindFirst() { return FindRecord(true, true); }
  bool FindLast() { return FindRecord(true, false); }
  bool FindNext() { return FindRecord(false, true); }
  bool FindPrior() { return FindRecord(false, false); }
  bool Found() const { return fFound; }

  // ---- filters ----

  const QString& Filter() const { return fFilterText; }
  virtual void SetFilter(const QString& text) { fFilterText = text; }
  bool Filtered() const { return fFiltered; }
  virtual void SetFiltered(bool value) { fFiltered = value; }
  TFilterOptions FilterOptions() const { return fFilterOptions; }
  virtual void SetFilterOptions(TFilterOptions options) { fFilterOptions = options; }
  const TFilterRecordEvent& OnFilterRecord() const { return fOnFilterRecord; }
  virtual void SetOnFilterRecord(const TFilterRecordEvent& handler) { fOnFilterRecord = handler; }

  // ---- events ----

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit,
      AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll,
      AfterScroll, BeforeRefresh, AfterRefresh, OnNewRecord;
  // A failed edit, post or delete: daFail raises the error, daAbort ends the
  // operation with the silent EAbort, daRetry tries it again (the handler
  // is called again for each attempt that fails).
  TDataSetErrorEvent OnEditError, OnPostError, OnDeleteError;
  // The attempt of the edit, post or delete under way: 1 for the first try.
  int OperationAttempt() const { return fOperationAttempt; }

  // ---- calculated and lookup fields ----

  // Declares a calculated field, made at every open after the data fields;
  // OnCalcFields sets its value. BLOB types are refused. REQUIRES: closed.
  void AddCalculatedField(const QString& name, TFieldType type, int size = 0);
  // Declares a lookup field: the LookupResultField of the record of the
  // lookup dataset whose lookupKeyFields hold the values of keyFields of
  // this dataset's record; blank when none does or the lookup dataset is
  // closed. REQUIRES: closed.
  void AddLookupField(const QString& name, TFieldType type, int size, const QString& keyFields,
                      TDataSet* lookupDataSet, const QString& lookupKeyFields, const QString& lookupResultField);
  const std::vector<TCalcFieldDef>& CalcFieldDefs() const { return fCalcFieldDefs; }
  // Sets the calculated fields of the record being calculated; runs for
  // every record read, and in edit and insert after each change of a data
  // field while AutoCalcFields is on.
  TDataSetNotifyEvent OnCalcFields;
  bool AutoCalcFields() const { return fAutoCalcFields; }
  void SetAutoCalcFields(bool value) { fAutoCalcFields = value; }
  // Bytes of the calculated part of a record buffer (0 without calculated fields).
  int CalcFieldsSize() const { return fCalcFieldsSize; }
  // The buffer the calculated-fields state shows.
  std::uint8_t* CalcBuffer() const { return fCalcBuffer; }

  // ---- data sources ----

  // Tells every data source of the dataset (and through them their links).
  virtual void DataEvent(TDataEvent event);
  void AddDataSource(TDataSource* source);
  void RemoveDataSource(TDataSource* source);
  // True when a chain of sources from the dataset leads back to this one.
  bool IsLinkedTo(TDataSource* source) const;
  virtual TDataSource* GetDataSource() const { return nullptr; }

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
  // Replaces a BLOB field's contents (empty: no value); "Capability not
  // supported" where the record source has no BLOBs.
  virtual void SetBlobFieldData(TField* field, const QByteArray& bytes);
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
  // After InternalPost: the posted record into buffer as GetRecord(buffer,
  // gmCurrent) would read it, when the source holds it without a read;
  // false, and the post reads it, otherwise.
  virtual bool GetPostedRecord(std::uint8_t* /*buffer*/) { return false; }
  virtual void InternalCancel() {}
  virtual void InternalRefresh() {}
  virtual void InternalHandleException() {}
  virtual bool CanModify() const { return true; }
  // Insert: the new record's initial values into the active buffer.
  virtual void InternalInitRecord(std::uint8_t* /*buffer*/) {}
  // Insert: the new record's events after its initialisation.
  virtual void DoOnNewRecord();
  virtual void InternalInsert() {}
  virtual void InternalDelete() {}
  // The record that the active buffer shows becomes the source's position.
  virtual void InternalSetToRecord(std::uint8_t* /*buffer*/) {}
  virtual void InternalGotoBookmark(const TBookmark& /*bookmark*/) {}
  virtual TBookmark GetBookmarkData(const std::uint8_t* /*buffer*/) { return {}; }
  virtual bool FindRecord(bool restart, bool goForward);
  void SetFound(bool value) { fFound = value; }
  // The calculated-fields step: clears the calculated part of buffer, looks
  // up the lookup fields and runs OnCalcFields, in the calculated-fields
  // state showing buffer. Nothing without calculated fields.
  void GetCalcFields(std::uint8_t* buffer);
  // Zeroes the calculated part of buffer.
  virtual void ClearCalcFields(std::uint8_t* /*buffer*/) {}
  void SetCalcBuffer(std::uint8_t* buffer) { fCalcBuffer = buffer; }
  // The record source moved away from the active buffer's record (the next
  // UpdateCursorPos puts it back).
  void CursorPosChanged() { fCursorMoved = true; }
  void UpdateCursorPos();
  // Reads the source's current record into the active buffer again; when
  // it is gone, the record before it, else the one after it, else empty.
  void Resync();
  void DoBeforeScroll();
  void DoAfterScroll();
  void SetState(TDataSetState state);
  void CreateFields();
  void DestroyFields();
  // Sets each field's number from its definition.
  void BindFields(bool binding);
  void SetTempState(TDataSetState state) { fState = state; }
  // Frees the active buffer and allocates it anew (its size changed); the
  // record is read again.
  void RebuildBuffers();
  void CheckActive() const;
  // "Cannot perform this operation on an open dataset".
  void CheckInactive() const;
  void CheckBrowseMode();

private:
  void ReadFirstRecord(TGetMode mode);
  // Runs operation until it succeeds, asking the error event after each failure.
  void CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& onError);
  void CalculateFields(std::uint8_t* buffer, const TField* changedKey);
  void CalcLookupValue(TField* field);
  void AddCalcFieldDef(const TCalcFieldDef& def);
  // The edit is over: no BLOB field counts as changed by a stream any more.
  void FreeFieldBuffers();

  static void Fire(const TDataSetNotifyEvent& event, TDataSet* dataSet) {
    if (event) event(dataSet);
  }

  TDataSetState fState = dsInactive;
  std::uint8_t* fBuffer = nullptr;
  bool fCursorMoved = false;
  bool fFound = false;
  QString fFilterText;
  bool fFiltered = false;
  TFilterOptions fFilterOptions = 0;
  TFilterRecordEvent fOnFilterRecord;
  std::vector<TDataSource*> fDataSources;
  bool fBof = true;
  bool fEof = true;
  bool fModified = false;
  TFieldDefs fFieldDefs;
  TIndexDefs fIndexDefs;
  std::vector<std::unique_ptr<TField>> fFields;
  // FindField's answers by the name asked, while fFields stays as it is: a
  // record's routines ask for the same few of many fields again and again.
  mutable std::unordered_map<QString, TField*> fFieldsByName;
  std::vector<TCalcFieldDef> fCalcFieldDefs;
  int fCalcFieldsSize = 0;
  bool fAutoCalcFields = true;
  std::uint8_t* fCalcBuffer = nullptr;  // the record the calculated-fields state shows
  int fOperationAttempt = 0;
};
