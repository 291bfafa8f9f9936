#include "gui/tasks/SaveRecipientsDialog.h"

#include <QFileDialog>
#include <QStringList>

#include <algorithm>

bool ShowSaveRecipientsDialog(QWidget* Parent, QString& FileName, int& Kind) {
  const QStringList filters{QStringLiteral("Recipient Status File (*.csv)"), QStringLiteral("All Recipients (*.txt)"),
                            QStringLiteral("Unsent Recipients Only (*.txt)"),
                            QStringLiteral("Sent Recipients Only (*.txt)")};
  QFileDialog dialog(Parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  // The overwrite question is asked after the dialog, as for every file written.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.selectFile(FileName.isEmpty() ? QStringLiteral("Recipients.csv") : FileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = dialog.selectedFiles().first();
  Kind = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
  return true;
}
