/*
 * Serves the records of a data set to a Qt view and lets the row count grow page by page. fLoaded
 * is the boundary the methods share: rows below it exist for the view, and their values are read
 * from the data set on demand. Changed settings restart the model through Refresh, while growth
 * goes through fetchMore.
 */
#include "gui/controls/RecordSourceModel.h"

#include <algorithm>

#include "foundation/GridDataSet.h"

TRecordSourceModel::TRecordSourceModel(TGridDataSet* DataSet, QObject* Parent)
    : QAbstractTableModel(Parent), fDataSet(DataSet) {
  fLoaded = InitialRows();
}

// With paging on, 1200 records and pages of 500 start with 500 rows.
int TRecordSourceModel::InitialRows() const {
  if (!fDataSet) return 0;
  return fLoadAll ? fDataSet->RecordCount() : std::min(fPageSize, fDataSet->RecordCount());
}

void TRecordSourceModel::SetLoadAllRecords(bool Value) {
  if (fLoadAll == Value) return;
  fLoadAll = Value;
  Refresh();
}

void TRecordSourceModel::SetPageSize(int Value) {
  // Clamping comes before the comparison, so 0 on a page size of 1 causes no reset.
  Value = std::max(1, Value);
  if (fPageSize == Value) return;
  fPageSize = Value;
  Refresh();
}

void TRecordSourceModel::Refresh() {
  beginResetModel();
  fLoaded = InitialRows();
  endResetModel();
}

// For 1200 records in pages of 500, Position 1100 loads 1000 and then 1200 rows. A Position past
// the end stops once all records are loaded.
void TRecordSourceModel::EnsureLoaded(int Position) {
  while (fDataSet && Position >= fLoaded && canFetchMore(QModelIndex())) fetchMore(QModelIndex());
}

int TRecordSourceModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : fLoaded; }

int TRecordSourceModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() || !fDataSet ? 0 : fDataSet->FieldCount();
}

QVariant TRecordSourceModel::data(const QModelIndex& Index, int Role) const {
  if (!fDataSet || !Index.isValid() || Index.row() >= fLoaded) return QVariant();
  if (Role != Qt::DisplayRole && Role != Qt::EditRole) return QVariant();
  return fDataSet->Value(Index.row(), Index.column());
}

QVariant TRecordSourceModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Role != Qt::DisplayRole || Orientation != Qt::Horizontal || !fDataSet) return QVariant();
  return fDataSet->FieldName(Section);
}

bool TRecordSourceModel::canFetchMore(const QModelIndex& Parent) const {
  return !Parent.isValid() && fDataSet && fLoaded < fDataSet->RecordCount();
}

void TRecordSourceModel::fetchMore(const QModelIndex& Parent) {
  if (!canFetchMore(Parent)) return;
  const int more = std::min(fPageSize, fDataSet->RecordCount() - fLoaded);
  // Qt wants the last row inclusive, and fLoaded may change only between the begin and end calls:
  // 1000 loaded and 200 more announce rows 1000 to 1199.
  beginInsertRows(QModelIndex(), fLoaded, fLoaded + more - 1);
  fLoaded += more;
  endInsertRows();
}
