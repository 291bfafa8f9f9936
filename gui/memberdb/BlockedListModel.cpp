/*
 * Presents the records of a grid data set as table cells. The view asks data(), which goes through
 * Value() and FieldOf() to turn a column number into a field name and then into a field index.
 * That lookup by name makes the model independent of the field order in the data set. The kind
 * column answers with an icon only.
 */
#include "gui/memberdb/BlockedListModel.h"

#include <QDateTime>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/GridDataSet.h"
#include "memberdb/BlockedListEntries.h"

TBlockedListModel::TBlockedListModel(TGridDataSet* DataSet, QIcon DomainIcon, QIcon AddressIcon, QObject* Parent)
    : TRecordSourceModel(DataSet, Parent), fDomainIcon(std::move(DomainIcon)), fAddressIcon(std::move(AddressIcon)) {}

QString TBlockedListModel::FieldOf(int Column) {
  // The names stand in the order of TColumn. A column added there needs its entry here and in
  // kCaptions, or the new slot holds a null pointer.
  static const char* const kFields[colCount] = {"Type", "Email", "HitCount", "HitDate", "Index"};
  return Column >= 0 && Column < colCount ? QLatin1String(kFields[Column]) : QString();
}

QString TBlockedListModel::CaptionOf(int Column) {
  static const char* const kCaptions[colCount] = {"", "Address", "Occurrences", "Last Occurrence", "Index"};
  return Column >= 0 && Column < colCount ? QLatin1String(kCaptions[Column]) : QString();
}

QVariant TBlockedListModel::Value(int Row, int Column) const {
  if (!DataSet() || Row < 0 || Row >= rowCount()) return QVariant();
  const int field = DataSet()->FieldIndex(FieldOf(Column));
  if (field < 0) return QVariant();
  const QVariant value = DataSet()->Value(Row, field);
  if (value.typeId() == QMetaType::QDateTime) return DateTimeToText(QDateTimeToDateTime(value.toDateTime()));
  return value;
}

int TBlockedListModel::columnCount(const QModelIndex& Parent) const {
  // The table is flat, so a valid parent, which would be a cell, has no columns of its own.
  return Parent.isValid() || !DataSet() ? 0 : colCount;
}

QVariant TBlockedListModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) return QVariant();
  if (Index.column() == colType) {
    if (Role != Qt::DecorationRole) return QVariant();
    // Every kind other than btDomain gets the address icon.
    return Value(Index.row(), colType).toInt() == btDomain ? fDomainIcon : fAddressIcon;
  }
  if (Role != Qt::DisplayRole && Role != Qt::EditRole) return QVariant();
  return Value(Index.row(), Index.column());
}

QVariant TBlockedListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Role != Qt::DisplayRole || Orientation != Qt::Horizontal) return QVariant();
  return CaptionOf(Section);
}
