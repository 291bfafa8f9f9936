#pragma once

#include <QString>

#include "gui/controls/GridExport.h"
#include "gui/importexport/OfficePrinters.h"

class QWidget;
class TXDataGrid;
struct TGridColumn;

// What the grid print and save routines are given besides the grid.
struct TGridOutputOptions {
  TGridColumn* EmailColumn = nullptr;  // offers the address lists when saving
  TGridColumn* NameColumn = nullptr;
  TGridFileColumns Columns;            // which columns, their captions and texts
  TPrinterAccess Printers = SystemPrinters();
  QString SettingsIniFile;             // '' the program's "Settings.ini"
  QWidget* Parent = nullptr;           // of the dialogs
};

// Asks for the printer, heading, copies and orientation (ExecuteSimplePrint)
// and prints the grid's rows through a temporary workbook (width at most
// 70, date and page numbers on). A failure shows "An error was encountered
// printing your grid:" with the reason. The workbook is deleted whatever
// the outcome. True when the workbook was written.
bool PrintGridViaExcel(TXDataGrid* Grid, const QString& Heading, const TGridOutputOptions& Options);
// Asks for the file (CSV, XLSX, XLS, the address lists when there is an
// e-mail column, HTML), named FileStem with the chosen filter's extension,
// confirms an overwrite and writes the grid's rows. A failure shows "An
// error was encountered saving your file:" with the reason. True when a
// file was written.
bool SaveGridToFile(TXDataGrid* Grid, const QString& FileStem, const TGridOutputOptions& Options);
// Copies the addresses of the selected rows (in selection order) to the
// clipboard as plain text, one a line: with WithValue the address, ": "
// and SecondColumn's text; else with SecondColumn name and address joined;
// else the address. The progress "Copying Addresses" can cancel; the lines
// collected so far are copied then.
void CopyGridAddressesToClipboard(TXDataGrid* Grid, TGridColumn* AddressColumn, TGridColumn* SecondColumn,
                                  bool WithValue);
