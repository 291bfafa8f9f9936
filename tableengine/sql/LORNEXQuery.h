#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/LORNEXDBDataSet.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXParams.h"

class TLORNEXQuery;
class TQueryStatement;

// Ties a query to its master: the query runs again with the master's
// values when the master opens, closes or moves to another record.
class TLORNEXQueryDataLink : public TDataLink {
public:
  explicit TLORNEXQueryDataLink(TLORNEXQuery& query) : fQuery(query) {}

protected:
  void ActiveChanged() override;
  void RecordChanged() override;

private:
  TLORNEXQuery& fQuery;
};

// What a query-error handler wants done with the failed statement.
enum TAbortAction : std::uint8_t { aaContinue, aaRetry, aaAbort };

using TAbortProgressEvent = std::function<void(TComponent* sender, std::uint16_t percentDone, bool& abort)>;
using TAbortErrorEvent = std::function<void(TComponent* sender, const std::exception& error, TAbortAction& action)>;

// The dataset over SQL text: one statement or a script of statements
// separated by ";" with named parameters. Each statement is prepared and
// run in turn; a SELECT that runs last becomes the open dataset.
class TLORNEXQuery : public TLORNEXDBDataSet {
public:
  // Retries of one statement in a row that an error handler may ask for;
  // the next failure propagates.
  static constexpr int kMaxRetries = 10;
  static constexpr int kMaxParams = 1024;

  explicit TLORNEXQuery(TComponent* owner = nullptr);
  ~TLORNEXQuery() override;

  QString EngineVersion() const { return QStringLiteral("1.00 Build 1"); }
  void SetEngineVersion(const QString&) {}

  // The SQL text; a different text closes and unprepares the query and,
  // with ParamCheck, rebuilds Params from its first statement.
  const QStringList& SQL() const { return fSQL; }
  void SetSQL(const QStringList& lines);
  void SetSQLText(const QString& text) { SetSQL(text.split(QLatin1Char('\n'))); }
  // The parameters of the current statement.
  TLORNEXParams& Params() { return fParams; }
  // Copies the values of the given parameters in by name.
  void SetParams(TLORNEXParams& source) { fParams.AssignValues(source); }
  bool ParamCheck = true;
  bool RequestLive = false;
  std::int32_t MaxRowCount() const { return fMaxRowCount; }
  void SetMaxRowCount(std::int32_t count);
  bool ReadOnly() const { return fReadOnly; }
  // REQUIRES: closed.
  void SetReadOnly(bool value);
  bool GeneratePlan = false;
  // The plan text of the last executed statement (with GeneratePlan).
  const QStringList& Plan() const { return fPlan; }
  // Sums over the statements of the last execution.
  std::int32_t RowsAffected() const { return fRowsAffected; }
  double ExecutionTime() const { return fExecutionTime; }

  // The master whose current record gives every parameter not bound by
  // the caller its value (by field name); "Circular data links are not
  // allowed".
  TDataSource* DataSource() const { return fDataLink.DataSource(); }
  void SetDataSource(TDataSource* source);
  TDataSource* GetDataSource() const override { return DataSource(); }
  // Closes and opens the query again while the master is open.
  void RefreshParams();

  // Prepares the current statement (holding the database) or frees it.
  // REQUIRES: closed.
  bool Prepared() const { return fStatement != nullptr; }
  void SetPrepared(bool value);
  void Prepare() { SetPrepared(true); }
  void UnPrepare() { SetPrepared(false); }
  // Runs the whole SQL text; opens the dataset when the last statement is a
  // SELECT. REQUIRES: closed.
  void ExecSQL();
  // REQUIRES: not running (see Running).
  void CloseAndUnprepare();
  // True while the statements run: their callbacks (progress, errors) may
  // not free, change or rerun them, and such a request raises.
  bool Running() const { return fRunning; }
  // Closes and unprepares: the statement lives on the database.
  void CloseForDisconnect() override { CloseAndUnprepare(); }

  // Text import and export and table streams on the result.
  // REQUIRES: open.
  void ImportTable(const QString& fileName, QChar delimiter, bool readHeaders, const QStringList* fieldNames,
                   const QString& dateFormat, const QString& timeFormat, QChar decimalSeparator) override;
  void ExportTable(const QString& fileName, QChar delimiter, bool writeHeaders, const QStringList* fieldNames,
                   const QString& dateFormat, const QString& timeFormat, QChar decimalSeparator) override;
  void LoadFromStream(QIODevice& stream) override;
  void SaveToStream(QIODevice& stream) override;

  TAbortProgressEvent OnQueryProgress;
  TNotifyEvent OnGetParams;
  TNotifyEvent BeforeExecute;
  TNotifyEvent AfterExecute;
  TAbortErrorEvent OnQueryError;

  // The text of the statement next to be prepared, parameters as "?".
  const QString& StatementText() const { return fStatementText; }

protected:
  TDataCursor* CreateCursor() override;
  // The result cursor belongs to the statement.
  void FreeCursor() override;
  void InternalClose() override;
  bool CanModify() const override;
  void ReleaseForRebinding() override { CloseAndUnprepare(); }

private:
  struct TScanState {
    int Position = 1, Line = 1, Column = 1, StartLine = 1, StartColumn = 1;
  };

  void CheckNotRunning() const;
  void QueryChanged();
  void ParseNextStatement(bool rebuildParams);
  void PrepareStatement();
  // REQUIRES: not running; a run drops its statements itself.
  void FreeStatement();
  // Releases one database use; the statement goes first when no other use
  // remains, as it lives on the database.
  void ReleaseUse(TDatabaseUse reason);
  // Runs every statement of SQL; the result cursor of the last one.
  TDataCursor* ExecuteStatement();
  // Runs the prepared statement once with the current Params.
  TDataCursor* RunPreparedStatement();
  void BindEvents();
  void RollbackScriptTransaction(bool scriptTransaction);
  void SetParamsFromMaster();
  QString SqlText() const { return fSQL.join(QLatin1Char('\n')); }

  std::unique_ptr<TQueryStatement> fStatement;
  QStringList fPlan;
  QStringList fSQL;
  TLORNEXParams fParams;
  QString fStatementText;
  TScanState fScan;
  TScanState fSavedScan;
  std::int32_t fMaxRowCount = -1;
  std::int32_t fRowsAffected = 0;
  double fExecutionTime = 0;
  bool fReadOnly = false;
  bool fCursorSupplied = false;
  bool fRunning = false;  // ExecuteStatement is under way
  TDataCursor* fSuppliedCursor = nullptr;
  TLORNEXQueryDataLink fDataLink;
  // During a script run, the values Params held when it started: a later
  // statement's parameter that the statement before it lacks takes its
  // value from here.
  TLORNEXParams* fRunValues = nullptr;
};
