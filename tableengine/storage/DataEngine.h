#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "tableengine/storage/EngineErrorRecord.h"

// The table engine's single core object per process. It holds the error
// record through which every engine failure is raised.
class TDataEngine {
public:
  TDataEngine() = default;
  TDataEngine(const TDataEngine&) = delete;
  TDataEngine& operator=(const TDataEngine&) = delete;

  // Fills the error record from the arguments (names cut to 255 bytes),
  // consumes LastNativeError and LastSocketError and raises
  // ELORNEXEngineError with the code; the record is read while the error
  // lock is held.
  [[noreturn]] void RaiseError(std::uint16_t code, const TEngineErrorDetails& details = {});
  // The same with the record's fields as separate arguments in record order.
  [[noreturn]] void RaiseError(std::uint16_t code, std::string_view serverAddress, std::string_view userName,
                               std::string_view databaseName, std::string_view tableName,
                               std::string_view fieldName, std::string_view indexName,
                               std::string_view messageText, std::string_view procedureName,
                               std::string_view eventName, std::int32_t lineNumber, std::int32_t columnNumber);
  // Message of the code filled from the current error record, at most 254 bytes;
  // "An unknown error occurred" for a code without a message.
  std::string GetErrorMessage(std::uint16_t code);
  // Symbolic name of the code; empty for a code without one.
  std::string GetErrorName(std::uint16_t code) const;

  // A copy of the current error record.
  TEngineErrorRecord ErrorRecord();

  // The engine code of the last failed file call, consumed by the next raise.
  std::atomic<std::int32_t> LastNativeError{0};
  // The last socket failure (never set in local use), consumed likewise.
  std::atomic<std::int32_t> LastSocketError{0};

private:
  std::recursive_mutex fErrorLock;  // taken last, after any other engine lock
  TEngineErrorRecord fErrorRecord;
};

// The engine object of the process: the one installed by SetDataEngine, or
// else one made on first use.
TDataEngine* GetDataEngine();
// Installs the process's engine object (none restores the default one).
void SetDataEngine(TDataEngine* engine);
