#pragma once

#include <cstdint>
#include <string>

// The names and position a raise carries; every field defaults to empty or 0.
// The nine names are short strings of at most 255 bytes.
struct TEngineErrorDetails {
  std::string ServerAddress;
  std::string UserName;
  std::string DatabaseName;
  std::string TableName;
  std::string FieldName;
  std::string IndexName;
  std::string MessageText;
  std::string ProcedureName;
  std::string EventName;
  std::int32_t LineNumber = 0;
  std::int32_t ColumnNumber = 0;
};

// Details of the engine's most recent error, filled by TDataEngine::RaiseError.
struct TEngineErrorRecord : TEngineErrorDetails {
  std::uint16_t Code = 0;
  std::int32_t OSCode = 0;      // engine code of the last failed file call, 0 when none
  std::int32_t SocketCode = 0;  // last socket failure; 0 in local use
};
