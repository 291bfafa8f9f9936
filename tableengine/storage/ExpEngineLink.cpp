/*
 * Routes the requests of expression code to an engine object, resolved at each call through
 * ExpEngine, so that a null engine falls back to the process's. Custom function lookups also
 * depend on one shared describer, which must be installed before a lookup can succeed.
 */
#include "tableengine/storage/ExpEngineLink.h"

#include "tableengine/storage/DataEngine.h"

TDataEngine& ExpEngine(TDataEngine* engine) { return engine ? *engine : *GetDataEngine(); }

void RaiseExpressionError(TDataEngine* engine, uint16_t code, const std::string& tableName,
                          const std::string& databaseName, std::string message, int32_t line,
                          int32_t column) {
  if (message.size() > 255) message.resize(255);
  TEngineErrorDetails details;
  details.DatabaseName = databaseName;
  details.TableName = tableName;
  details.MessageText = std::move(message);
  details.LineNumber = line;
  details.ColumnNumber = column;
  ExpEngine(engine).RaiseError(code, details);
}

TExpFunctionDescriber& ExpFunctionDescriber() {
  // Built on the first call, so another source file can install its describer even during static
  // initialization.
  static TExpFunctionDescriber describer;
  return describer;
}

bool FindExpCustomFunction(TDataEngine* engine, const std::string& name, TExpFunctionInfo& info) {
  const TExpFunctionDescriber& describe = ExpFunctionDescriber();
  if (!describe) return false;
  const TCustomFunctionEntry* entry = ExpEngine(engine).FindFunction(name);
  return entry && describe(*entry, info);
}

std::string ExpTableDataExtension(TDataEngine* engine) { return ExpEngine(engine).TableDataExtension; }
