#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One custom SQL function as the engine component lists it: its name and the
// component's own description of it.
struct TCustomFunctionEntry {
  std::string Name;
  std::vector<std::uint8_t> Definition;
};

// A call of a custom function from an expression, as the SQL evaluator hands it on.
struct TCustomFunctionCall {
  std::string Name;             // upper case
  int ParamCount = 0;
  int ResultType = 0;
  std::uint8_t* RecordBuffer = nullptr;
  int Capacity = 1023;
  const void* Descriptors = nullptr;  // the parameters' descriptors
};
