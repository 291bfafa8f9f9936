/*
 * Shows printers by name with an icon and keeps one selected. Fill rebuilds the list and then
 * settles the selection through SelectPrinter.
 */
#include "gui/importexport/PrinterList.h"

#include <QIcon>
#include <QStyle>

TPrinterList::TPrinterList(QWidget* Parent) : QListWidget(Parent) { setSelectionMode(QAbstractItemView::SingleSelection); }

void TPrinterList::Fill(const TPrinterAccess& Printers, const QString& Current) {
  clear();
  const QIcon printerIcon = QIcon::fromTheme(QStringLiteral("printer"), style()->standardIcon(QStyle::SP_ComputerIcon));
  const QIcon faxIcon = QIcon::fromTheme(QStringLiteral("fax"), style()->standardIcon(QStyle::SP_DriveNetIcon));
  const QStringList names = Printers.Names ? Printers.Names() : QStringList();
  for (const QString& name : names) {
    const bool fax = IsFaxPrinterName(name);
    // Passing the list as parent also appends the item to it.
    auto* item = new QListWidgetItem(fax ? faxIcon : printerIcon, name, this);
    item->setData(kFaxRole, fax);
  }
  // The default printer is asked for only when Current is empty. A Current that is not in the list
  // leads to the first row, not to the default.
  const QString wanted = !Current.isEmpty() ? Current : Printers.DefaultName ? Printers.DefaultName() : QString();
  SelectPrinter(wanted);
  if (!currentItem() && count() > 0) setCurrentRow(0);
}

QString TPrinterList::SelectedPrinter() const { return currentItem() ? currentItem()->text() : QString(); }

void TPrinterList::SelectPrinter(const QString& Name) {
  const QList<QListWidgetItem*> found = findItems(Name, Qt::MatchExactly);
  // An unknown name leaves the selection as it was.
  if (!found.isEmpty()) setCurrentItem(found.first());
}
