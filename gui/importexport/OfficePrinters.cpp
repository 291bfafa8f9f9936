/*
 * Implements TPrinterAccess with Qt's printer queries; the one shared object asks the system anew
 * at each call.
 */
#include "gui/importexport/OfficePrinters.h"

#include <QPrinter>
#include <QPrinterInfo>

const TPrinterAccess& SystemPrinters() {
  static const TPrinterAccess access{
      [] { return QPrinterInfo::availablePrinterNames(); },
      [] { return QPrinterInfo::defaultPrinterName(); },
      [](const QString& Name) -> std::unique_ptr<QPrinter> {
        const QPrinterInfo info = QPrinterInfo::printerInfo(Name);
        // An unknown name gives null, which PrintExcelFile reports as a printer that does not
        // exist.
        if (info.isNull()) return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
      }};
  return access;
}

bool IsFaxPrinterName(const QString& Name) { return Name.contains(QStringLiteral("FAX"), Qt::CaseInsensitive); }
