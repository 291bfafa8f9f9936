/*
 * Adapts a Qt table widget to column-first cell access and draws its cells through a delegate that
 * asks the grid for each cell's font, fitted text and fixed state. Header rows and columns are
 * ordinary cells that IsFixedCell singles out. FitColumnWidths sets the widths by the current mode
 * and runs again after a resize, at the first paint and after the setters that affect it. The
 * mouse handlers share fDragStart for the divider of a two-column grid, and fHint, which the
 * tooltip event later shows.
 */
#include "gui/controls/XStringGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

#include "foundation/TextFitting.h"

namespace {

// Paints the cells the string grid's way.
class TStringGridDelegate : public QStyledItemDelegate {
public:
  explicit TStringGridDelegate(TXStringGrid* Grid) : QStyledItemDelegate(Grid), fGrid(Grid) {}

  // Draws the whole cell without calling the base class, so colours and fonts set on single items
  // have no effect; they come from the grid.
  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const int col = Index.column(), row = Index.row();
    const QRect r = Option.rect;
    const QPalette& pal = fGrid->palette();
    const bool fixed = fGrid->IsFixedCell(col, row);
    // Fixed cells never look selected, and other cells do so only while the grid has the focus,
    // unless goDrawFocusSelected is set.
    const bool selected = !fixed && (Option.state & QStyle::State_Selected) &&
                          (fGrid->hasFocus() || (fGrid->Options() & goDrawFocusSelected));
    QColor back = pal.color(QPalette::Base), text = pal.color(QPalette::Text);
    if (fixed) {
      back = pal.color(QPalette::Button);
      text = pal.color(QPalette::WindowText);
    } else if (selected) {
      back = pal.color(QPalette::Highlight);
      text = pal.color(QPalette::HighlightedText);
    }
    if (!fGrid->isEnabled()) text = pal.color(QPalette::Disabled, QPalette::Text);
    P->save();
    P->fillRect(r, back);
    const bool lastRow = row == fGrid->RowCount() - 1;
    const bool lastCol = col == fGrid->ColCount() - 1;
    // The light line is drawn while goHorzLine is off, as it is at the start. Modern styling uses
    // the softer button colour except under fixed rows and the last row.
    if (!(fGrid->Options() & goHorzLine)) {
      P->setPen(!fGrid->ModernStyling() || lastRow || row < fGrid->FixedRows() ? QColor(Qt::lightGray)
                                                                              : pal.color(QPalette::Button));
      P->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
    if (!fGrid->ModernStyling() && !lastCol && !(fGrid->Options() & goVertLine)) {
      P->setPen(QColor(Qt::lightGray));
      P->drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    const QFont font = fGrid->CellFont(col, row);
    P->setFont(font);
    P->setPen(text);
    const QString shown = fGrid->FittedCellText(Index.data(Qt::DisplayRole).toString(), r.width());
    P->drawText(r.adjusted(fGrid->TextMargin(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    P->restore();
  }

private:
  TXStringGrid* fGrid;
};

// Tests the second and third characters for a drive ("C:\x", "C:/x") or the start for a network
// path. Shorter texts such as "C:\" do not count.
bool LooksLikePath(const QString& S) {
  if (S.size() < 4) return false;
  return S.mid(1, 2) == ":\\" || S.mid(1, 2) == ":/" || S.startsWith("\\\\");
}

}  // namespace

TXStringGrid::TXStringGrid(QWidget* Parent) : QTableWidget(5, 5, Parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Without this the header would enforce its own minimum, and columns could not shrink to 0.
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setDefaultSectionSize(24);
  // The delegate draws the lines, so Qt's own grid stays off.
  setShowGrid(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFrameShape(QFrame::NoFrame);
  setItemDelegate(new TStringGridDelegate(this));
  // Moves must arrive with no button down, for the hint and for the divider's cursor.
  setMouseTracking(true);
  SetDefaultColWidth(64);
}

// The table takes the row first, so the arguments change places. A cell never written has no item
// and reads as empty.
QString TXStringGrid::Cells(int ACol, int ARow) const {
  const QTableWidgetItem* it = item(ARow, ACol);
  return it ? it->text() : QString();
}

// A position outside the grid is ignored. The item is made at the first write and then belongs to
// the table.
void TXStringGrid::SetCells(int ACol, int ARow, const QString& Value) {
  if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return;
  if (QTableWidgetItem* it = item(ARow, ACol))
    it->setText(Value);
  else
    setItem(ARow, ACol, new QTableWidgetItem(Value));
}

void TXStringGrid::SetColCount(int Value) {
  const int old = columnCount();
  setColumnCount(std::max(1, Value));
  // Only the added columns get the default width; the existing ones keep theirs until the mode
  // refits them.
  for (int c = old; c < columnCount(); ++c) setColumnWidth(c, fDefaultColWidth);
  FitColumnWidths();
}

void TXStringGrid::SetRowCount(int Value) { setRowCount(std::max(1, Value)); }
void TXStringGrid::SetFixedRows(int Value) {
  fFixedRows = std::max(0, Value);
  viewport()->update();
}
void TXStringGrid::SetFixedCols(int Value) {
  fFixedCols = std::max(0, Value);
  viewport()->update();
}

void TXStringGrid::SetDefaultColWidth(int Value) {
  fDefaultColWidth = std::max(0, Value);
  for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, fDefaultColWidth);
}

void TXStringGrid::SetOptions(unsigned Value) {
  fOptions = Value;
  viewport()->update();
}

int TXStringGrid::ClientWidth() const {
  // From the widget's own rectangle: the viewport of a hidden grid is laid
  // out only when it is shown.
  int w = contentsRect().width();
  // isVisibleTo also answers for a grid that is still hidden: whether the bar would show once the
  // grid does.
  if (verticalScrollBar()->isVisibleTo(this)) w -= verticalScrollBar()->width();
  return std::max(0, w);
}

void TXStringGrid::SetBoldTopRow(bool Value) {
  fBoldTopRow = Value;
  viewport()->update();
}
void TXStringGrid::SetBoldFixedRows(bool Value) {
  fBoldFixedRows = Value;
  viewport()->update();
}
void TXStringGrid::SetEllipsesForWideText(bool Value) {
  fEllipses = Value;
  viewport()->update();
}
void TXStringGrid::SetTextMargin(int Value) {
  fTextMargin = Value;
  viewport()->update();
}
void TXStringGrid::SetAutoWidthColumn(int Value) {
  fAutoWidthColumn = Value;
  FitColumnWidths();
}
void TXStringGrid::SetAutoColumnWidthMode(TAutoColumnWidthModes Value) {
  fMode = Value;
  FitColumnWidths();
}
void TXStringGrid::SetMaxHeaderColWidth(int Value) {
  fMaxHeaderColWidth = Value;
  FitColumnWidths();
}
void TXStringGrid::SetModernStyling(bool Value) {
  fModernStyling = Value;
  viewport()->update();
}

void TXStringGrid::SetShowHoverHint(bool Value) {
  fShowHoverHint = Value;
  if (!Value) {
    fHint.clear();
    QToolTip::hideText();
  }
}

void TXStringGrid::Clear() {
  setRowCount(std::max(1, fFixedRows));
  // Runs only when there are no fixed rows: the table keeps at least one row, so row 0 stays and
  // is emptied here. With 2 fixed rows, 2 rows remain and the loop has nothing to do.
  for (int r = fFixedRows; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) SetCells(c, r, QString());
}

bool TXStringGrid::IsFixedCell(int ACol, int ARow) const { return ARow < fFixedRows || ACol < fFixedCols; }

QFont TXStringGrid::CellFont(int ACol, int ARow) const {
  QFont f = font();
  const bool fixed = IsFixedCell(ACol, ARow);
  // fBoldTopRow affects row 0 alone and only its fixed cells, while fBoldFixedRows makes every
  // fixed cell bold, those of fixed columns included. Other cells lose bold even if the grid's
  // font has it.
  f.setBold(fixed && ((ARow == 0 && fBoldTopRow) || fBoldFixedRows));
  return f;
}

// Callers must have checked that fAutoWidthColumn is a real column. The others share their own
// present total: with W = 100 beside widths 50 and 70, total is 223 and rest 123, so the first
// gets 123 / 2 - 1 = 60 and the last, taking what is left, 63 - 1 = 62.
void TXStringGrid::ApplyAutoColumnWidth(int W) {
  const int line = GridLineWidth();
  setColumnWidth(fAutoWidthColumn, W);
  const int n = ColCount();
  if (n < 2) return;
  int total = 0;
  for (int c = 0; c < n; ++c) total += columnWidth(c) + line;
  int rest = total - W;
  if (rest <= 0) return;
  std::vector<int> others;
  for (int c = 0; c < n; ++c)
    if (c != fAutoWidthColumn) others.push_back(c);
  for (size_t i = 0; i + 1 < others.size(); ++i) {
    const int w = rest / (n - 1) - line;
    setColumnWidth(others[i], std::max(0, w));
    rest -= w;
  }
  setColumnWidth(others.back(), std::max(0, rest - line));
}

void TXStringGrid::FitColumnWidths() {
  const int line = GridLineWidth();
  const int client = ClientWidth();
  const bool autoValid = fAutoWidthColumn >= 0 && fAutoWidthColumn < ColCount();
  switch (fMode) {
    case acwNone:
      break;
    case acwEqualWidths:
      // Also replaces the default width, so columns added later start from it. The division drops
      // the remainder: 500 pixels over 3 columns give 166 each.
      SetDefaultColWidth(client / std::max(1, ColCount()));
      break;
    case acwAutoSizeColumn: {
      // The auto column may be set to any number; one outside the grid leaves the widths alone.
      if (!autoValid) break;
      int w = client;
      for (int c = 0; c < ColCount(); ++c)
        if (c != fAutoWidthColumn) w -= columnWidth(c) + line;
      // The others' widths and lines come off the client width first: 300 with others of 50 and 70
      // leaves 300 - 51 - 71 = 178. The minimum applies before the line is taken off, so the
      // column gets 177.
      w = std::max(w, fMinimumAutoColumnWidth);
      ApplyAutoColumnWidth(w - line);
      break;
    }
    case acwFitToColumnTextWidth: {
      if (!autoValid) break;
      int widest = 0;
      for (int r = 0; r < RowCount(); ++r)
        widest = std::max(widest, QFontMetrics(font()).horizontalAdvance(Cells(fAutoWidthColumn, r)));
      // Matches the room FittedCellText computes: a widest text of 80 with margin 4 gives 80 + 8 +
      // 1 = 89, and a cell of 89 has room for exactly 80.
      ApplyAutoColumnWidth(widest + 2 * fTextMargin + line);
      break;
    }
    case acwMaxSizeHeaderRow: {
      if (ColCount() != 2) break;
      int first = client / 2;
      // A maximum of 0 means no cap. With a client width of 400 and a maximum of 120 the columns
      // become 120 and 280; uncapped, 200 each. A resize runs this again and so replaces a divider
      // position set by dragging.
      if (fMaxHeaderColWidth > 0 && fMaxHeaderColWidth < first) first = fMaxHeaderColWidth;
      setColumnWidth(0, first);
      setColumnWidth(1, client - first);
      break;
    }
  }
}

// Text that fits, or any text while ellipses are off, comes back unchanged. Paths are shortened by
// MinimizePathText, using the same font measure.
QString TXStringGrid::FittedCellText(const QString& Text, int Width) const {
  const QFontMetrics fm(font());
  const int room = Width - 2 * fTextMargin - GridLineWidth();
  if (!fEllipses || fm.horizontalAdvance(Text) <= room) return Text;
  if (LooksLikePath(Text))
    return MinimizePathText([&fm](const QString& s) { return fm.horizontalAdvance(s); }, Text, 0, QString(), room);
  // Cuts from the end but keeps at least two characters, even if they are too wide with the dots.
  // Trailing blanks go, so "Long " becomes "Long...".
  QString s = Text;
  while (s.size() > 2 && fm.horizontalAdvance(s + "...") > room) s.chop(1);
  while (s.endsWith(' ')) s.chop(1);
  return s + "...";
}

QString TXStringGrid::HoverHintAt(const QPoint& Pos) const {
  if (state() == QAbstractItemView::EditingState) return QString();
  const QModelIndex at = indexAt(Pos);
  if (!at.isValid()) return QString();
  QString hint = ColCount() == 2 ? Cells(0, at.row()) + ": " + Cells(1, at.row()) : Cells(at.column(), at.row());
  // Both cells of a two-column row are empty, which leaves only the separator.
  if (hint == ": ") return QString();
  hint.replace('|', '\n');
  return hint;
}

// Accepts 2 pixels either side of the first column's right edge: 98..102 for an edge at 100.
bool TXStringGrid::NearDivider(int X) const {
  if (ColCount() != 2) return false;
  const int edge = columnViewportPosition(0) + columnWidth(0);
  return std::abs(X - edge) <= 2;
}

bool TXStringGrid::viewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip) {
    if (fShowHoverHint && !fHint.isEmpty())
      QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), fHint, viewport());
    else
      QToolTip::hideText();
    // Handled in both cases, so the base class never shows a tooltip of its own.
    return true;
  }
  return QTableWidget::viewportEvent(Event);
}

void TXStringGrid::resizeEvent(QResizeEvent* Event) {
  QTableWidget::resizeEvent(Event);
  FitColumnWidths();
}

void TXStringGrid::paintEvent(QPaintEvent* Event) {
  // SetCells fits nothing, so this first pass takes in texts filled before the grid was shown. The
  // flag is set first, so a paint caused by the fit does not start another.
  if (!fFitted) {
    fFitted = true;
    FitColumnWidths();
  }
  QTableWidget::paintEvent(Event);
}

void TXStringGrid::mousePressEvent(QMouseEvent* Event) {
  // The split cursor, set by an earlier move near the divider, is what marks a press as a drag.
  // The table does not see the press, so no cell is selected.
  if (Event->button() == Qt::LeftButton && viewport()->cursor().shape() == Qt::SplitHCursor) {
    fDragStart = Event->position().toPoint().x();
    return;
  }
  QTableWidget::mousePressEvent(Event);
}

void TXStringGrid::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  if (fDragStart >= 0) {
    // Each move is measured from the previous one: with column 0 at 100 and a start at 100, moving
    // to 130 makes it 130, gives column 1 the rest and restarts from 130. The clamp stops the
    // divider 20 pixels from either side.
    const int x = std::clamp(pos.x(), 20, ClientWidth() - 20);
    const int first = std::max(0, columnWidth(0) + x - fDragStart);
    setColumnWidth(0, first);
    setColumnWidth(1, std::max(0, ClientWidth() - first));
    fDragStart = x;
    return;
  }
  if (NearDivider(pos.x()))
    viewport()->setCursor(Qt::SplitHCursor);
  else
    viewport()->unsetCursor();
  if (fShowHoverHint) {
    const QString hint = HoverHintAt(pos);
    // The old tooltip goes as soon as the text under the mouse changes; the next tooltip event
    // shows the new one.
    if (hint != fHint) {
      fHint = hint;
      QToolTip::hideText();
    }
  }
  QTableWidget::mouseMoveEvent(Event);
}

void TXStringGrid::mouseReleaseEvent(QMouseEvent* Event) {
  if (fDragStart >= 0) {
    // Ends the drag without telling the table, which never saw the press.
    fDragStart = -1;
    return;
  }
  QTableWidget::mouseReleaseEvent(Event);
}
