#include "tableengine/sql/QueryStatement.h"

#include <chrono>
#include <cstring>

#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/BufferRoutines.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEngineLink.h"
#include "tableengine/storage/ExpressionParser.h"
#include "tableengine/storage/ExpressionVerifier.h"
#include "tableengine/storage/FieldDescriptor.h"

namespace {

constexpr std::uint16_t kSqlParseError = 11949;
constexpr std::uint16_t kSqlExecutionError = 11950;

}  // namespace

TQueryStatement::TQueryStatement(TDataDirectory* database)
    : fDatabase(database),
      fParser(std::make_unique<TExpressionParser>(this, this)),
      fVerifier(std::make_unique<TExpressionVerifier>(this, this)),
      fQuery(std::make_unique<TDataQuery>(this)) {
  fParser->Engine = fVerifier->Engine = fDatabase->Engine();
  fDatabase->AddStatement(this);
}

TQueryStatement::~TQueryStatement() {
  fDatabase->RemoveStatement(this);
  fQuery.reset();
  fParams.clear();
  fParser.reset();
  fVerifier.reset();
  PlanLines.clear();
}

void TQueryStatement::SetMaxRowCount(std::int32_t count) {
  fMaxRowCount = count;
  fQuery->MaxRowCount = count;
}

void TQueryStatement::Prepare(const std::string& sql, std::int32_t firstLine, std::int32_t firstColumn) {
  Parse(sql, firstLine, firstColumn);
  fQuery->Prepare();
}

void TQueryStatement::Parse(const std::string& sql, std::int32_t firstLine, std::int32_t firstColumn) {
  TExpressionParser& p = *fParser;
  p.ErrorCode = kSqlParseError;
  p.DatabaseName = GetDatabaseName();
  p.TableName.clear();
  p.Description = "SQL statement";
  p.Statement = fQuery.get();
  p.SetText(sql, firstLine, firstColumn);
  p.NextToken();
  TExpressionVerifier& v = *fVerifier;
  v.ErrorCode = kSqlParseError;
  v.DatabaseName = p.DatabaseName;
  v.TableName.clear();
  v.Description = "SQL statement";
  fParams.clear();
  fQuery->ParseStatement(nullptr);
  Kind = fQuery->Kind;
  if (Kind == skSelect) {
    fQuery->RequestLive = RequestLive;
    fQuery->MaxRowCount = fMaxRowCount;
  } else {
    fQuery->RequestLive = true;
    fQuery->MaxRowCount = -1;
  }
}

bool TQueryStatement::Execute(TDataCursor*& resultCursor, std::uint16_t paramCount, std::string& planText,
                              bool planRequested, const std::uint8_t* paramRecord, std::uint32_t recordSize,
                              const TFieldDescriptor* descriptors) {
  resultCursor = nullptr;
  PlanRequested = planRequested;
  SetParams(paramCount, descriptors, paramRecord, recordSize);
  TDataQuery& query = *fQuery;
  query.WritePlanHeader();
  TDataCursor* result = nullptr;
  const bool completed = query.Execute(result);
  query.WritePlanFooter();
  resultCursor = result;
  ExecutionTime = query.ExecutionTime;
  RowsAffected = query.RowsAffected;
  planText.clear();
  if (!PlanRequested) return completed;
  for (std::size_t i = 0; i < PlanLines.size(); ++i) {
    if (i > 0) planText += "\r\n";
    planText += PlanLines[i];
  }
  return completed;
}

void TQueryStatement::SetParams(std::uint16_t count, const TFieldDescriptor* descriptors, const std::uint8_t* record,
                                std::uint32_t recordSize) {
  for (std::size_t i = 0; i < fParams.size(); ++i) {
    TExpToken& token = *fParams[i];
    if (i >= count || !descriptors || !record) {
      // Not bound this time: NULL, never the value of an earlier execution.
      token.IsNull = true;
      if (token.Value && token.ValueCapacity > 0) std::memset(token.Value, 0, token.ValueCapacity);
      continue;
    }
    const TFieldDescriptor& d = descriptors[i];
    const std::string which = "Parameter " + std::to_string(i + 1);
    const std::uint32_t offset = d.Offset();
    if (offset >= recordSize) RaiseExecutionError(which + " lies outside the parameter record");
    const bool present = record[offset] != 0;
    const std::uint8_t* value = record + offset + 1;
    token.DataType = d.DataType();
    token.SubType = d.SubType();
    if (d.DataType() != dtBlob) {
      const std::uint32_t size = d.StoredSize();
      if (static_cast<std::uint64_t>(offset) + 1 + size > recordSize)
        RaiseExecutionError(which + " lies outside the parameter record");
      token.SetDataSize(static_cast<std::int32_t>(size));
      token.Scale = d.ValueScale();
      token.IsNull = !present;
      if (size > 0) std::memcpy(token.Value, value, size);
      continue;
    }
    if (static_cast<std::uint64_t>(offset) + 1 + 4 + sizeof(const std::uint8_t*) > recordSize)
      RaiseExecutionError(which + " lies outside the parameter record");
    const std::uint32_t length = ReadUInt32LE(value);
    const std::uint8_t* bytes = nullptr;
    std::memcpy(&bytes, value + 4, sizeof bytes);
    if (length > 0 && !bytes) RaiseExecutionError(which + " has a length but no value");
    if (length > static_cast<std::uint32_t>(INT32_MAX - 1)) RaiseExecutionError(which + " is too long");
    const bool memo = d.SubType() == stMemo;
    token.SetDataSize(static_cast<std::int32_t>(length + (memo ? 1 : 0)));
    token.Scale = 0;
    token.IsNull = !present;
    if (length > 0) std::memcpy(token.Value, bytes, length);
    if (memo) token.Value[length] = 0;
  }
}

void TQueryStatement::DoQueryProgress(std::uint16_t percent, bool& abort) {
  if (fOnQueryProgress) fOnQueryProgress(percent, abort);
}

void TQueryStatement::DoProgress(std::uint16_t percent) {
  if (fOnProgress) fOnProgress(percent);
}

void TQueryStatement::DoStepProgress(const std::string& step, std::uint16_t percent) {
  if (fOnStepProgress) fOnStepProgress(step, percent);
}

void TQueryStatement::DoDataLost(int cause, const std::string& context, bool& continueWork, bool& stopAsking) {
  if (fOnDataLost) fOnDataLost(cause, context, continueWork, stopAsking);
}

void TQueryStatement::DoLog(const std::string& message) {
  if (fOnLog) fOnLog(message);
}

void TQueryStatement::RaiseExecutionError(const std::string& message) const {
  TEngineErrorDetails details;
  details.DatabaseName = GetDatabaseName();
  details.MessageText = message.size() > 255 ? message.substr(0, 255) : message;
  fDatabase->Engine()->RaiseError(kSqlExecutionError, details);
}

TDataSession* TQueryStatement::GetSession() const { return fDatabase->Session(); }

std::string TQueryStatement::GetDatabaseName() const {
  return fDatabase->IsMemory() ? fDatabase->DatabaseName() : fDatabase->GetDirectoryName();
}

std::uint16_t TQueryStatement::GetProgressPercentStep() const {
  return static_cast<std::uint16_t>(fDatabase->GetProgressStep());
}

void TQueryStatement::VerifyCondition(TDataQuery* query, TExpToken* expression, bool condition) {
  if (!expression) return;
  fVerifier->SetColumnCallback(query, [](void* owner, TExpToken& column) {
    TDataQuery* q = column.Query ? column.Query : static_cast<TDataQuery*>(owner);
    if (column.ColumnName.empty() && q->Nesting == qnInSubQuery) {
      // The column of an IN sub-query stands for its single result column.
      if (q->ResultFields.empty() || !q->ResultFields.front()->Expression) return false;
      const TExpToken& result = *q->ResultFields.front()->Expression;
      column.DataType = result.DataType;
      column.SubType = result.SubType;
      column.Scale = result.Scale;
      column.SetDataSize(result.DataSize);
      return true;
    }
    for (; q; q = q->ParentQuery)
      if (q->ResolveColumn(column)) return true;
    return false;
  });
  fVerifier->Verify(expression, condition, true);
  if (condition) fVerifier->CheckCondition(*expression);
}

void TQueryStatement::AddParameter(TExpToken* token) {
  if (fParams.size() >= kMaxStatementParameters)
    RaiseExpressionError(fParser->Engine, kSqlParseError, {}, fParser->DatabaseName,
                         "Too many parameters (at most " + std::to_string(kMaxStatementParameters) + ") in " +
                             fParser->Description,
                         token->Line, token->Column);
  token->IsNull = true;
  fParams.push_back(token);
}

TDataQuery* TQueryStatement::CreateSubQuery(TDataQuery* parent) {
  auto query = std::make_unique<TDataQuery>(this);
  query->Nesting = qnInSubQuery;
  query->RequestLive = true;
  TDataQuery* raw = query.get();
  parent->AddChildQuery(std::move(query));
  return raw;
}

std::string TQueryStatement::ParseSubQuery(TDataQuery* subQuery, TDataQuery* parent, TExpressionParser&) {
  subQuery->ParseStatement(parent);
  return subQuery->StatementText;
}

void* TQueryStatement::AddSourceTable(TDataQuery* statement, const std::string& tableName) {
  TDataQuery* query = statement ? statement : fQuery.get();
  auto table = std::make_unique<TSourceTable>(query);
  table->SetTableName(tableName);
  table->Number = static_cast<std::uint16_t>(query->FunctionTables.size() + 1);
  query->FunctionTables.push_back(std::move(table));
  return query->FunctionTables.back().get();
}
