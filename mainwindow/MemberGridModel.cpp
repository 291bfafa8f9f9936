/*
 * Maps grid cells to values of the grid data set. A cell request goes from column to field index,
 * through a lazily built lookup shared by the const methods, and then to the data set, with dates
 * turned into text on the way. Roles other than display and edit are handed to OnRoleData. The
 * attached flag gates the rows, while the column count stays the same.
 */
#include "mainwindow/MemberGridModel.h"

#include <QDateTime>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/GridDataSet.h"

TMemberGridModel::TMemberGridModel(TGridDataSet* DataSet, const QStringList& ColumnFields, QObject* Parent)
    : TRecordSourceModel(DataSet, Parent), fColumnFields(ColumnFields) {}

void TMemberGridModel::ResolveFields() const {
  const int count = DataSet() ? DataSet()->FieldCount() : 0;
  // The field count is the cache key. The initial -1, set again by SetAttached, matches no real
  // count and so forces a new lookup.
  if (count == fResolvedFieldCount) return;
  fResolvedFieldCount = count;
  fFieldIndexes.assign(std::size_t(fColumnFields.size()), -1);
  if (count == 0) return;
  for (int i = 0; i < fColumnFields.size(); ++i)
    if (!fColumnFields[i].isEmpty()) fFieldIndexes[std::size_t(i)] = DataSet()->FieldIndex(fColumnFields[i]);
}

int TMemberGridModel::FieldOf(int Column) const {
  ResolveFields();
  return Column >= 0 && Column < int(fFieldIndexes.size()) ? fFieldIndexes[std::size_t(Column)] : -1;
}

void TMemberGridModel::SetAttached(bool Value) {
  if (fAttached == Value) return;
  fAttached = Value;
  fResolvedFieldCount = -1;
  Refresh();
}

void TMemberGridModel::SetCaptions(const QStringList& Captions) {
  fCaptions = Captions;
  emit headerDataChanged(Qt::Horizontal, 0, std::max(0, int(fColumnFields.size()) - 1));
}

int TMemberGridModel::rowCount(const QModelIndex& Parent) const {
  return fAttached ? TRecordSourceModel::rowCount(Parent) : 0;
}

int TMemberGridModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : int(fColumnFields.size());
}

bool TMemberGridModel::canFetchMore(const QModelIndex& Parent) const {
  // Without the flag, a detached view could keep asking for pages of rows that it must not show.
  return fAttached && TRecordSourceModel::canFetchMore(Parent);
}

QVariant TMemberGridModel::data(const QModelIndex& Index, int Role) const {
  // Tested before the role split, so OnRoleData never sees a detached model or a row past the
  // current count.
  if (!fAttached || !Index.isValid() || Index.row() >= rowCount()) return QVariant();
  if (Role != Qt::DisplayRole && Role != Qt::EditRole) return OnRoleData ? OnRoleData(Index, Role) : QVariant();
  const int field = FieldOf(Index.column());
  if (field < 0) return QVariant();
  const QVariant value = DataSet()->Value(Index.row(), field);
  if (value.typeId() == QMetaType::QDateTime) return DateTimeToText(QDateTimeToDateTime(value.toDateTime()));
  // A plain date becomes midnight of its day, so both date types go through the same text
  // conversion.
  if (value.typeId() == QMetaType::QDate) return DateTimeToText(QDateTimeToDateTime(value.toDate().startOfDay()));
  return value;
}

QVariant TMemberGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Role != Qt::DisplayRole || Orientation != Qt::Horizontal) return QVariant();
  // A section without a caption falls back to its field name.
  return fCaptions.value(Section, fColumnFields.value(Section));
}
