#pragma once

#include <QString>

#include "foundation/ExceptionBase.h"

// Ordinary failures of the program's routines.
class EError : public EBaseException {
public:
  explicit EError(const QString& message, int helpContext = 0)
      : EBaseException(message.toStdString(), helpContext) {}
  QString MessageText() const { return QString::fromStdString(Message()); }
};

// A bad argument to a general routine.
class EXFunctionError : public EBaseException {
public:
  explicit EXFunctionError(const QString& message, int helpContext = 0)
      : EBaseException(message.toStdString(), helpContext) {}
  QString MessageText() const { return QString::fromStdString(Message()); }
};

// An expected refusal that callers treat as a plain negative result.
class EXIgnorableException : public EBaseException {
public:
  explicit EXIgnorableException(const QString& message, int helpContext = 0)
      : EBaseException(message.toStdString(), helpContext) {}
  QString MessageText() const { return QString::fromStdString(Message()); }
};

// The silent abort: ends the operation under way without a message to the
// user (the application's exception display passes it over).
class EAbort : public EBaseException {
public:
  EAbort() : EBaseException("Operation aborted") {}
};

// The message of any exception as text.
inline QString ExceptionMessage(const std::exception& e) { return QString::fromUtf8(e.what()); }
