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

TExpEngineHooks& ExpEngineHooks() {
  static TExpEngineHooks hooks;
  return hooks;
}

bool FindExpCustomFunction(const std::string& name, TExpFunctionInfo& info) {
  const TExpEngineHooks& hooks = ExpEngineHooks();
  return hooks.FindCustomFunction && hooks.FindCustomFunction(name, info);
}

std::string ExpTableDataExtension() {
  const TExpEngineHooks& hooks = ExpEngineHooks();
  return hooks.TableDataExtension ? hooks.TableDataExtension() : std::string(".dat");
}
