#pragma once

#include <utility>

#include "foundation/ExceptionBase.h"

// A setting of the engine object that is fixed while the engine is active:
// it reads as its value, and an assignment while the engine is active raises
// instead of changing a value that the engine has already built on.
template <class T>
class TEngineSetting {
public:
  TEngineSetting(const bool& active, T value) : fActive(active), fValue(std::move(value)) {}
  TEngineSetting(const TEngineSetting&) = delete;
  TEngineSetting& operator=(const TEngineSetting&) = delete;

  TEngineSetting& operator=(T value) {
    if (fActive) throw EBaseException("Cannot perform this operation when the engine is active");
    fValue = std::move(value);
    return *this;
  }
  operator const T&() const { return fValue; }
  const T& Get() const { return fValue; }

private:
  const bool& fActive;  // the owning engine's Active
  T fValue;
};
