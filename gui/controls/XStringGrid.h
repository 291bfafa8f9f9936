#pragma once

#include <QTableWidget>

#include <functional>

// The program's string grid: cells of text with fixed (header) rows and
// columns, its own cell painting (light lines, bold header rows, ellipses),
// automatic column widths, a hover hint with the full text of the cell under
// the mouse and, for two-column grids, a draggable divider.

enum TAutoColumnWidthModes { acwNone, acwEqualWidths, acwAutoSizeColumn, acwFitToColumnTextWidth, acwMaxSizeHeaderRow };

// Grid options; the grid starts with goThumbTracking alone.
enum TGridOption : unsigned {
  goHorzLine = 1u << 0,
  goVertLine = 1u << 1,
  goDrawFocusSelected = 1u << 2,
  goThumbTracking = 1u << 3,
};

class TXStringGrid : public QTableWidget {
  Q_OBJECT
public:
  explicit TXStringGrid(QWidget* Parent = nullptr);

  // Cells, rows and columns in the string grid's terms.
  QString Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const QString& Value);
  int ColCount() const { return columnCount(); }
  void SetColCount(int Value);
  int RowCount() const { return rowCount(); }
  void SetRowCount(int Value);
  int FixedRows() const { return fFixedRows; }
  void SetFixedRows(int Value);
  int FixedCols() const { return fFixedCols; }
  void SetFixedCols(int Value);
  int ColWidths(int ACol) const { return columnWidth(ACol); }
  void SetColWidths(int ACol, int Value) { setColumnWidth(ACol, Value); }
  int DefaultColWidth() const { return fDefaultColWidth; }
  // Sets every column to Value.
  void SetDefaultColWidth(int Value);
  int GridLineWidth() const { return 1; }
  unsigned Options() const { return fOptions; }
  void SetOptions(unsigned Value);
  // The width available to the columns.
  int ClientWidth() const;

  bool BoldTopRow() const { return fBoldTopRow; }
  void SetBoldTopRow(bool Value);
  bool BoldFixedRows() const { return fBoldFixedRows; }
  void SetBoldFixedRows(bool Value);
  bool EllipsesForWideText() const { return fEllipses; }
  void SetEllipsesForWideText(bool Value);
  int TextMargin() const { return fTextMargin; }
  void SetTextMargin(int Value);
  int AutoWidthColumn() const { return fAutoWidthColumn; }
  void SetAutoWidthColumn(int Value);
  int MinimumAutoColumnWidth() const { return fMinimumAutoColumnWidth; }
  void SetMinimumAutoColumnWidth(int Value) { fMinimumAutoColumnWidth = Value; }
  TAutoColumnWidthModes AutoColumnWidthMode() const { return fMode; }
  void SetAutoColumnWidthMode(TAutoColumnWidthModes Value);
  bool ShowHoverHint() const { return fShowHoverHint; }
  // True also switches hints on; false empties the hint.
  void SetShowHoverHint(bool Value);
  int MaxHeaderColWidth() const { return fMaxHeaderColWidth; }
  void SetMaxHeaderColWidth(int Value);
  bool ModernStyling() const { return fModernStyling; }
  void SetModernStyling(bool Value);

  // Leaves only the fixed rows, emptying the cells of the rows that remain
  // beyond them.
  void Clear();
  // Fits the column widths by AutoColumnWidthMode.
  void FitColumnWidths();
  // The hint for the point (viewport coordinates): '' outside the cells or
  // while a cell is edited; a two-column grid shows "<first>: <second>" of
  // the row; "|" becomes a line break.
  QString HoverHintAt(const QPoint& Pos) const;
  // The text drawn in a cell of Width pixels (see EllipsesForWideText).
  // The hint that follows the mouse now.
  const QString& Hint() const { return fHint; }
  QString FittedCellText(const QString& Text, int Width) const;
  // Whether a cell is fixed, and the font its text is drawn in.
  bool IsFixedCell(int ACol, int ARow) const;
  QFont CellFont(int ACol, int ARow) const;

protected:
  bool viewportEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  bool NearDivider(int X) const;
  // Gives the auto column the width W and shares the rest among the others.
  void ApplyAutoColumnWidth(int W);

  int fFixedRows = 1;
  int fFixedCols = 1;
  int fDefaultColWidth = 64;
  unsigned fOptions = goThumbTracking;
  bool fBoldTopRow = false;
  bool fBoldFixedRows = false;
  bool fEllipses = false;
  int fTextMargin = 4;
  int fAutoWidthColumn = 0;
  int fMinimumAutoColumnWidth = 12;
  TAutoColumnWidthModes fMode = acwNone;
  bool fShowHoverHint = true;
  int fMaxHeaderColWidth = 0;
  bool fModernStyling = true;
  bool fFitted = false;     // widths fitted once
  int fDragStart = -1;      // x where a divider drag started, -1 when none
  QString fHint;            // the hint shown now
};
