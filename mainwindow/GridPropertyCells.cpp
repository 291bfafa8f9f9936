#include "mainwindow/GridPropertyCells.h"

#include <QTableWidgetItem>

#include "gui/controls/XStringGrid.h"
#include "mainwindow/MemberPropertyTable.h"

namespace {

void SetRow(TXStringGrid& Grid, int Row, int N) {
  Grid.SetCells(0, Row, MemberPropertyName(N));
  Grid.item(Row, 0)->setData(Qt::UserRole, N);
  Grid.item(Row, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  Grid.SetCells(1, Row, QString());
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  Grid.item(Row, 1)->setFlags(IsInPlaceEditable(N) ? flags | Qt::ItemIsEditable : flags);
}

}  // namespace

void TGridPropertyCells::Rebuild() {
  fGrid.SetFixedRows(0);
  fGrid.SetFixedCols(1);
  fGrid.SetColCount(2);
  fGrid.SetRowCount(kPanelPropertyRows);
  for (int n = 0; n < kPanelPropertyRows; ++n) SetRow(fGrid, n, n);
}

int TGridPropertyCells::PropertyOfRow(int Row) const {
  const QTableWidgetItem* item = Row >= 0 && Row < fGrid.RowCount() ? fGrid.item(Row, 0) : nullptr;
  bool ok = false;
  const int n = item ? item->data(Qt::UserRole).toInt(&ok) : -1;
  return ok ? n : -1;
}

int TGridPropertyCells::FindPropertyRow(int N, bool Add) {
  for (int row = 0; row < fGrid.RowCount(); ++row)
    if (PropertyOfRow(row) == N) return row;
  if (!Add || N < 0 || N >= kMemberPropertyCount) return -1;
  const int row = fGrid.RowCount();
  fGrid.SetRowCount(row + 1);
  SetRow(fGrid, row, N);
  return row;
}

void TGridPropertyCells::RemovePropertyRow(int N) {
  const int row = FindPropertyRow(N, false);
  if (row >= 0) fGrid.removeRow(row);
}

QString TGridPropertyCells::CellText(int Row) const { return fGrid.Cells(1, Row); }

void TGridPropertyCells::SetCellText(int Row, const QString& Text) { fGrid.SetCells(1, Row, Text); }
