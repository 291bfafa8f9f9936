#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/ExpSqlServices.h"
#include "tableengine/storage/SafeObject.h"

class TDataCursor;
class TDataQuery;
class TDataSession;
class TExpToken;
class TExpressionParser;
class TExpressionVerifier;
class TFieldDescriptor;

// The engine handle of one SQL statement: prepared from its text and its
// position in the caller's whole text, bound to parameter values and
// executed any number of times. Owns the statement object, the expression
// parser and verifier its parts share, and the plan lines.
class TQueryStatement : public TSafeObject, public TDirectoryMember, public TExpSqlServices {
public:
  using TQueryProgressEvent = std::function<void(std::uint16_t percent, bool& abort)>;
  using TProgressEvent = std::function<void(std::uint16_t percent)>;
  using TStepProgressEvent = std::function<void(const std::string& step, std::uint16_t percent)>;
  using TDataLostEvent =
      std::function<void(int cause, const std::string& context, bool& continueWork, bool& stopAsking)>;
  using TLogEvent = std::function<void(const std::string& message)>;

  // Enters the statement in the database's statement list.
  explicit TQueryStatement(TDataDirectory* database);
  ~TQueryStatement() override;
  TQueryStatement(const TQueryStatement&) = delete;
  TQueryStatement& operator=(const TQueryStatement&) = delete;

  TDataDirectory* Database() const { return fDatabase; }
  TExpressionParser& Parser() const { return *fParser; }
  TExpressionVerifier& Verifier() const { return *fVerifier; }
  TDataQuery& Query() const { return *fQuery; }
  const std::vector<TExpToken*>& Params() const { return fParams; }

  std::uint8_t Kind = 0;
  double ExecutionTime = 0;
  bool RequestLive = false;
  std::int32_t RowsAffected = 0;
  bool PlanRequested = false;
  std::vector<std::string> PlanLines;

  void SetMaxRowCount(std::int32_t count);
  std::int32_t MaxRowCount() const { return fMaxRowCount; }

  // Parses the statement and plans its joins. firstLine and firstColumn are
  // the position of the text's first character in the caller's whole text;
  // every error position counts from there. Raises 11949.
  void Prepare(const std::string& sql, std::int32_t firstLine = 1, std::int32_t firstColumn = 1);
  // The parsing half of Prepare: the statement object is filled, no table
  // is opened.
  void Parse(const std::string& sql, std::int32_t firstLine = 1, std::int32_t firstColumn = 1);

  // Binds the parameters and executes; gives the plan text when asked for
  // it, else "". The result cursor of a SELECT is the query's (owned by the
  // statement); none for other statements and when a grouped SELECT was
  // stopped. False when the progress callback asked to stop.
  bool Execute(TDataCursor*& resultCursor, std::uint16_t paramCount, std::string& planText, bool planRequested,
               const std::uint8_t* paramRecord, std::uint32_t recordSize, const TFieldDescriptor* descriptors);

  // Binds count values (descriptors in parameter order). Every parameter
  // without a value in this binding becomes NULL. Raises 11950 for a
  // descriptor whose value does not lie inside the record or whose size
  // its type cannot hold.
  void SetParams(std::uint16_t count, const TFieldDescriptor* descriptors, const std::uint8_t* record,
                 std::uint32_t recordSize);

  void SetQueryProgressEvent(TQueryProgressEvent event) { fOnQueryProgress = std::move(event); }
  void SetProgressEvent(TProgressEvent event) { fOnProgress = std::move(event); }
  void SetStepProgressEvent(TStepProgressEvent event) { fOnStepProgress = std::move(event); }
  void SetDataLostEvent(TDataLostEvent event) { fOnDataLost = std::move(event); }
  void SetLogEvent(TLogEvent event) { fOnLog = std::move(event); }
  bool HasDataLostEvent() const { return static_cast<bool>(fOnDataLost); }
  void DoQueryProgress(std::uint16_t percent, bool& abort);
  void DoProgress(std::uint16_t percent);
  void DoStepProgress(const std::string& step, std::uint16_t percent);
  void DoDataLost(int cause, const std::string& context, bool& continueWork, bool& stopAsking);
  void DoLog(const std::string& message);

  [[noreturn]] void RaiseExecutionError(const std::string& message) const;
  TDataSession* GetSession() const;
  std::string GetDatabaseName() const;
  std::uint16_t GetProgressPercentStep() const;

  // Type-checks an expression of query with the statement's column
  // resolution; a condition must be boolean.
  void VerifyCondition(TDataQuery* query, TExpToken* expression, bool condition = true);

  // ---- What the expression parser and verifier ask of the SQL layer ----
  void AddParameter(TExpToken* token) override;
  TDataQuery* CreateSubQuery(TDataQuery* parent) override;
  std::string ParseSubQuery(TDataQuery* subQuery, TDataQuery* parent, TExpressionParser& parser) override;
  void* AddSourceTable(TDataQuery* statement, const std::string& tableName) override;

private:
  TDataDirectory* fDatabase;
  std::unique_ptr<TExpressionParser> fParser;
  std::unique_ptr<TExpressionVerifier> fVerifier;
  std::unique_ptr<TDataQuery> fQuery;
  std::vector<TExpToken*> fParams;
  std::int32_t fMaxRowCount = -1;
  TQueryProgressEvent fOnQueryProgress;
  TProgressEvent fOnProgress;
  TStepProgressEvent fOnStepProgress;
  TDataLostEvent fOnDataLost;
  TLogEvent fOnLog;
};
