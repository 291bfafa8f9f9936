#pragma once

#include <string>

#include "foundation/ExceptionBase.h"

// A text that does not read as a value of the wanted type.
class EEngineConvertError : public EBaseException {
public:
  explicit EEngineConvertError(std::string message) : EBaseException(std::move(message)) {}
};

// Raises EEngineConvertError with the template's "%s" replaced by the text.
[[noreturn]] void RaiseConvertError(const std::string& messageTemplate, const std::string& text);
