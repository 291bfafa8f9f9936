/*
 * Raises engine errors, words their messages, keeps the error log and holds the process's engine
 * pointer. A raise fills the one shared error record and throws; GetErrorMessage later fills a
 * code's template from that same record, so a message reflects the latest raise and should be
 * fetched before another one. fErrorLock guards both the record and the log. The engine pointer is
 * a separate atomic outside that lock.
 */
#include "tableengine/storage/DataEngine.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/ShortString.h"

namespace {

constexpr std::size_t kMaxMessageLength = 254;

std::atomic<TDataEngine*> gInstalledEngine{nullptr};

const char* kUnknownErrorText = "An unknown error occurred";

// The record field that a placeholder letter of a template stands for.
std::string ArgumentText(char argument, const TEngineErrorRecord& record) {
  switch (argument) {
    case 'T': return record.TableName;
    case 'F': return record.FieldName;
    case 'I': return record.IndexName;
    case 'D': return record.DatabaseName;
    case 'M': return record.MessageText;
    // Numbers are shown unsigned, so -1 would read 4294967295.
    case 'L': return std::to_string(static_cast<std::uint32_t>(record.LineNumber));
    case 'C': return std::to_string(static_cast<std::uint32_t>(record.ColumnNumber));
    case 'N': return std::to_string(static_cast<std::uint32_t>(record.OSCode));
    default: return {};
  }
}

}  // namespace

void TDataEngine::RaiseError(std::uint16_t code, const TEngineErrorDetails& details) {
  std::lock_guard<std::recursive_mutex> lock(fErrorLock);
  // Starts from an empty record so that nothing of an earlier failure shows up in this one.
  fErrorRecord = TEngineErrorRecord();
  static_cast<TEngineErrorDetails&>(fErrorRecord) = details;
  for (std::string* name : {&fErrorRecord.ServerAddress, &fErrorRecord.UserName, &fErrorRecord.DatabaseName,
                            &fErrorRecord.TableName, &fErrorRecord.FieldName, &fErrorRecord.IndexName,
                            &fErrorRecord.MessageText, &fErrorRecord.ProcedureName, &fErrorRecord.EventName})
    *name = CutToShortString(*name);
  fErrorRecord.Code = code;
  fErrorRecord.OSCode = LastNativeError;
  fErrorRecord.SocketCode = LastSocketError;
  // Consumed here so that a later raise without a system failure does not report this one's code.
  LastNativeError = 0;
  LastSocketError = 0;
  // The exception is built while the lock is held, so what it reads from the record belongs to
  // this failure. The lock is recursive, so the same thread may call GetErrorMessage meanwhile.
  throw ELORNEXEngineError(code, *this);
}

void TDataEngine::RaiseError(std::uint16_t code, std::string_view serverAddress, std::string_view userName,
                             std::string_view databaseName, std::string_view tableName,
                             std::string_view fieldName, std::string_view indexName,
                             std::string_view messageText, std::string_view procedureName,
                             std::string_view eventName, std::int32_t lineNumber, std::int32_t columnNumber) {
  TEngineErrorDetails details;
  details.ServerAddress = serverAddress;
  details.UserName = userName;
  details.DatabaseName = databaseName;
  details.TableName = tableName;
  details.FieldName = fieldName;
  details.IndexName = indexName;
  details.MessageText = messageText;
  details.ProcedureName = procedureName;
  details.EventName = eventName;
  details.LineNumber = lineNumber;
  details.ColumnNumber = columnNumber;
  RaiseError(code, details);
}

std::string TDataEngine::GetErrorMessage(std::uint16_t code) {
  const char* messageTemplate;
  const char* arguments;
  if (!FindEngineErrorTemplate(code, messageTemplate, arguments)) return kUnknownErrorText;
  std::lock_guard<std::recursive_mutex> lock(fErrorLock);
  // Placeholders are filled in order; the texts never pass through printf.
  std::string text;
  for (const char* p = messageTemplate; *p; ++p) {
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'u')) {
      if (*arguments) text += ArgumentText(*arguments++, fErrorRecord);
      ++p;
    } else {
      text += *p;
    }
  }
  return CutToShortString(text, kMaxMessageLength);
}

std::string TDataEngine::GetErrorName(std::uint16_t code) const { return EngineErrorName(code); }

TEngineErrorRecord TDataEngine::ErrorRecord() {
  std::lock_guard<std::recursive_mutex> lock(fErrorLock);
  return fErrorRecord;
}

void TDataEngine::LogError(const std::string& text) {
  {
    // The lock covers just the list and is released before OnErrorLog runs, so a slow handler does
    // not hold up other threads' raises.
    std::lock_guard<std::recursive_mutex> lock(fErrorLock);
    // The oldest line goes before the new one is added, so the list never exceeds 100.
    if (fErrorLog.size() >= 100) fErrorLog.erase(fErrorLog.begin());
    fErrorLog.push_back(text);
  }
  if (OnErrorLog)
    OnErrorLog(text);
  else
    std::fprintf(stderr, "table engine: %s\n", text.c_str());
}

std::vector<std::string> TDataEngine::ErrorLogLines() {
  std::lock_guard<std::recursive_mutex> lock(fErrorLock);
  return fErrorLog;
}

TDataEngine* GetDataEngine() {
  TDataEngine* engine = gInstalledEngine.load();
  // Without an engine there is no error record to raise through, hence the plain exception.
  if (!engine) throw EBaseException("No table engine has been installed");
  engine->CheckActive();
  return engine;
}

// Swaps the pointer in one atomic step. The engine returned is not freed here; it is left to the
// caller.
TDataEngine* SetDataEngine(TDataEngine* engine) { return gInstalledEngine.exchange(engine); }
