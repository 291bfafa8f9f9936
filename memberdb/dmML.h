#pragma once

#include <QString>
#include <memory>
#include <vector>

class TLORNEXDatabase;
class TListTable;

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
  std::unique_ptr<TListTable> tblMain, tblGroups, tblLinks, tblSendTasks, tblHistory, tblStats, tblPending,
      tblSendLog, tblErrors, tblRemoved, tblCustomFieldList, tblAssignedCustomFields, tblBlockedAddresses,
      tblSendTasks_Display, tblGroups_Display, tblMain_LookUp, tblLinks_Display, tblDBLog_Legacy;

  // [Database] CompressDBIndexes: full key compression for every index made.
  bool CompressIndexes = true;
  // [Database] AllowSubGroups.
  bool AllowSubGroups = false;

  // The database folder; a new folder closes the tables and the database first.
  QString DatabaseFolder() const;
  void SetDatabaseFolder(const QString& Folder);

  // The sixteen components the all-tables actions reach, in their order.
  std::vector<TListTable*> AllTables() const;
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
  void OpenTableRepairing(TListTable& Table);
  // The engine error codes of a damaged table file.
  static bool IsDamagedTableError(int ErrorCode);

  // The progress events of every table.
  void MLTableOptimizeProgress(TListTable* Sender, int PercentDone);
  void MLTableRepairProgress(TListTable* Sender, const QString& Step, int PercentDone);
  void MLTableUpgradeProgress(TListTable* Sender, const QString& Step, int PercentDone);
  void MLTableRestructureProgress(TListTable* Sender, int PercentDone);

private:
  void ApplyAction(TListTable& Table, int Action, bool Flag);
  std::unique_ptr<TListTable> MakeTable(const char* Name, const char* TableName, bool ProgressEvents);
};
