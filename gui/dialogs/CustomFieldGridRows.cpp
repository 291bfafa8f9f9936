/*
 * Finds or places field names in the first column of a grid, below its fixed rows. Renaming and
 * removing look the row up by name, and a rename without a match goes on to GridFieldAdded.
 */
#include "gui/dialogs/CustomFieldGridRows.h"

#include "gui/controls/XStringGrid.h"

namespace {

// The grid row whose first cell is Name (ignoring case); -1 when none.
int FindCustomFieldRow(const TXStringGrid& Grid, const QString& Name) {
  for (int row = Grid.FixedRows(); row < Grid.RowCount(); ++row)
    if (Grid.Cells(0, row).compare(Name, Qt::CaseInsensitive) == 0) return row;
  return -1;
}

}  // namespace

void GridFieldAdded(TXStringGrid& Grid, const QString& Name) {
  const int fixed = Grid.FixedRows();
  // With one fixed row and one blank row RowCount is 2, so the name goes into row 1 and no row 2
  // is made.
  if (Grid.RowCount() == fixed + 1 && Grid.Cells(0, fixed).isEmpty()) {
    Grid.SetCells(0, fixed, Name);
    return;
  }
  Grid.SetRowCount(Grid.RowCount() + 1);
  Grid.SetCells(0, Grid.RowCount() - 1, Name);
}

void GridFieldRenamed(TXStringGrid& Grid, const QString& OldName, const QString& NewName) {
  const int row = FindCustomFieldRow(Grid, OldName);
  if (row < 0) GridFieldAdded(Grid, NewName);
  else Grid.SetCells(0, row, NewName);
}

void GridFieldRemoved(TXStringGrid& Grid, const QString& Name) {
  const int row = FindCustomFieldRow(Grid, Name);
  if (row >= 0) Grid.removeRow(row);
}
