#pragma once

#include <QString>

#include "foundation/ExceptionBase.h"
#include "tableengine/sql/Component.h"

// Misuse of a dataset component (a wrong state, a missing or duplicate
// name): a fixed English text. Failures inside the engine are
// ELORNEXEngineError instead.
class EDatabaseError : public EBaseException {
public:
  explicit EDatabaseError(const QString& message) : EBaseException(message.toStdString()) {}
  QString MessageText() const { return QString::fromStdString(Message()); }
};

// Raises EDatabaseError with the text.
[[noreturn]] inline void DatabaseError(const QString& message) { throw EDatabaseError(message); }

// Raises EDatabaseError with the text reported against a component: its
// name and ": " in front when it has a name.
[[noreturn]] inline void DatabaseErrorAgainst(const TComponent* component, const QString& message) {
  if (component && !component->Name().isEmpty()) DatabaseError(component->Name() + QStringLiteral(": ") + message);
  DatabaseError(message);
}
