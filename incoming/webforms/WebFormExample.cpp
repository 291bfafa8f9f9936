#include "incoming/webforms/WebFormExample.h"

#include "incoming/classify/WebFormParser.h"
#include "incoming/webforms/WebFormField.h"

QString BuildWebFormExample(const QStringList& Labels, const QString& Delimiter, const QStringList& CustomFields) {
  if (TrimBulletChars(Labels.value(wfpEmail), true).isEmpty()) return QStringLiteral("Invalid Formatting!");
  QString text = QStringLiteral("Submission from your Web Site:\n");
  for (int p = 0; p < kWebFormFieldCount; ++p) {
    const QString label = Labels.value(p);
    if (TrimBulletChars(label, true).isEmpty()) continue;
    text += label + Delimiter + ' ' + QString::fromUtf8(WebFormFieldAt(p).Example) + '\n';
  }
  for (int i = 0; i < CustomFields.size(); ++i)
    text += CustomFields[i] + Delimiter + QStringLiteral(" Example Text %1\n").arg(i + 1);
  return text;
}
