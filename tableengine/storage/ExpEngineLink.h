#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The services of the engine object that the expression parser and
// verifier use.

// Raises the engine error of an expression through the engine object: code,
// table and database names, the message (cut to 255 bytes) and the position.
[[noreturn]] void RaiseExpressionError(uint16_t code, const std::string& tableName,
                                       const std::string& databaseName, std::string message,
                                       int32_t line, int32_t column);

// Result and argument types of a custom function registered with the engine.
struct TExpFunctionInfo {
  uint8_t DataType = 0;
  uint8_t SubType = 0;
  int32_t DataSize = 0;  // the engine's value buffer size of the result type
  std::vector<std::pair<uint8_t, uint8_t>> Arguments;  // type and subtype of each
};

// Hooks the engine object installs; empty ones mean no custom functions and
// the default data-file extension ".dat".
struct TExpEngineHooks {
  // True and info filled when a custom function of that name (compared
  // ignoring case) is loaded.
  std::function<bool(const std::string& name, TExpFunctionInfo& info)> FindCustomFunction;
  // The engine's table data-file extension, with its point.
  std::function<std::string()> TableDataExtension;
};
TExpEngineHooks& ExpEngineHooks();

// Through the hooks above, with their defaults.
bool FindExpCustomFunction(const std::string& name, TExpFunctionInfo& info);
std::string ExpTableDataExtension();
