/*
 * Prints a workbook's first sheet as a table. PrintExcelFile reads the rows as text, opens the
 * printer, fills the print options and leaves the drawing to PrintTable. Failures are thrown
 * inside its try block and turn into a log entry and a false result, so callers have to look at
 * the return value.
 */
#include "gui/importexport/PrintExcelFile.h"

#include <QLocale>
#include <QPrinter>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "importexport/XlsxRowSource.h"
#include "importexport/print/TablePrint.h"
#include "platform/Clock.h"

namespace {
constexpr int kMaxPrintRows = 1048576;  // the rows a sheet can hold
}

QList<QStringList> ReadWorkbookRows(const QString& FileName) {
  TXlsxRowSource source(FileName);
  QList<QStringList> rows;
  // A workbook without sheets gives an empty list, not an error.
  if (source.TableCount() == 0) return rows;
  source.StartTable(0);
  QStringList cells;
  int index = 0;
  while (rows.size() < kMaxPrintRows && source.NextRow(cells, index)) rows << cells;
  return rows;
}

bool PrintExcelFile(const QString& FileName, const QString& Heading, const QString& PrinterName, int MaxColumnWidth,
                    bool ShowDate, bool ShowPageNumbers, bool Gridlines, int Copies, bool Portrait,
                    const TPrinterAccess& Printers) {
  const THourglass wait = ShowHourglass();
  try {
    // Read before the printer is opened, so an unreadable workbook starts no print job.
    const QList<QStringList> rows = ReadWorkbookRows(FileName);
    std::unique_ptr<QPrinter> printer = Printers.Open ? Printers.Open(PrinterName) : nullptr;
    if (!printer) throw EError(QStringLiteral("The printer \"%1\" does not exist").arg(PrinterName));
    printer->setCopyCount(1);  // the copies are printed as runs
    TTablePrintOptions options;
    options.Heading = Heading;
    options.DateText = QLocale().toString(GetClock().Now().date(), QLocale::ShortFormat);
    options.MaxColumnWidth = MaxColumnWidth;
    options.ShowDate = ShowDate;
    options.ShowPageNumbers = ShowPageNumbers;
    options.Gridlines = Gridlines;
    // PrintTable repeats the table itself. If the printer were also set to 3 copies, 3 would come
    // out as 9.
    options.Copies = Copies;
    options.Portrait = Portrait;
    PrintTable(rows, options, *printer);
    // A printer fault shows in the printer's state and not as an exception, so it is checked once
    // the table is printed.
    if (printer->printerState() == QPrinter::Error) throw EError(QStringLiteral("The printer reported an error"));
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PrintExcelFile"), QStringLiteral("Error: ") + ExceptionMessage(e));
    return false;
  }
}
