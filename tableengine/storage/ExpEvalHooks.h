#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TDataEngine;
class TDataQuery;
class TExpToken;

// What evaluation asks of the table cursor and the SQL layer. Each caller of
// an evaluation installs its own hooks in the evaluation context
// (TExpEvalContext::Hooks): the table cursor for its filters (text search,
// last auto-increment value), a statement for its expressions (the same, and
// the IN sub-query). The object must outlive every evaluation that uses it.
// A token that needs a hook its context lacks raises engine error 11950;
// only a token without a source (no SourceTable) answers false or 0.
struct TExpEvalHooks {
  // Whether every non-stop search word occurs among the words of the
  // column's text; source is the column's SourceTable.
  std::function<bool(void* source, const TExpToken& column, const std::string& search)> TextSearch;
  // How often the non-stop search words occur among the column text's words.
  std::function<int32_t(void* source, const TExpToken& column, const std::string& search)> TextOccurrences;
  // The last auto-increment value of the source table, 0 when there is none.
  std::function<int64_t(void* source)> LastAutoIncValue;
  // Runs the sub-query restricted by the IN token and answers whether its
  // result cursor holds at least one record.
  std::function<bool(TDataQuery* subQuery, TExpToken& inToken)> RunInSubQuery;
};

// Raises engine error 11950 naming what the token needed of the missing hook.
// Raises engine error 11950 through the engine (none: the process's)
// naming what the token needed of the missing hook.
[[noreturn]] void RaiseMissingEvalHook(TDataEngine* engine, const TExpToken& token, const std::string& service);
