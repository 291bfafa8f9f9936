#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/CsvField.h"

class TXDataGrid;
struct TGridColumn;
struct TSaveDialog;

// Export of a grid's rows to a file the user chooses: CSV, a spreadsheet
// workbook, a name and address list, an e-mail list or HTML.

// The save dialog of grid exports (the main window's).
TSaveDialog& ExportGridDialog();
// Asks for the file (see ExportGridToFile) and exports; true when a file
// was written.
bool ExportGrid(TXDataGrid* Grid, TGridColumn* EmailColumn, TGridColumn* NameColumn, bool SummaryLayout,
                TGridColumn* ValueColumn, TGridColumn* DateColumn);
// Writes every row of the grid to FileName, chosen by its name: ".xls" and
// ".xlsx" as workbooks of the export module's writers, ".csv" (and
// ".txt" without EmailColumn) as CSV with a header line, ".htm"/".html" as
// an HTML table, another ".txt" as a name-and-address list, or with
// FilterIndex 4 ("Email List Only") as an e-mail list. The grid's grouping
// is removed meanwhile and restored. A failure shows "An error was
// encountered saving your file:" with the reason and gives false; the file
// is replaced only when the whole export succeeds.
bool ExportGridToFile(TXDataGrid* Grid, const QString& FileName, int FilterIndex, TGridColumn* EmailColumn,
                      TGridColumn* NameColumn, bool SummaryLayout, TGridColumn* ValueColumn,
                      TGridColumn* DateColumn);
// Which of the captioned columns a grid file holds, and their captions and
// cell texts (empty: all, the grid's captions and display texts). CellText
// gets the display text and the row's node.
struct TGridFileColumns {
  std::function<bool(const TGridColumn& Column)> Wanted;
  std::function<QString(const TGridColumn& Column)> Caption;
  std::function<QString(const TGridColumn& Column, const QModelIndex& Node, const QString& Text)> CellText;
};
// What a grid file holds.
struct TGridFileOptions {
  TGridColumn* EmailColumn = nullptr;  // with ".txt": an address list
  TGridColumn* NameColumn = nullptr;   // the names of the address list
  bool EmailOnly = false;              // the address list without names
  QString Title;                       // the workbook's sheet name
  TGridFileColumns Columns;
};
// Writes every row of the grid to FileName by its extension: ".xls" and
// ".xlsx" as workbooks, ".htm"/".html" as an HTML table, ".txt" with an
// e-mail column as an address list (one address a line, with the name
// unless EmailOnly), anything else as CSV. The grid's grouping is removed
// meanwhile and restored. False when the user cancelled the progress;
// raises EError when the file cannot be written (an existing file is
// replaced only when the whole file was made).
bool WriteGridFile(TXDataGrid* Grid, const QString& FileName, const TGridFileOptions& Options);
// The grid's columns with captions and all rows as an HTML table; raises
// EError when the file cannot be written.
void SaveGridAsHtml(TXDataGrid* Grid, const QString& FileName);
