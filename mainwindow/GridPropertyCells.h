#pragma once

#include "mainwindow/PanelPropertyAccess.h"

class TXStringGrid;

// The value cells of the All Fields grid sgdMiniModeFields: column 0 the
// property name, column 1 the value, the property number as the row's
// object (Qt::UserRole of column 0).
class TGridPropertyCells : public TPropertyCells {
public:
  explicit TGridPropertyCells(TXStringGrid& Grid) : fGrid(Grid) {}

  // Rows 0 to 37 in table order, values empty.
  void Rebuild();
  // The property number of a row; -1 none.
  int PropertyOfRow(int Row) const;

  int FindPropertyRow(int N, bool Add) override;
  void RemovePropertyRow(int N) override;
  QString CellText(int Row) const override;
  void SetCellText(int Row, const QString& Text) override;

private:
  TXStringGrid& fGrid;
};
