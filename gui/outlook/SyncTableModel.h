#pragma once

#include "gui/controls/RecordSourceModel.h"

// The confirmation grid's model over the sync table's grid data set: the
// status picture, the address, name, company and change date, the status
// text, the action (short caption with its picture) and the hidden key.
class TSyncTableModel : public TRecordSourceModel {
public:
  enum TColumn { colGlyph, colEmail, colFullName, colCompany, colModifiedDate, colStatus, colAction, colIndex, colCount };
  // The role of a cell's row status or action code.
  static constexpr int CodeRole = Qt::UserRole + 1;

  // DataSet is not owned and must outlive the model.
  explicit TSyncTableModel(TGridDataSet* DataSet, QObject* Parent = nullptr);

  // The field a column shows ("Status" for the status picture and text).
  static QString FieldOf(int Column);
  static QString CaptionOf(int Column);
  // The value of the column's field in Row; invalid when there is none.
  QVariant Value(int Row, int Column) const;

  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
};
