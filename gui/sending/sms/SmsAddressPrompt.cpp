#include "gui/sending/sms/SmsAddressPrompt.h"

#include <QInputDialog>

bool PromptSmsAddress(const QString& Prompt, TSmsAddress& A, QWidget* Parent) {
  QInputDialog dialog(Parent);
  dialog.setObjectName(QStringLiteral("dlgPromptSmsAddress"));
  dialog.setWindowTitle(QStringLiteral("Specify Phone Number"));
  dialog.setLabelText(Prompt);
  dialog.setTextValue(SmsAddressToText(A));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QString answer = dialog.textValue().trimmed();
  if (answer.isEmpty()) return false;
  SetSmsAddressText(A, answer);
  return true;
}
