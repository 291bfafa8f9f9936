#pragma once

#include <string>

#include "foundation/ExceptionBase.h"

// A floating-point fault of an expression (overflow, a value outside a
// function's domain, a currency result that does not fit 64 bits); it leaves
// the evaluation and reaches the caller of EvaluateExpToken.
class EExpMathError : public EBaseException {
public:
  explicit EExpMathError(std::string message) : EBaseException(std::move(message)) {}
};
