#include "memberdb/PendingGroupCounters.h"
#include "memberdb/dmML.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/ListQuery.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/SqlRunError.h"
#include "memberdb/SqlText.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {
bool gQueryAbort = false;
QString gLastSQLError;

// A read reached from the event loop that a running read of the shared
// query pumps for its progress: it leaves that run, its handler and its
// progress alone.
bool StillRunning(TListQuery& Query, const QString& Caller) {
  if (!Query.Query().Running()) return false;
  AddToDebugLog(Caller, QStringLiteral("Error: ") + Query.Name() + QStringLiteral(" is still running"));
  return true;
}
}  // namespace

QString LastSQLError() { return gLastSQLError; }

bool QueryAbort() { return gQueryAbort; }
void SetQueryAbort(bool Value) { gQueryAbort = Value; }

QString TdmML::SqlTableName(const TLORNEXTable& Table) const {
  return SqlTablePath(DatabaseFolder(), Table.TableName());
}

void TdmML::SetQueryProgress(int Mode, const QString& Caption, const QString& Message) {
  fProgressMode = Mode;
  fProgressCaption = Caption;
  fProgressMessage = Message;
  fLastProgressStep = -1;
}

TSqlResult TdmML::ExecuteSQLQuery(const QString& SQL, TLORNEXTable* TableToRefresh, int ProgressMode,
                                  const QString& Caption, const QString& Message, bool ShowResult) {
  const QString tag = QStringLiteral("ExecuteSQLQuery");
  gLastSQLError.clear();
  WritePendingGroupCounters(*this);
  MainWindow::SetSearchCancelled(false);
  SetQueryAbort(false);
  AddToDebugLog(tag, "SQL=" + SQL);
  QString activeCaption;
  if (ProgressMode == 2) activeCaption = MainWindow::ActiveWindowCaption();
  TSqlResult result = TSqlResult::Done;
  try {
    SetQueryProgress(ProgressMode, Caption, Message);
    qryOtherExec->SetSQL(SQL);
    qryOtherExec->ExecSQL();
    if (QueryAbort()) {
      AddToDebugLog(tag, QStringLiteral("Search Cancelled: True)"));
      result = TSqlResult::Cancelled;
    } else {
      AddToDebugLog(tag, QStringLiteral("Search performed in %1 seconds").arg(qryOtherExec->ExecutionTime()));
    }
    if (TableToRefresh && TableToRefresh->Active()) TableToRefresh->Refresh();
    if (ShowResult && result == TSqlResult::Done)
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("Your SQL was executed successfully. %1 records were affected.")
                          .arg(qryOtherExec->RowsAffected()));
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
    AddToDebugLog(tag, "Error with SQL: " + SQL);
    gLastSQLError = ExceptionMessage(e);
    if (QueryAbort()) {
      AddToDebugLog(tag, QStringLiteral("Search Cancelled: True)"));
      result = TSqlResult::Cancelled;
    } else {
      if (ShowResult)
        ShowUserMessage(TMessageKind::Error, "Error Encountered executing SQL: " + ExceptionMessage(e));
      result = TSqlResult::Failed;
    }
  }
  if (ProgressMode == 2 && !activeCaption.isEmpty()) MainWindow::SetActiveWindowCaption(activeCaption);
  MainWindow::HideStatusProgress();
  MainWindow::SetSearchCancelled(false);
  SetQueryProgress(0, QString(), QString());
  return result;
}

void TdmML::qryOtherExecQueryProgress(int PercentDone, bool& Abort) {
  if (fProgressMode == 4) PercentDone = static_cast<int>(PercentDone * 0.9);
  if (fProgressMode != 0) MainWindow::ShowStatusProgress(PercentDone, 100, true, false);
  switch (fProgressMode) {
    case 1:
      if (MainWindow::IsProgressShown())
        MainWindow::SetProgressTitle(QStringLiteral("Filtering Members (%1%)").arg(PercentDone));
      else
        MainWindow::ShowStatusProgress(PercentDone, 100, true, false);
      break;
    case 2:
      MainWindow::SetActiveWindowCaption(QStringLiteral("Searching - %1%").arg(PercentDone));
      break;
    case 3:
    case 4:
      if (!MainWindow::ShowProgress(fProgressCaption, fProgressMessage, PercentDone, 100, false, true))
        SetQueryAbort(true);
      break;
    default:
      break;
  }
  Abort = QueryAbort();
  if (Abort) AddToDebugLog(QStringLiteral("qrySearchQueryProgress"), QStringLiteral("AbortQuery"));
  if (PercentDone != 0 && PercentDone / 6 != fLastProgressStep) {
    fLastProgressStep = PercentDone / 6;
    MainWindow::ProcessMessages();
  }
}

bool TdmML::EmptyTable(TLORNEXTable& Table, const QString& WhereClause, bool ShowError) {
  auto handler = std::move(qryOtherExec->OnQueryProgress);
  qryOtherExec->OnQueryProgress = nullptr;
  struct TRestore {
    TListQuery& Query;
    TListQuery::TQueryProgressEvent& Handler;
    ~TRestore() { Query.OnQueryProgress = std::move(Handler); }
  } restore{*qryOtherExec, handler};
  try {
    QString sql = "DELETE FROM " + SqlTableName(Table);
    if (!WhereClause.isEmpty()) sql += " WHERE " + WhereClause;
    if (ExecuteSQLQuery(sql, &Table, 0, QString(), QString(), false) != TSqlResult::Done)
      throw EError(QStringLiteral("Execsql Error"));
    if (WhereClause.isEmpty()) {
      const bool wasActive = Table.Active();
      Table.Open();
      const bool empty = Table.GetPhysicalRecordCount() == 0;
      if (!wasActive) Table.Close();
      if (!empty) throw EError(QStringLiteral("Table not empty!"));
    }
    return true;
  } catch (const std::exception& e) {
    if (ShowError)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered emptying the table, %1: %2")
                                               .arg(Table.TableName(), ExceptionMessage(e)));
    return false;
  }
}

void TdmML::StartTransaction() {
  if (!DBML->Connected()) DBML->Open();
  DBML->StartTransaction();
}

void TdmML::CommitAndRestartTransaction() {
  if (!InTransaction()) return;
  WritePendingGroupCounters(*this);
  DBML->Commit(true);
  DBML->StartTransaction();
}

void TdmML::CommitTransaction() {
  if (!InTransaction()) return;
  WritePendingGroupCounters(*this);
  if (WritePendingGroupStatistics) WritePendingGroupStatistics();
  DBML->Commit(true);
}

void TdmML::RollbackTransaction() {
  DropPendingGroupCounters(*this);
  if (InTransaction()) DBML->Rollback();
}

bool TdmML::InTransaction() const { return DBML->Connected() && DBML->InTransaction(); }

bool TdmML::PerformSQLOpen(const QString& SQL, bool RequestLive, const QString& Caption, const QString& Message,
                           int ProgressMode) {
  if (StillRunning(*qryOtherOpen, QStringLiteral("PerformSQLOpen"))) return false;
  SetQueryAbort(false);
  bool result = false;
  WritePendingGroupCounters(*this);
  try {
    qryOtherOpen->Close();
    if (!qryOtherOpen->Filter().isEmpty()) qryOtherOpen->SetFilter(QString());
    if (ProgressMode != 0)
      qryOtherOpen->OnQueryProgress = [this](TListQuery*, int percent, bool& abort) {
        qryOtherExecQueryProgress(percent, abort);
      };
    else
      qryOtherOpen->OnQueryProgress = nullptr;
    SetQueryProgress(ProgressMode, Caption, Message);
    qryOtherOpen->RequestLive = RequestLive;
    qryOtherOpen->SetSQL(SQL);
    qryOtherOpen->Open();
    result = !QueryAbort() && qryOtherOpen->Active();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PerformSQLOpen"), "Error: " + ExceptionMessage(e));
    result = false;
  }
  MainWindow::HideStatusProgress();
  if (ProgressMode == 1) MainWindow::HideStatusProgress();
  if (ProgressMode == 3 || ProgressMode == 4) MainWindow::HideProgress(false);
  SetQueryProgress(0, QString(), QString());
  return result;
}

void TdmML::PerformSQLClose() {
  try {
    qryOtherOpen->Close();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PerformSQLClose"), "Error: " + ExceptionMessage(e));
  }
}

int TdmML::PerformSQLCount(const QString& SQL) {
  if (StillRunning(*qryOtherOpen, QStringLiteral("PerformSQLCount"))) return -1;
  int count = -1;
  WritePendingGroupCounters(*this);
  try {
    qryOtherOpen->Close();
    qryOtherOpen->OnQueryProgress = nullptr;
    qryOtherOpen->RequestLive = true;
    qryOtherOpen->SetSQL(SQL);
    qryOtherOpen->Open();
    count = qryOtherOpen->RecordCount();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PerformSQLCount"), "ERROR: " + ExceptionMessage(e));
    count = -1;
  }
  PerformSQLClose();
  return count;
}
