#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TDataCursor;
class TLORNEXDatabase;
class TQueryStatement;

// One query component of the data module: an SQL statement of the module's
// database, run by the engine. A statement that returns rows leaves them
// open until Close. Engine failures propagate.
class TListQuery {
public:
  using TQueryProgressEvent = std::function<void(TListQuery* Sender, int PercentDone, bool& Abort)>;

  TListQuery(TLORNEXDatabase* Database, const QString& Name);
  ~TListQuery();
  TListQuery(const TListQuery&) = delete;
  TListQuery& operator=(const TListQuery&) = delete;

  const QString& Name() const { return fName; }
  const QString& SQL() const { return fSQL; }
  // Closes an open result first.
  void SetSQL(const QString& Value);
  bool RequestLive = false;
  // The filter text of the result (kept for the callers that clear it).
  QString Filter;

  // Runs the statement.
  void ExecSQL();
  // Runs a statement that returns rows; "Query returned no result set" otherwise.
  void Open();
  void Close();
  bool Active() const;
  std::int32_t RecordCount() const;
  // Of the last run: its time in seconds and the rows it changed.
  double ExecutionTime() const { return fExecutionTime; }
  std::int32_t RowsAffected() const { return fRowsAffected; }

  // The engine's progress of a running statement; Abort true stops it.
  TQueryProgressEvent OnQueryProgress;

private:
  TLORNEXDatabase* fDatabase;
  QString fName;
  QString fSQL;
  std::unique_ptr<TQueryStatement> fStatement;
  TDataCursor* fResult = nullptr;  // owned by the statement
  double fExecutionTime = 0;
  std::int32_t fRowsAffected = 0;
};
