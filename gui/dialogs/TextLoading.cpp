/*
 * Asks for a file, reads it and only then replaces the text of the box, so a cancelled or failed
 * load leaves the old text in place.
 */
#include "gui/dialogs/TextLoading.h"

#include <QPlainTextEdit>

#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"

bool LoadTextFileInto(QPlainTextEdit& Box) {
  const QString file = SelectFileToOpen(QStringLiteral("Select a Text File"),
                                        QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"), QString(),
                                        QString());
  if (file.isEmpty()) return false;
  // The flag tells a failed read from an empty file, which is loaded and leaves the box empty.
  bool ok = false;
  const QString text = ReadTextFile(file, &ok);
  if (!ok) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The file \"%1\" could not be read.").arg(file),
                    TMessageButtons::OK, &Box);
    return false;
  }
  Box.setPlainText(text);
  return true;
}
