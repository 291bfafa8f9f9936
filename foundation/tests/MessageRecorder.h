#pragma once

#include <QString>
#include <QStringList>

#include "foundation/UserMessages.h"

// Answers every message box of the general routines with a set answer and
// keeps the texts, for the life of the object.
class MessageRecorder {
public:
  explicit MessageRecorder(TMessageAnswer answer = TMessageAnswer::OK) : fAnswer(answer) {
    SetUserMessageHook([this](TMessageKind kind, const QString& text, TMessageButtons, QWidget*) {
      kinds.append(kind);
      texts.append(text);
      return fAnswer;
    });
  }
  ~MessageRecorder() { SetUserMessageHook({}); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  QList<TMessageKind> kinds;
  QStringList texts;

private:
  TMessageAnswer fAnswer;
};
