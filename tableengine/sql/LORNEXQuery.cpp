#include "tableengine/sql/LORNEXQuery.h"

#include "tableengine/cursor/CursorTypes.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/QueryStatement.h"

namespace {

const QString kNoStatement = QStringLiteral("No SQL statement available");

// Leaves no callback of the query in the statement, whatever way the run ends.
class TStatementEventsScope {
public:
  explicit TStatementEventsScope(TQueryStatement& statement) : fStatement(statement) {}
  ~TStatementEventsScope() {
    fStatement.SetQueryProgressEvent(nullptr);
    fStatement.SetProgressEvent(nullptr);
    fStatement.SetStepProgressEvent(nullptr);
    fStatement.SetDataLostEvent(nullptr);
    fStatement.SetLogEvent(nullptr);
  }
  TStatementEventsScope(const TStatementEventsScope&) = delete;
  TStatementEventsScope& operator=(const TStatementEventsScope&) = delete;

private:
  TQueryStatement& fStatement;
};

}  // namespace

void TLORNEXQueryDataLink::ActiveChanged() {
  if (fQuery.Active()) fQuery.RefreshParams();
}

void TLORNEXQueryDataLink::RecordChanged() {
  if (fQuery.Active()) fQuery.RefreshParams();
}

TLORNEXQuery::TLORNEXQuery(TComponent* owner) : TLORNEXDBDataSet(owner), fParams(this), fDataLink(*this) {}

TLORNEXQuery::~TLORNEXQuery() {
  try {
    CloseAndUnprepare();
  } catch (...) {
    // Nobody is left to hear of a close that fails while the component goes.
  }
  fStatement.reset();
}

// ---- properties

void TLORNEXQuery::SetSQL(const QStringList& lines) {
  if (lines == fSQL) return;
  CloseAndUnprepare();
  fSQL = lines;
  QueryChanged();
}

void TLORNEXQuery::QueryChanged() {
  fScan = TScanState{};
  if (Loading()) {
    ParseNextStatement(false);
    return;
  }
  CloseAndUnprepare();
  ParseNextStatement(ParamCheck);
  DataEvent(dePropertyChange);
}

void TLORNEXQuery::SetMaxRowCount(std::int32_t count) {
  if (count == fMaxRowCount) return;
  fMaxRowCount = count;
  if (fStatement) fStatement->SetMaxRowCount(count);
}

void TLORNEXQuery::SetReadOnly(bool value) {
  if (value == fReadOnly) return;
  CheckInactive();
  fReadOnly = value;
}

void TLORNEXQuery::SetDataSource(TDataSource* source) {
  if (source && IsLinkedTo(source)) DatabaseErrorAgainst(this, QStringLiteral("Circular data links are not allowed"));
  fDataLink.SetDataSource(source);
}

void TLORNEXQuery::RefreshParams() {
  TDataSet* master = fDataLink.DataSet();
  if (!master || !master->Active() || master->State() == dsSetKey) return;
  Close();
  Open();
}

void TLORNEXQuery::SetParamsFromMaster() {
  TDataSet* master = fDataLink.DataSet();
  if (!master) return;
  master->UpdateFieldDefs();
  for (int i = 0; i < fParams.Count(); ++i) {
    TLORNEXParam& param = fParams[i];
    if (param.Bound) continue;
    const QString name = param.Name;
    param.AssignField(*master->FieldByName(name));
    param.Name = name;
    param.Bound = false;  // follows the master again next time
  }
}

bool TLORNEXQuery::CanModify() const { return TLORNEXDBDataSet::CanModify() && !fReadOnly; }

// ---- statements

void TLORNEXQuery::ParseNextStatement(bool rebuildParams) {
  fSavedScan = fScan;
  const QString text = SqlText();
  TScanState& s = fScan;
  if (!rebuildParams) {
    fStatementText = fParams.ParseStatement(text, s.Position, s.Line, s.Column, s.StartLine, s.StartColumn, false);
    return;
  }
  TLORNEXParams fresh(this);
  fStatementText = fresh.ParseStatement(text, s.Position, s.Line, s.Column, s.StartLine, s.StartColumn, true);
  if (fRunValues) fresh.AssignValues(*fRunValues);
  fresh.AssignValues(fParams);
  fParams.Assign(fresh);
}

void TLORNEXQuery::CheckNotRunning() const {
  if (fRunning) DatabaseErrorAgainst(this, QStringLiteral("Cannot perform this operation while the query runs"));
}

void TLORNEXQuery::SetPrepared(bool value) {
  CheckInactive();
  CheckNotRunning();
  if (value == Prepared()) return;
  if (!value) {
    FreeStatement();
    ReleaseUse(duPrepared);
    return;
  }
  SetDatabaseUse(duPrepared, true);
  try {
    PrepareStatement();
  } catch (...) {
    ReleaseUse(duPrepared);
    throw;
  }
}

void TLORNEXQuery::PrepareStatement() {
  if (fStatementText.trimmed().isEmpty()) DatabaseErrorAgainst(this, kNoStatement);
  auto statement = std::make_unique<TQueryStatement>(Database()->Core());
  statement->RequestLive = RequestLive;
  statement->SetMaxRowCount(fMaxRowCount);
  statement->Prepare(fStatementText.toStdString(), fScan.StartLine, fScan.StartColumn);
  fStatement = std::move(statement);
}

void TLORNEXQuery::FreeStatement() {
  CheckNotRunning();
  fStatement.reset();
}

void TLORNEXQuery::ReleaseUse(TDatabaseUse reason) {
  const std::uint16_t others = static_cast<std::uint16_t>(DatabaseUses() & ~(1u << reason));
  if (others == 0) FreeStatement();
  SetDatabaseUse(reason, false);
}

void TLORNEXQuery::CloseAndUnprepare() {
  CheckNotRunning();
  Close();
  FreeStatement();
  ReleaseUse(duPrepared);
}

// ---- running

void TLORNEXQuery::ExecSQL() {
  CheckInactive();
  CheckNotRunning();
  SetDatabaseUse(duOpen, true);
  try {
    if (fSQL.isEmpty()) DatabaseErrorAgainst(this, kNoStatement);
    TDataCursor* cursor = ExecuteStatement();
    if (cursor && fStatement && fStatement->Kind == skSelect) {
      fCursorSupplied = true;
      fSuppliedCursor = cursor;
      try {
        Open();
      } catch (...) {
        fCursorSupplied = false;
        fSuppliedCursor = nullptr;
        throw;
      }
      fCursorSupplied = false;
      fSuppliedCursor = nullptr;
    } else {
      ReleaseUse(duOpen);
    }
  } catch (...) {
    if (!Active()) ReleaseUse(duOpen);
    throw;
  }
}

TDataCursor* TLORNEXQuery::CreateCursor() {
  if (fCursorSupplied) return fSuppliedCursor;
  if (fSQL.isEmpty()) DatabaseErrorAgainst(this, kNoStatement);
  return ExecuteStatement();
}

void TLORNEXQuery::FreeCursor() { SetCursor(nullptr); }

void TLORNEXQuery::InternalClose() {
  try {
    TLORNEXDataSet::InternalClose();
  } catch (...) {
    ReleaseUse(duOpen);
    throw;
  }
  ReleaseUse(duOpen);
}

void TLORNEXQuery::RollbackScriptTransaction(bool scriptTransaction) {
  TLORNEXDatabase* database = Database();
  if (scriptTransaction && database && database->InTransaction()) database->Rollback();
}

TDataCursor* TLORNEXQuery::ExecuteStatement() {
  CheckNotRunning();
  fRunning = true;
  struct TRunningScope {
    bool& Running;
    ~TRunningScope() { Running = false; }
  } runningScope{fRunning};
  fRowsAffected = 0;
  fExecutionTime = 0;
  TAbortAction action = aaContinue;
  // Set by a START TRANSACTION of this run once it has started one: a
  // failed start leaves the caller's transaction alone.
  bool scriptTransaction = false;
  const int length = static_cast<int>(SqlText().length());
  bool script = false;
  bool first = true;
  int retries = 0;
  TDataCursor* result = nullptr;
  TLORNEXParams runValues(this);
  runValues.Assign(fParams);
  fRunValues = &runValues;
  struct TRunValuesScope {
    TLORNEXParams*& Slot;
    ~TRunValuesScope() { Slot = nullptr; }
  } runValuesScope{fRunValues};
  auto backToFirstStatement = [this] {
    fScan = TScanState{};
    ParseNextStatement(ParamCheck);
  };
  try {
    for (;;) {
      try {
        if (!fStatement) {
          PrepareStatement();
          if (first) script = fScan.Position <= length;
        }
        first = false;
        const std::uint8_t kind = fStatement->Kind;
        result = RunPreparedStatement();
        if (kind == skStartTransaction) scriptTransaction = true;
        if (kind == skCommit || kind == skRollback) scriptTransaction = false;
        retries = 0;
      } catch (const std::exception& error) {
        first = false;
        result = nullptr;
        if (!OnQueryError) {
          RollbackScriptTransaction(scriptTransaction);
          throw;
        }
        OnQueryError(this, error, action);
        if (action == aaAbort || (action == aaRetry && ++retries > kMaxRetries)) {
          RollbackScriptTransaction(scriptTransaction);
          if (action == aaAbort) throw EAbortOperation();
          throw;
        }
        if (action == aaRetry)
          fScan = fSavedScan;
        else
          retries = 0;
      }
      if (AfterExecute) AfterExecute(this);
      if (fScan.Position > length) break;
      ParseNextStatement(ParamCheck);
      if (fStatementText.trimmed().isEmpty()) break;
      result = nullptr;
      fStatement.reset();
    }
  } catch (...) {
    if (script) {
      fStatement.reset();
      backToFirstStatement();
    }
    throw;
  }
  if (result && result->ReadOnly) fReadOnly = true;
  if (script) backToFirstStatement();
  return result;
}

TDataCursor* TLORNEXQuery::RunPreparedStatement() {
  TQueryStatement& statement = *fStatement;
  TStatementEventsScope events(statement);
  BindEvents();
  if (BeforeExecute) BeforeExecute(this);
  fPlan.clear();
  if (fParams.Count() > kMaxParams)
    DatabaseErrorAgainst(this, QStringLiteral("Too many parameters (at most %1) in the statement").arg(kMaxParams));
  TEngineParams form = fParams.ToDescriptors();
  std::string plan;
  TDataCursor* cursor = nullptr;
  statement.Execute(cursor, static_cast<std::uint16_t>(fParams.Count()), plan, GeneratePlan, form.Buffer.data(),
                    static_cast<std::uint32_t>(form.Buffer.size()), form.Descriptors.data());
  fRowsAffected += statement.RowsAffected;
  fExecutionTime += statement.ExecutionTime;
  if (!plan.empty()) fPlan = QString::fromStdString(plan).split(QStringLiteral("\r\n"));
  return cursor;
}

void TLORNEXQuery::BindEvents() {
  TQueryStatement& statement = *fStatement;
  auto progress = [this, &statement](const TProgressEvent& event) {
    if (event) statement.SetProgressEvent([this, &event](std::uint16_t percent) { event(this, percent); });
  };
  auto stepped = [this, &statement](const TSteppedProgressEvent& event, const TLogEvent& log) {
    if (event)
      statement.SetStepProgressEvent([this, &event](const std::string& step, std::uint16_t percent) {
        event(this, QString::fromStdString(step), percent);
      });
    if (log)
      statement.SetLogEvent([this, &log](const std::string& message) { log(this, QString::fromStdString(message)); });
  };
  auto dataLost = [this, &statement] {
    if (OnDataLost)
      statement.SetDataLostEvent([this](int cause, const std::string& context, bool& continueWork, bool& stopAsking) {
        OnDataLost(this, static_cast<TDataLossCause>(cause), QString::fromStdString(context), continueWork,
                   stopAsking);
      });
  };
  switch (statement.Kind) {
    case skSelect:
    case skInsert:
    case skUpdate:
    case skDelete:
      if (OnQueryProgress)
        statement.SetQueryProgressEvent(
            [this](std::uint16_t percent, bool& abort) { OnQueryProgress(this, percent, abort); });
      if (fParams.Count() > 0 && OnGetParams) OnGetParams(this);
      if (DataSource()) SetParamsFromMaster();
      break;
    case skAlterTable:
      progress(OnAlterProgress);
      dataLost();
      break;
    case skOptimizeTable: progress(OnOptimizeProgress); break;
    case skExportTable: progress(OnExportProgress); break;
    case skImportTable: progress(OnImportProgress); break;
    case skVerifyTable: stepped(OnVerifyProgress, OnVerifyLog); break;
    case skRepairTable: stepped(OnRepairProgress, OnRepairLog); break;
    case skUpgradeTable: stepped(OnUpgradeProgress, OnUpgradeLog); break;
    case skCreateIndex:
      progress(OnIndexProgress);
      dataLost();
      break;
    default: break;
  }
}

// ---- text import and export, table streams ----

void TLORNEXQuery::ImportTable(const QString& fileName, QChar delimiter, bool readHeaders,
                               const QStringList* fieldNames, const QString& dateFormat, const QString& timeFormat,
                               QChar decimalSeparator) {
  CheckActive();
  DoImportTable(*Cursor(), {fileName, delimiter, readHeaders, fieldNames, dateFormat, timeFormat, decimalSeparator});
}

void TLORNEXQuery::ExportTable(const QString& fileName, QChar delimiter, bool writeHeaders,
                               const QStringList* fieldNames, const QString& dateFormat, const QString& timeFormat,
                               QChar decimalSeparator) {
  CheckActive();
  DoExportTable(*Cursor(), {fileName, delimiter, writeHeaders, fieldNames, dateFormat, timeFormat, decimalSeparator});
}

void TLORNEXQuery::LoadFromStream(QIODevice& stream) {
  CheckActive();
  DoLoadFromStream(*Cursor(), stream);
}

void TLORNEXQuery::SaveToStream(QIODevice& stream) {
  CheckActive();
  DoSaveToStream(*Cursor(), stream);
}
