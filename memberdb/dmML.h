#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TLORNEXDatabase;
class TListQuery;
class TLORNEXTable;

// How a statement run by TdmML::ExecuteSQLQuery ended. A cancelled statement
// may have done part of its work, so it is told apart from one that is done.
enum class TSqlResult { Done, Cancelled, Failed };

// The program-wide query-abort flag: set when the user cancels the progress
// of a running statement, which the engine then stops.
bool QueryAbort();
void SetQueryAbort(bool Value);

// The mailing-list data module: the database component "MLDB" and one table
// component per list table (some tables have a second cursor), and the
// services that act on all tables at once. Settings it reads come in as
// fields set by the main window's settings loader.
class TdmML {
public:
  // The all-tables actions of ForAllTables.
  enum TTableAction {
    taOpen = 1, taClose = 2, taSetExclusive = 3, taRepair = 4, taOptimize = 5, taFlush = 6, taLock = 7,
    taUnlock = 8, taUpgrade = 9
  };

  TdmML();
  ~TdmML();
  TdmML(const TdmML&) = delete;
  TdmML& operator=(const TdmML&) = delete;

  std::unique_ptr<TLORNEXDatabase> DBML;
  std::unique_ptr<TLORNEXTable> tblMain, tblGroups, tblLinks, tblSendTasks, tblHistory, tblStats, tblPending,
      tblSendLog, tblErrors, tblRemoved, tblCustomFieldList, tblAssignedCustomFields, tblBlockedAddresses,
      tblSendTasks_Display, tblGroups_Display, tblMain_LookUp, tblLinks_Display, tblDBLog_Legacy;
  // Statements that change data, and the result sets of the open and count services.
  std::unique_ptr<TListQuery> qryOtherExec, qryOtherOpen;

  // [Database] CompressDBIndexes: full key compression for every index made.
  bool CompressIndexes = true;
  // [Database] AllowSubGroups.
  bool AllowSubGroups = false;

  // The database folder; a new folder closes the tables and the database first.
  QString DatabaseFolder() const;
  void SetDatabaseFolder(const QString& Folder);

  // The sixteen components the all-tables actions reach, in their order.
  std::vector<TLORNEXTable*> AllTables() const;
  // Applies one action to the sixteen tables in order; after a table, a
  // repair or optimise pass stops when the progress was cancelled. Any
  // failure is raised again as EError "Error on action (%d): %s".
  void ForAllTables(int Action, bool Flag);
  void OpenAllTables();
  void CloseAllTables();
  void SetAllTablesExclusive(bool Exclusive);
  void RepairAllTables();
  void OptimizeAllTables();
  void FlushAllTables();
  void LockAllTables();
  void UnlockAllTables();
  void UpgradeAllTables();

  // Opens the table; on a damaged-file error repairs it once (with a
  // progress window) and opens it again. Other errors propagate.
  void OpenTableRepairing(TLORNEXTable& Table);
  // The engine error codes of a damaged table file.
  static bool IsDamagedTableError(int ErrorCode);

  // Repairs (verify and repair), optimises in primary-index order with
  // backup files, or upgrades one closed table with the module's progress.
  void RepairTable(TLORNEXTable& Table);
  void OptimizeTable(TLORNEXTable& Table);
  void UpgradeTable(TLORNEXTable& Table);

  // The progress events of the tables' repair, upgrade, optimise and restructure.
  void MLTableOptimizeProgress(TLORNEXTable* Sender, int PercentDone);
  void MLTableRepairProgress(TLORNEXTable* Sender, const QString& Step, int PercentDone);
  void MLTableUpgradeProgress(TLORNEXTable* Sender, const QString& Step, int PercentDone);
  void MLTableRestructureProgress(TLORNEXTable* Sender, int PercentDone);

  // ---- SQL services and transactions ----

  // The table by its full path in double quotes, for statement texts.
  QString SqlTableName(const TLORNEXTable& Table) const;
  // Runs one statement through qryOtherExec with the progress of
  // ProgressMode (0 none, 1 member filtering, 2 search caption, 3 progress
  // window, 4 the same scaled to 90 per cent); failures are logged with the
  // statement and, with ShowResult, shown.
  TSqlResult ExecuteSQLQuery(const QString& SQL, TLORNEXTable* TableToRefresh, int ProgressMode,
                             const QString& Caption, const QString& Message, bool ShowResult);
  // The progress event of the running statement.
  void qryOtherExecQueryProgress(int PercentDone, bool& Abort);
  // Deletes the rows of Table (those matching WhereClause when given); without
  // a clause any row left makes it fail. False on failure.
  bool EmptyTable(TLORNEXTable& Table, const QString& WhereClause, bool ShowError);
  // A transaction over all tables of the database.
  void StartTransaction();
  // Commits with a forced flush and starts a new one (long batch work).
  void CommitAndRestartTransaction();
  // Writes the pending group-statistics counters and commits with a forced flush.
  void CommitTransaction();
  void RollbackTransaction();
  bool InTransaction() const;
  // Writes the pending group-statistics counters before a commit (default: nothing).
  std::function<void()> WritePendingGroupStatistics;

  // ---- Query services ----

  // Opens SQL in qryOtherOpen (a query still open is closed first); false on
  // failure and when the user cancelled its progress.
  bool PerformSQLOpen(const QString& SQL, bool RequestLive, const QString& Caption, const QString& Message,
                      int ProgressMode);
  void PerformSQLClose();
  // The number of rows of SQL, -1 on error.
  int PerformSQLCount(const QString& SQL);

  // The progress mode, caption and message of the running statement.
  int QueryProgressMode() const { return fProgressMode; }
  void SetQueryProgress(int Mode, const QString& Caption, const QString& Message);

private:
  void ApplyAction(TLORNEXTable& Table, int Action, bool Flag);
  std::unique_ptr<TLORNEXTable> MakeTable(const char* Name, const char* TableName);

  int fProgressMode = 0;  // of the running statement
  QString fProgressCaption, fProgressMessage;
  int fLastProgressStep = -1;  // percentage div 6 last shown
};
