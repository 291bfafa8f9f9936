#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;

// The printers the print dialogs offer and print on. The program uses the
// system's printers; a caller may pass others (a PDF printer in tests).
struct TPrinterAccess {
  std::function<QStringList()> Names;
  std::function<QString()> DefaultName;
  // The printer of that name, none when there is no such printer.
  std::function<std::unique_ptr<QPrinter>(const QString& Name)> Open;
};

// The system's printers.
const TPrinterAccess& SystemPrinters();
// Whether a printer's name is drawn with the fax image ("FAX" in any case).
bool IsFaxPrinterName(const QString& Name);
