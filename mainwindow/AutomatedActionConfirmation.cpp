/*
 * The box offers All just when EveryRequest is false, so an answer that stands for the whole run
 * can neither come from nor apply to a question that must be asked each time.
 */
#include "mainwindow/AutomatedActionConfirmation.h"

#include "foundation/UserMessages.h"

bool TAutomatedActionConfirmation::Confirm(const QString& Text, bool EveryRequest, QWidget* Parent) {
  if (!fConfirm) return true;
  if (fAllForRun && !EveryRequest) return true;
  const QString question = Text + QStringLiteral("\r\n\r\nDo you want to allow this?");
  const TMessageAnswer answer = ShowUserMessage(
      TMessageKind::Question, question, EveryRequest ? TMessageButtons::YesNo : TMessageButtons::YesNoAll, Parent);
  if (answer == TMessageAnswer::All && !EveryRequest) {
    fAllForRun = true;
    return true;
  }
  return answer == TMessageAnswer::Yes;
}
