#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "gui/importexport/OfficePrinters.h"

// The cells of the workbook's first sheet as text, row by row (rows the
// sheet skips are left out); raises EError for a file that cannot be read.
QList<QStringList> ReadWorkbookRows(const QString& FileName);

// Prints the workbook FileName on the printer PrinterName: columns fitted
// to their contents and cut to MaxColumnWidth characters, Heading at the
// left of the header, the print date at its right with ShowDate, "Page n
// of m" centred in the footer with ShowPageNumbers, margins 25 points left
// and right and 35 top and bottom, grid lines, Copies runs, portrait or
// landscape. Failures (an unreadable workbook, a printer that does not
// exist or fails) go to the debug log under "PrintExcelFile" as "Error: "
// and the reason; nothing is shown. True when it was printed.
bool PrintExcelFile(const QString& FileName, const QString& Heading, const QString& PrinterName, int MaxColumnWidth,
                    bool ShowDate, bool ShowPageNumbers, bool Gridlines, int Copies, bool Portrait,
                    const TPrinterAccess& Printers = SystemPrinters());
