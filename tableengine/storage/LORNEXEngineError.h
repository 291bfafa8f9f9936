#pragma once

#include <cstdint>
#include <exception>

#include "foundation/ExceptionBase.h"
#include "tableengine/storage/EngineErrorRecord.h"

class TDataEngine;

// The table engine's exception: an engine error code, the details of the
// engine's error record at the raise, and the text
// "LORNEX Engine Error # <code> <message>".
class ELORNEXEngineError : public EBaseException {
public:
  // Keeps the code and copies the current error record of the process's
  // engine (GetDataEngine).
  explicit ELORNEXEngineError(std::uint16_t code);
  // The same from the given engine's error record.
  ELORNEXEngineError(std::uint16_t code, TDataEngine& engine);

  std::uint16_t ErrorCode() const noexcept { return fErrorCode; }
  // The error record's fields as they were when the exception was made.
  const TEngineErrorRecord& Details() const noexcept { return fDetails; }

private:
  std::uint16_t fErrorCode;
  TEngineErrorRecord fDetails;
};

// Raises ELORNEXEngineError with the code; engine Parts raise through
// TDataEngine::RaiseError, which fills the record first.
[[noreturn]] void RaiseEngineError(std::uint16_t code);

// The code of an engine error; LORNEX_OSUNKNOWN for any other exception.
std::uint16_t GetEngineErrorCode(const std::exception& error);
