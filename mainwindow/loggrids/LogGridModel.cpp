/*
 * Serves a grid data set to Qt views as a table whose columns are chosen by field name. data()
 * turns a column into its field name and hands it to Value(), which looks up the field index at
 * each call, checks the row and converts dates to text. Without a data set there are no rows,
 * while columns and captions remain.
 */
#include "mainwindow/loggrids/LogGridModel.h"

#include <QDateTime>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/GridDataSet.h"

TLogGridModel::TLogGridModel(TGridDataSet* DataSet, const QStringList& ColumnFields, const QStringList& Captions,
                             QObject* Parent)
    : TRecordSourceModel(DataSet, Parent), fColumnFields(ColumnFields), fCaptions(Captions) {}

int TLogGridModel::Field(const QString& Name) const {
  return DataSet() && !Name.isEmpty() ? DataSet()->FieldIndex(Name) : -1;
}

QVariant TLogGridModel::Value(int Row, const QString& Name) const {
  const int field = Field(Name);
  if (field < 0 || Row < 0 || Row >= rowCount()) return QVariant();
  const QVariant value = DataSet()->Value(Row, field);
  if (value.typeId() == QMetaType::QDateTime) return DateTimeToText(QDateTimeToDateTime(value.toDateTime()));
  if (value.typeId() == QMetaType::QDate) return DateTimeToText(QDateTimeToDateTime(value.toDate().startOfDay()));
  return value;
}

int TLogGridModel::rowCount(const QModelIndex& Parent) const {
  return DataSet() ? TRecordSourceModel::rowCount(Parent) : 0;
}

int TLogGridModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : int(fColumnFields.size());
}

QVariant TLogGridModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::EditRole)) return QVariant();
  // A column past the list or without a field gives an empty name, for which Field() returns -1,
  // so the cell stays empty.
  return Value(Index.row(), fColumnFields.value(Index.column()));
}

QVariant TLogGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Role != Qt::DisplayRole || Orientation != Qt::Horizontal) return QVariant();
  return fCaptions.value(Section);
}
