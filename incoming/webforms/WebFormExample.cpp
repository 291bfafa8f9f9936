/*
 * Builds a sample message by walking the schema positions in order, pairing each usable label with
 * the example value from the field table, then numbering the custom fields from 1.
 */
#include "incoming/webforms/WebFormExample.h"

#include "foundation/TrimRoutines.h"
#include "incoming/webforms/WebFormField.h"

namespace {
// A label counts when something is left of it without the bullet characters.
bool IsBlankLabel(const QString& Label) { return TrimChars(Label, TCharSet("\t *-")).isEmpty(); }
}  // namespace

QString BuildWebFormExample(const QStringList& Labels, const QString& Delimiter, const QStringList& CustomFields) {
  if (IsBlankLabel(Labels.value(wfpEmail))) return QStringLiteral("Invalid Formatting!");
  QString text = QStringLiteral("Submission from your Web Site:\n");
  for (int p = 0; p < kWebFormFieldCount; ++p) {
    // QStringList::value gives an empty string past the end, so a label list shorter than the
    // table skips the remaining positions.
    const QString label = Labels.value(p);
    if (IsBlankLabel(label)) continue;
    text += label + Delimiter + ' ' + QString::fromUtf8(WebFormFieldAt(p).Example) + '\n';
  }
  for (int i = 0; i < CustomFields.size(); ++i)
    text += CustomFields[i] + Delimiter + QStringLiteral(" Example Text %1\n").arg(i + 1);
  return text;
}
