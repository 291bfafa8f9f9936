#pragma once

#include <QList>
#include <QMap>
#include <QVariant>

#include <vector>

#include "foundation/GridDataSet.h"

// A table held in memory: named fields, rows of values, and indexes over
// field lists that give the record order.
class TMemoryDataSet : public TGridDataSet {
public:
  explicit TMemoryDataSet(const QStringList& FieldNames);

  // Appends a row (values by field; missing ones are null).
  void Append(const QVariantList& Row);
  // Removes the row at Position of the present order.
  void Delete(int Position);
  // An index over Fields ("A;B"), ordered by their values, text ignoring case.
  void AddIndex(const QString& Name, const QString& Fields);

  int FieldCount() const override { return int(fFields.size()); }
  QString FieldName(int Field) const override { return fFields.value(Field); }
  int RecordCount() const override { return int(fRows.size()); }
  QVariant Value(int Position, int Field) const override;
  int RecNo() const override { return fRows.empty() ? -1 : fRecNo; }
  void SetRecNo(int Position) override;
  QStringList IndexNames() const override { return fIndexes.keys(); }
  QString IndexFields(const QString& IndexName) const override { return fIndexes.value(IndexName); }
  void SetIndexName(const QString& IndexName) override;
  QString IndexName() const override { return fIndexName; }

private:
  void Reorder();

  QStringList fFields;
  std::vector<QVariantList> fRows;     // in insertion order
  std::vector<int> fOrder;             // row of each position
  QMap<QString, QString> fIndexes;     // name -> field list
  QString fIndexName;
  int fRecNo = 0;
};
