#pragma once

#include <QString>
#include <QStringList>

#include "foundation/UserMessages.h"

// Records every message box and answers questions with the queued answers
// (then with Yes); restores the cautious default when it goes.
class MessageAnswers {
public:
  MessageAnswers() {
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      texts << Text;
      if (Buttons == TMessageButtons::OK) return TMessageAnswer::OK;
      if (!answers.isEmpty()) return answers.takeFirst();
      return TMessageAnswer::Yes;
    });
  }
  ~MessageAnswers() { SetUserMessageHook({}); }
  MessageAnswers(const MessageAnswers&) = delete;
  MessageAnswers& operator=(const MessageAnswers&) = delete;

  QStringList texts;
  QList<TMessageAnswer> answers;
};
