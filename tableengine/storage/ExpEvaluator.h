#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tableengine/storage/ExpEvalHooks.h"
#include "tableengine/storage/ExpToken.h"

class TDataEngine;

// Fetches a column's value for the current record into the token: Value,
// IsNull and, for strings and BLOBs, DataSize (text length + 1; a memo's
// length + 1). A NULL field arrives zero-filled.
using TExpFetchColumn = std::function<void(void* owner, const uint8_t* record, TExpToken& column)>;

// What every evaluation of one tree shares: the current record, the owner
// handed to the callback, the locale of comparisons (0 bytewise), the column
// callback (none for trees without columns) and the hooks of the cursor or
// statement that evaluates (none: text search, last auto-increment and IN
// sub-queries raise error 11950) and the engine of that cursor or statement.
struct TExpEvalContext {
  const uint8_t* Record = nullptr;
  void* Owner = nullptr;
  uint32_t Locale = 0;
  const TExpFetchColumn* FetchColumn = nullptr;
  const TExpEvalHooks* Hooks = nullptr;
  TDataEngine* Engine = nullptr;  // raises the errors, has the custom functions; none: the process's
};

// Computes the token's value for the record, recursively; changes only the
// tokens' values, sizes, NULL flags and ValueAltered. A column without a
// callback raises engine error 11949; float faults raise EExpMathError.
void EvaluateExpToken(TExpToken& token, const TExpEvalContext& context);

// A working copy of the tree with every column-free subtree turned into a
// constant of its type, string comparisons prepared as case-insensitive or
// prefix comparisons; the caller frees it with FreeExpTokenTree.
TExpToken* FoldConstantExpressions(TExpToken* token, const TExpEvalContext& context,
                                   bool noPartialCompare, bool caseInsensitive);

// A new constant holding the value of the source subtree converted to the
// target's type and scale (clamped values set ValueAltered); a string value,
// or one of the target's type already, is kept as it is.
TExpToken* MakeConstantToken(const TExpToken& target, TExpToken& source, const TExpEvalContext& context);

// True when the pattern's wildcards (those not escaped) all stand in the one
// run that ends it, or the pattern is wildcards only.
bool HasOnlyTrailingWildcards(const std::string& pattern, char wildcard, char escape);
