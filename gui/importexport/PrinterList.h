#pragma once

#include <QListWidget>

#include "gui/importexport/OfficePrinters.h"

// A list of printers, each drawn with a fax image when its name holds
// "FAX", else a printer image; the current (default) printer selected.
class TPrinterList : public QListWidget {
  Q_OBJECT
public:
  explicit TPrinterList(QWidget* Parent = nullptr);
  // Fills the list from Printers and selects Current (else the default
  // printer, else the first).
  void Fill(const TPrinterAccess& Printers, const QString& Current = QString());
  // The selected printer's name; '' when there is none.
  QString SelectedPrinter() const;
  void SelectPrinter(const QString& Name);
  // The role that tells a fax item (true) from a printer item.
  static constexpr int kFaxRole = Qt::UserRole + 1;
};
