/*
 * Keeps one process-wide hook through which the letter editor reaches the mail-merge printing
 * without depending on the code that merges. A command runs the installed hook and returns its
 * answer; with none installed, the user gets a message and the answer is false.
 */
#include "gui/importexport/letters/LetterMergeService.h"

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "gui/importexport/letters/dlgLetterEditor.h"

namespace {

TServiceHook<bool(TdlgLetterEditor&, TLetterMergeCommand)> gMerge("SetLetterMergeHook",
                                                                  "the mail-merge printing of letters and labels");

}  // namespace

void SetLetterMergeHook(TLetterMergeHook Hook) { gMerge.Set(std::move(Hook)); }

bool LetterMergeAvailable() { return gMerge.Installed(); }

bool RunLetterMerge(TdlgLetterEditor& Editor, TLetterMergeCommand Command) {
  if (gMerge.Provided()) return gMerge(Editor, Command);
  // The text is put together from command and mode: Preview in label mode gives "Previewing labels
  // is not available in this version."
  const QString what = Command == TLetterMergeCommand::Preview ? QStringLiteral("Previewing") : QStringLiteral("Printing");
  ShowUserMessage(TMessageKind::Information,
                  what + (Editor.LabelMode() ? QStringLiteral(" labels") : QStringLiteral(" letters")) +
                      QStringLiteral(" is not available in this version."),
                  TMessageButtons::OK, &Editor);
  return false;
}
