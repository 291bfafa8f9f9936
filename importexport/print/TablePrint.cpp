/*
 * Turns rows of text into painted pages laid out in points. The longest cell of a column gives its
 * width in characters, which becomes points through the width of a zero, and PaginateTable splits
 * the table into page parts before anything is painted. PrintTable then walks those parts once per
 * copy, with the painter scaled from points to device pixels. The page layout has to be set first,
 * as the body size is taken from what the device accepted.
 */
#include "importexport/print/TablePrint.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

#include "foundation/Exceptions.h"

namespace {

constexpr double kFontPoints = 10;
constexpr double kCellPadding = 2;  // points left and right of a cell's text

QFont TableFont() {
  QFont font(QStringLiteral("Sans Serif"));
  // A point size would be converted by the device's dpi and then enlarged again by the painter's
  // scale; a pixel size is scaled once.
  font.setPixelSize(int(kFontPoints));  // painted in point units
  return font;
}

}  // namespace

QList<int> FitColumnWidths(const QList<QStringList>& Rows, int MaxColumnWidth) {
  QList<int> widths;
  for (const QStringList& row : Rows) {
    // Rows may differ in length: a longer row adds columns that start at the minimum of 1, so a
    // column of empty cells still gets a width.
    if (row.size() > widths.size()) widths.resize(row.size(), 1);
    for (qsizetype i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], int(row[i].size()));
  }
  if (MaxColumnWidth > 0)
    for (int& w : widths) w = std::min(w, MaxColumnWidth);
  return widths;
}

QString CutToWidth(const QString& Text, int Width) { return Width >= 0 && Text.size() > Width ? Text.left(Width) : Text; }

QString PageNumberText(int Page, int Count) { return QStringLiteral("Page %1 of %2").arg(Page).arg(Count); }

QList<TTablePage> PaginateTable(int RowCount, double RowHeight, const QList<double>& ColumnWidths, double BodyWidth,
                                double BodyHeight) {
  QList<TTablePage> pages;
  if (RowCount <= 0 || RowHeight <= 0) return pages;
  // At least one row a page, so the row loop below advances even when a row is taller than the
  // body.
  const int rowsPerPage = std::max(1, int(BodyHeight / RowHeight));
  QList<std::pair<int, int>> bands;  // first column, count
  for (int c = 0; c < ColumnWidths.size();) {
    // The n == 0 test lets the first column in whatever its width, so each band holds at least one
    // column and c moves on. Widths of 50, 90 and 20 on a body of 120 give the bands {0, 1} and
    // {1, 2}.
    int n = 0;
    double used = 0;
    while (c + n < ColumnWidths.size() && (n == 0 || used + ColumnWidths[c + n] <= BodyWidth)) used += ColumnWidths[c + n++];
    bands.append({c, n});
    c += n;
  }
  // A table without columns still gets its pages, with room for header and footer but no cells.
  if (bands.isEmpty()) bands.append({0, 0});
  for (const auto& band : bands)
    for (int r = 0; r < RowCount; r += rowsPerPage)
      pages.append(TTablePage{r, std::min(rowsPerPage, RowCount - r), band.first, band.second});
  return pages;
}

void PrintTable(const QList<QStringList>& Rows, const TTablePrintOptions& Options, QPagedPaintDevice& Device) {
  if (Rows.isEmpty()) throw EError(QStringLiteral("The workbook holds nothing to print"));
  const int copies = std::clamp(Options.Copies, 1, kTablePrintMaxCopies);
  QPageLayout layout = Device.pageLayout();
  layout.setOrientation(Options.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  // The page is painted whole: the header and footer sit at its edges.
  layout.setMode(QPageLayout::FullPageMode);
  layout.setMargins(QMarginsF());
  if (!Device.setPageLayout(layout)) throw EError(QStringLiteral("The page set-up was refused by the printer"));
  const QRectF page = Device.pageLayout().fullRect(QPageLayout::Point);

  const QFont font = TableFont();
  const QFontMetricsF metrics(font);
  const double charWidth = metrics.horizontalAdvance(u'0');
  const double rowHeight = metrics.height() + 2;
  const QList<int> chars = FitColumnWidths(Rows, Options.MaxColumnWidth);
  QList<double> widths;
  for (int w : chars) widths << w * charWidth + 2 * kCellPadding;
  const double bodyLeft = kTablePrintSideMargin, bodyTop = kTablePrintTopBottomMargin;
  const double bodyWidth = page.width() - 2 * kTablePrintSideMargin;
  const double bodyHeight = page.height() - 2 * kTablePrintTopBottomMargin;
  const QList<TTablePage> pages = PaginateTable(int(Rows.size()), rowHeight, widths, bodyWidth, bodyHeight);

  QPainter painter;
  if (!painter.begin(&Device)) throw EError(QStringLiteral("The printer could not be opened"));
  const double scale = Device.logicalDpiX() / 72.0;
  bool first = true;
  for (int copy = 0; copy < copies; ++copy) {
    for (qsizetype p = 0; p < pages.size(); ++p) {
      // Opening the painter has already begun the first page, so a new one is asked for from the
      // second on, across copies too.
      if (!first && !Device.newPage()) {
        painter.end();
        throw EError(QStringLiteral("The printer refused a new page"));
      }
      first = false;
      // Without the reset the scale would multiply up from page to page.
      painter.resetTransform();
      painter.scale(scale, scale);
      painter.setFont(font);
      painter.setPen(QPen(Qt::black, 0.5));
      const QRectF header(bodyLeft, 0, bodyWidth, bodyTop);
      painter.drawText(header, Qt::AlignLeft | Qt::AlignTop, Options.Heading);
      if (Options.ShowDate) painter.drawText(header, Qt::AlignRight | Qt::AlignTop, Options.DateText);
      if (Options.ShowPageNumbers)
        painter.drawText(QRectF(bodyLeft, page.height() - bodyTop, bodyWidth, bodyTop), Qt::AlignHCenter | Qt::AlignBottom,
                         PageNumberText(int(p) + 1, int(pages.size())));
      const TTablePage& part = pages[p];
      double y = bodyTop;
      for (int r = part.FirstRow; r < part.FirstRow + part.RowCount; ++r, y += rowHeight) {
        double x = bodyLeft;
        for (int c = part.FirstColumn; c < part.FirstColumn + part.ColumnCount; ++c) {
          // A column wider than the body is narrowed to it, and the clip below trims the text that
          // no longer fits.
          const QRectF cell(x, y, std::min(widths[c], bodyWidth), rowHeight);
          if (Options.Gridlines) painter.drawRect(cell);
          // Rows shorter than the widest give empty cells, which keeps the grid complete.
          const QString text = c < Rows[r].size() ? CutToWidth(Rows[r][c], chars[c]) : QString();
          painter.save();
          painter.setClipRect(cell);
          painter.drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
          painter.restore();
          x += cell.width();
        }
      }
    }
  }
  if (!painter.end()) throw EError(QStringLiteral("The printer failed to finish the print-out"));
}
