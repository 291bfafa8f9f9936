/*
 * Decides how the schema editor treats its subjects in each mode and which input keeps it from
 * closing.
 */
#include "incoming/webforms/WebFormOptionsRules.h"

TWebFormOptionsMode WebFormOptionsModeOf(int Value) {
  switch (Value) {
    case 0: return TWebFormOptionsMode::GeneralOptions;
    case 2: return TWebFormOptionsMode::AutoResponder;
    // Value 1 and any unknown number land here, which hides the subjects page.
    default: return TWebFormOptionsMode::SchemaOnly;
  }
}

bool ShowsSubjectPage(TWebFormOptionsMode Mode) { return Mode != TWebFormOptionsMode::SchemaOnly; }
bool SubjectsEditable(TWebFormOptionsMode Mode) { return Mode == TWebFormOptionsMode::GeneralOptions; }

// The order of the tests decides which message is shown when several fail. A display name of
// blanks fails because it is trimmed, whereas the delimiter is not, so a single space is accepted.
QString WebFormOptionsProblem(TWebFormOptionsMode Mode, const TWebFormOptionsValues& V) {
  if (V.DisplayNameEditable && V.DisplayName.trimmed().isEmpty())
    return QStringLiteral("You have not specified a display name for this schema.");
  if (Mode == TWebFormOptionsMode::GeneralOptions && V.Subjects.isEmpty())
    return QStringLiteral("You have not specified any subjects to allow QVT to identify your web form messages.");
  if (V.Delimiter.isEmpty()) return QStringLiteral("You have not specified your field delimit character.");
  return QString();
}
