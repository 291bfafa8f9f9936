#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The services of the engine object that the expression parser, verifier
// and evaluator use. Each takes the engine of the cursor or statement whose
// expression it serves; none means the process's (GetDataEngine).

class TDataEngine;

// Raises the engine error of an expression through the engine object: code,
// table and database names, the message (cut to 255 bytes) and the position.
[[noreturn]] void RaiseExpressionError(TDataEngine* engine, uint16_t code, const std::string& tableName,
                                       const std::string& databaseName, std::string message,
                                       int32_t line, int32_t column);

struct TCustomFunctionEntry;

// Result and argument types of a custom function registered with the engine.
struct TExpFunctionInfo {
  uint8_t DataType = 0;
  uint8_t SubType = 0;
  std::vector<std::pair<uint8_t, uint8_t>> Arguments;  // type and subtype of each
};

// Reads the result and argument types out of a loaded custom function's
// definition. The engine component, which writes the definitions, installs
// it; without one no loaded function can be called from an expression.
using TExpFunctionDescriber =
    std::function<bool(const TCustomFunctionEntry& entry, TExpFunctionInfo& info)>;
TExpFunctionDescriber& ExpFunctionDescriber();

// True and info filled when the engine has a custom function of that name
// loaded (compared ignoring case) and its definition can be read.
bool FindExpCustomFunction(TDataEngine* engine, const std::string& name, TExpFunctionInfo& info);

// The engine's table data-file extension, with its point.
std::string ExpTableDataExtension(TDataEngine* engine);

// The engine itself: the given one, or the process's.
TDataEngine& ExpEngine(TDataEngine* engine);
