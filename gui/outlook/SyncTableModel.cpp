#include "gui/outlook/SyncTableModel.h"

#include <QDateTime>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/GridDataSet.h"
#include "gui/outlook/SyncImages.h"
#include "outlook/sync/SyncActionCodes.h"
#include "outlook/sync/SyncConfirmRules.h"

TSyncTableModel::TSyncTableModel(TGridDataSet* DataSet, QObject* Parent) : TRecordSourceModel(DataSet, Parent) {}

QString TSyncTableModel::FieldOf(int Column) {
  static const char* const kFields[colCount] = {"Status", "Email",  "FullName", "Company",
                                                "ModifiedDate", "Status", "Action", "Index"};
  return Column >= 0 && Column < colCount ? QLatin1String(kFields[Column]) : QString();
}

QString TSyncTableModel::CaptionOf(int Column) {
  static const char* const kCaptions[colCount] = {"", "Email", "Full Name", "Company", "Modified", "Status",
                                                  "Action", "Index"};
  return Column >= 0 && Column < colCount ? QLatin1String(kCaptions[Column]) : QString();
}

QVariant TSyncTableModel::Value(int Row, int Column) const {
  if (!DataSet() || Row < 0 || Row >= rowCount()) return QVariant();
  const int field = DataSet()->FieldIndex(FieldOf(Column));
  return field < 0 ? QVariant() : DataSet()->Value(Row, field);
}

int TSyncTableModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() || !DataSet() ? 0 : colCount;
}

QVariant TSyncTableModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) return QVariant();
  const int column = Index.column();
  const QVariant value = Value(Index.row(), column);
  if (Role == CodeRole) return value.toInt();
  switch (column) {
    case colGlyph:
      return Role == Qt::DecorationRole ? QVariant(SyncStatusIcon(value.toInt())) : QVariant();
    case colStatus:
      return Role == Qt::DisplayRole ? QVariant(SyncStatusText(value.toInt())) : QVariant();
    case colAction:
      if (Role == Qt::DecorationRole) return SyncActionIcon(value.toInt());
      return Role == Qt::DisplayRole ? QVariant(SyncActionName(value.toInt())) : QVariant();
    case colModifiedDate: {
      if (Role != Qt::DisplayRole && Role != Qt::EditRole) return QVariant();
      const TDateTime at = value.typeId() == QMetaType::QDateTime ? QDateTimeToDateTime(value.toDateTime())
                                                                  : value.toDouble();
      return at > 0 ? DateTimeToText(at) : QString();
    }
    default:
      return Role == Qt::DisplayRole || Role == Qt::EditRole ? value : QVariant();
  }
}

QVariant TSyncTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Role != Qt::DisplayRole || Orientation != Qt::Horizontal) return QVariant();
  return CaptionOf(Section);
}
