#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// How a table is printed: the page set-up of a workbook print-out.
struct TTablePrintOptions {
  QString Heading;         // at the left of the header
  QString DateText;        // at the right of the header when ShowDate
  int MaxColumnWidth = 0;  // characters a column holds at most; 0 no limit
  bool ShowDate = false;
  bool ShowPageNumbers = false;  // "Page n of m" centred in the footer
  bool Gridlines = false;
  int Copies = 1;
  bool Portrait = false;
};

// Page margins of the print-out in points; header and footer sit at the
// page's edges (their margins are 0).
constexpr double kTablePrintSideMargin = 25;
constexpr double kTablePrintTopBottomMargin = 35;
// Copies a print asks for at most.
constexpr int kTablePrintMaxCopies = 1000000;

// The width of each column in characters: its longest cell, at least 1,
// at most MaxColumnWidth when that is above 0.
QList<int> FitColumnWidths(const QList<QStringList>& Rows, int MaxColumnWidth);
// The text cut to Width characters.
QString CutToWidth(const QString& Text, int Width);
// "Page n of m".
QString PageNumberText(int Page, int Count);

// One printed page: a band of rows and a band of columns.
struct TTablePage {
  int FirstRow = 0, RowCount = 0;
  int FirstColumn = 0, ColumnCount = 0;
};
// The pages of a table whose rows are RowHeight high and columns
// ColumnWidths wide (points) on a body of BodyWidth x BodyHeight points:
// down the rows first, then over the column bands. A column wider than the
// body gets a page band of its own. No rows: no pages.
QList<TTablePage> PaginateTable(int RowCount, double RowHeight, const QList<double>& ColumnWidths, double BodyWidth,
                                double BodyHeight);

// Prints the rows on Device page by page: orientation and margins as set
// up, the columns fitted to their contents and cut to MaxColumnWidth, the
// header and footer texts, grid lines when asked, all pages Copies times
// (one run after the other). Raises EError when there is nothing to print
// or the device cannot be painted on.
void PrintTable(const QList<QStringList>& Rows, const TTablePrintOptions& Options, QPagedPaintDevice& Device);
