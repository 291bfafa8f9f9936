#pragma once

#include <QString>
#include <QStringList>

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
// Writes every row of the grid to FileName, chosen by its name: ".xls" as
// a workbook in the spreadsheet program's 2003 XML form, ".csv" (and
// ".txt" without EmailColumn) as CSV with a header line, ".htm"/".html" as
// an HTML table, another ".txt" as a name-and-address list, or with
// FilterIndex 4 ("Email List Only") as an e-mail list. The grid's grouping
// is removed meanwhile and restored. A failure shows "An error was
// encountered saving your file:" with the reason and gives false; the file
// is replaced only when the whole export succeeds.
bool ExportGridToFile(TXDataGrid* Grid, const QString& FileName, int FilterIndex, TGridColumn* EmailColumn,
                      TGridColumn* NameColumn, bool SummaryLayout, TGridColumn* ValueColumn,
                      TGridColumn* DateColumn);
// The grid's columns with captions and all rows as an HTML table; raises
// EError when the file cannot be written.
void SaveGridAsHtml(TXDataGrid* Grid, const QString& FileName);
