/*
 * Builds the engine's exception and reads the code back from a caught one. Text and details are
 * both taken from the engine while the exception is constructed, so its error record must be
 * filled before the throw.
 */
#include "tableengine/storage/LORNEXEngineError.h"

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineErrors.h"

namespace {

std::string EngineErrorText(std::uint16_t code, const std::string& message) {
  return "LORNEX Engine Error # " + std::to_string(code) + " " + message;
}

}  // namespace

ELORNEXEngineError::ELORNEXEngineError(std::uint16_t code) : ELORNEXEngineError(code, *GetDataEngine()) {}

ELORNEXEngineError::ELORNEXEngineError(std::uint16_t code, TDataEngine& engine)
    : EBaseException(EngineErrorText(code, engine.GetErrorMessage(code))),
      fErrorCode(code),
      fDetails(engine.ErrorRecord()) {}

void RaiseEngineError(std::uint16_t code) { throw ELORNEXEngineError(code); }

std::uint16_t GetEngineErrorCode(const std::exception& error) {
  // The pointer form of dynamic_cast gives null for another type instead of throwing.
  if (auto engineError = dynamic_cast<const ELORNEXEngineError*>(&error)) return engineError->ErrorCode();
  return LORNEX_OSUNKNOWN;
}
