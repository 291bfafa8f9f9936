#pragma once

#include <QDialog>

#include <functional>

class QListWidget;
class TXDataGrid;
struct TGridColumn;

// The column selector of a data grid: a tool window that lists the grid's
// columns, each with a check box that shows (checked) or hides the column.
class TGridColumnSelector : public QDialog {
  Q_OBJECT
public:
  // Grid is not owned and must outlive the selector (it is its parent in
  // the main window).
  TGridColumnSelector(TXDataGrid* Grid, QWidget* Parent);

  // Lists the columns Offers accepts, in their present order, by caption
  // (the column's name when it has none), checked when shown.
  void Fill(const std::function<bool(const TGridColumn& Column)>& Offers);

  QListWidget* lstColumns;

private:
  TXDataGrid* fGrid;
  bool fFilling = false;
};
