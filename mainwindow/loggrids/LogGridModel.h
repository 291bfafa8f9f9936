#pragma once

#include <QStringList>

#include <vector>

#include "gui/controls/RecordSourceModel.h"

// A log grid's model: one model column per grid column, each showing a
// field of the grid data set ('' none). Dates are given as the program's
// date-time text, which the grid's date rule reads.
class TLogGridModel : public TRecordSourceModel {
public:
  // DataSet is not owned and must outlive the model; null shows no rows.
  TLogGridModel(TGridDataSet* DataSet, const QStringList& ColumnFields, const QStringList& Captions,
                QObject* Parent = nullptr);

  // The data set's index of the named field, -1 when none.
  int Field(const QString& Name) const;
  QVariant Value(int Row, const QString& Field) const;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
  QStringList fColumnFields;
  QStringList fCaptions;
};
