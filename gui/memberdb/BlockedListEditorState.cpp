/*
 * Words the output hints and the delete question from the state's counts and flags alone.
 */
#include "gui/memberdb/BlockedListEditorState.h"

#include "foundation/NumberRoutines.h"

namespace {
const QString kNotYet = QStringLiteral(" (not available yet)");
}  // namespace

QString TBlockedListEditorState::ExportHint() const {
  const QString hint = QStringLiteral("Export the blocked addresses to a file");
  // Rows plays no part here: with an empty grid the button is disabled, yet the hint stays plain
  // as long as output is available.
  return OutputAvailable() ? hint : hint + kNotYet;
}

QString TBlockedListEditorState::PrintHint() const {
  const QString hint = QStringLiteral("Print the blocked addresses");
  return OutputAvailable() ? hint : hint + kNotYet;
}

QString TBlockedListEditorState::DeleteQuestion() const {
  return QStringLiteral("Are you sure you want to remove the %1 selected addresses?").arg(IntToStrSep(Selected));
}
