#include "foundation/MemoryDataSet.h"

#include <algorithm>
#include <numeric>

#include "foundation/Exceptions.h"

TMemoryDataSet::TMemoryDataSet(const QStringList& FieldNames) : fFields(FieldNames) {}

void TMemoryDataSet::Append(const QVariantList& Row) {
  QVariantList row = Row;
  while (row.size() < fFields.size()) row.append(QVariant());
  fRows.push_back(row);
  Reorder();
}

void TMemoryDataSet::Delete(int Position) {
  if (Position < 0 || Position >= RecordCount()) return;
  fRows.erase(fRows.begin() + fOrder[Position]);
  Reorder();
  fRecNo = std::clamp(fRecNo, 0, std::max(0, RecordCount() - 1));
}

void TMemoryDataSet::AddIndex(const QString& Name, const QString& Fields) { fIndexes.insert(Name, Fields); }

QVariant TMemoryDataSet::Value(int Position, int Field) const {
  if (Position < 0 || Position >= RecordCount() || Field < 0 || Field >= FieldCount()) return QVariant();
  return fRows[fOrder[Position]].value(Field);
}

void TMemoryDataSet::SetRecNo(int Position) { fRecNo = std::clamp(Position, 0, std::max(0, RecordCount() - 1)); }

void TMemoryDataSet::SetIndexName(const QString& IndexName) {
  if (!IndexName.isEmpty() && !fIndexes.contains(IndexName))
    throw EError(QString("Index '%1' not found").arg(IndexName));
  fIndexName = IndexName;
  Reorder();
  fRecNo = 0;
}

void TMemoryDataSet::Reorder() {
  fOrder.resize(fRows.size());
  std::iota(fOrder.begin(), fOrder.end(), 0);
  if (fIndexName.isEmpty()) return;
  QList<int> fields;
  for (const QString& name : fIndexes.value(fIndexName).split(';', Qt::SkipEmptyParts))
    fields.append(FieldIndex(name.trimmed()));
  std::stable_sort(fOrder.begin(), fOrder.end(), [&](int a, int b) {
    for (int f : fields) {
      const QVariant& x = fRows[a].value(f);
      const QVariant& y = fRows[b].value(f);
      int c = 0;
      if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
        c = x.toString().compare(y.toString(), Qt::CaseInsensitive);
      else
        c = QVariant::compare(x, y) == QPartialOrdering::Less ? -1 : QVariant::compare(x, y) == QPartialOrdering::Greater ? 1 : 0;
      if (c != 0) return c < 0;
    }
    return false;
  });
}
