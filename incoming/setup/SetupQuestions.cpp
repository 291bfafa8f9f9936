#include "incoming/setup/SetupQuestions.h"

#include "foundation/UserMessages.h"

bool UserConfirms(const QString& Text) {
  return ShowUserMessage(TMessageKind::Question, Text, TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

bool RefuseWith(const QString& Text) {
  ShowUserMessage(TMessageKind::Warning, Text);
  return false;
}
