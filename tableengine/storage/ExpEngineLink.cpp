#include "tableengine/storage/ExpEngineLink.h"

#include "tableengine/storage/DataEngine.h"

void RaiseExpressionError(uint16_t code, const std::string& tableName,
                          const std::string& databaseName, std::string message, int32_t line,
                          int32_t column) {
  if (message.size() > 255) message.resize(255);
  TEngineErrorDetails details;
  details.DatabaseName = databaseName;
  details.TableName = tableName;
  details.MessageText = std::move(message);
  details.LineNumber = line;
  details.ColumnNumber = column;
  GetDataEngine()->RaiseError(code, details);
}

TExpFunctionDescriber& ExpFunctionDescriber() {
  static TExpFunctionDescriber describer;
  return describer;
}

bool FindExpCustomFunction(const std::string& name, TExpFunctionInfo& info) {
  const TExpFunctionDescriber& describe = ExpFunctionDescriber();
  if (!describe) return false;
  const TCustomFunctionEntry* entry = GetDataEngine()->FindFunction(name);
  return entry && describe(*entry, info);
}

std::string ExpTableDataExtension() { return GetDataEngine()->TableDataExtension; }
