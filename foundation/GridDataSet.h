#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// What the grids need of a table or query: records in the order of the
// active index, reached by position and through a current record, typed
// field values, and a choice of index. The engine's dataset components
// provide it; TMemoryDataSet is an in-memory one.
class TGridDataSet {
public:
  virtual ~TGridDataSet() = default;

  virtual int FieldCount() const = 0;
  virtual QString FieldName(int Field) const = 0;
  // The field of that name (ASCII case ignored), -1 when there is none.
  int FieldIndex(const QString& Name) const;
  virtual int RecordCount() const = 0;
  // The value of Field in the record at Position (from 0) of the present
  // order; an invalid variant for null or out of range.
  virtual QVariant Value(int Position, int Field) const = 0;

  // The current record's position, -1 on an empty set.
  virtual int RecNo() const = 0;
  // Makes the record at Position current (limited to the records).
  virtual void SetRecNo(int Position) = 0;
  void First() { SetRecNo(0); }
  void Last() { SetRecNo(RecordCount() - 1); }
  // Steps to the next record; false (staying) at the last one.
  bool Next();
  QVariant FieldValue(const QString& Name) const;

  // The first record in the present order whose field FieldName equals
  // Value (or, with PartialKey, begins with it), ignoring case when asked,
  // becomes current; whether one was found. Raises EError for an unknown
  // field.
  virtual bool Locate(const QString& FieldName, const QVariant& Value, bool CaseInsensitive, bool PartialKey);

  // The index names and the field list of each ("A;B").
  virtual QStringList IndexNames() const = 0;
  virtual QString IndexFields(const QString& IndexName) const = 0;
  // Makes the named index (empty: the primary order) the active one; raises
  // EError when it does not exist.
  virtual void SetIndexName(const QString& IndexName) = 0;
  virtual QString IndexName() const = 0;
};

// The data set's first record whose integer field equals Value becomes
// current; whether there is one.
bool LocateIntegerField(TGridDataSet& DataSet, const QString& Field, int Value);
// The same for a text field, ignoring case when asked.
bool LocateStringField(TGridDataSet& DataSet, const QString& Field, const QString& Value, bool IgnoreCase);
// The current record's date-time field in the default date-time form;
// Default when it is 0 or cannot be read.
QString DateTimeFieldText(const TGridDataSet& DataSet, const QString& Field, const QString& Default);
