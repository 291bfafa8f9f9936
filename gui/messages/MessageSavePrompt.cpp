#include "gui/messages/MessageSavePrompt.h"

#include <QFileDialog>
#include <QFileInfo>

#include "foundation/FileRoutines.h"
#include "messages/MessageFile.h"

QString PromptForMessageSaveFileName(bool IsHTML, const QString& Proposed) {
  // The program's filter form "Description|*.EXT|..." as the dialog's
  // filters: each description holds its pattern.
  const QStringList parts = MessageSaveFileFilter(IsHTML).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i < parts.size(); i += 2) filters << parts[i];
  QFileDialog dialog(nullptr, QStringLiteral("Save Message to File"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, in the program's words
  dialog.setNameFilters(filters);
  if (!Proposed.isEmpty()) {
    dialog.setDirectory(QFileInfo(Proposed).absolutePath());
    dialog.selectFile(QFileInfo(Proposed).fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  const QString chosen = CompleteMessageSaveFileName(dialog.selectedFiles().constFirst());
  if (chosen.isEmpty() || !ConfirmOverwrite(chosen)) return QString();
  return chosen;
}
