#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/DatabaseOpenHooks.h"
#include "memberdb/RecentDatabases.h"
#include "tableengine/sql/DataSetTypes.h"

class TDataSet;
class TDataSource;
class TLORNEXDatabase;
class TListQuery;
class TLORNEXTable;

// What the sending-history row keeps of a sent message.
struct TSendLogMessage {
  QString Subject;
  QString Body;
  QString PlainTextBody;
  bool HTMLFormat = false;
};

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

  // Sets the engine up for the program's databases: lock file
  // "qvt_lock.lck", large-file support, temporary table extensions ".dtm",
  // ".itm" and ".btm", a data cache of kTableCacheBytes per table.
  // REQUIRES: no table of the engine opened yet.
  static void SetUpEngine();
  static constexpr int kTableCacheBytes = 2000 * 1024;
  TdmML(const TdmML&) = delete;
  TdmML& operator=(const TdmML&) = delete;

  std::unique_ptr<TLORNEXDatabase> DBML;
  std::unique_ptr<TLORNEXTable> tblMain, tblGroups, tblLinks, tblSendTasks, tblHistory, tblStats, tblPending,
      tblSendLog, tblErrors, tblRemoved, tblCustomFieldList, tblAssignedCustomFields, tblBlockedAddresses,
      tblSendTasks_Display, tblGroups_Display, tblMain_LookUp, tblLinks_Display, tblDBLog_Legacy;
  // The look-up values table "Lookup" (exclusive), and the two copies of a
  // sending task's recipient table, which the sending-task code points at
  // that task's file: the one being sent and the one being edited.
  std::unique_ptr<TLORNEXTable> tblLookup, tblSendList_Send, tblSendList_Edit;
  // The data sources the grids follow the tables through; the last three
  // start disabled (dscGroupActivity has no dataset of its own yet).
  std::unique_ptr<TDataSource> dscMain, dscStats, dscLink, dscHistory, dscPending, dscErrors, dscRemoved, dscSendLog,
      dscBlockedAddresses, dscLinks_Display, dscSendTasks_Display, dscGroups, dscGroupActivity, dscSendList_Send,
      dscSendList_Edit;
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

  // ---- Writers and table events ----

  // Appends one sending-history row and answers its Index; -1 when it
  // failed, with a message unless the failure was a duplicate key.
  int AddToSendLog(bool IsMemberSender, int TaskType, const TSmtpAddress& Sender, const QString& Recipients,
                   const QString& RecipientString, int RecipientCount, const TSendLogMessage& Message,
                   bool CustomizedPlainText, const QString& HTMLBasePath, TDateTime Date,
                   const QStringList* Attachments, const QString& SendLogFile);
  // Joins the target member to every group of tblMain's current member
  // (source tag of the administrator) and recounts its membership fields.
  // EError "Error locating Member ID", "Error adding user to group".
  void CopyMembershipsToMember(int TargetMemberID);
  // Writes Validated of the member with the address and its history (2005
  // valid, 2006 with Reason). False, with a debug-log line, when no member
  // has the address or the mark could not be written (no history then).
  bool SetMemberValidated(const TSmtpAddress& Address, bool Valid, const QString& Reason);

  // Switches the grids' data sources (those of the members, statistics,
  // memberships, logs, tasks and groups) on or off together.
  void EnableDataSources(bool Value);
  bool DataSourcesEnabled() const;
  // The delete-error event of tblMain and the log and task tables, and the
  // edit-error event of every table: lock errors ask whether to try again,
  // a record another copy changed is read again and retried, one it
  // deleted is reported; anything else is shown. Without an answer the
  // operation is aborted.
  void tblMainDeleteError(TDataSet* DataSet, const std::exception& E, TDataAction& Action);
  void MLTableEditError(TDataSet* DataSet, const std::exception& E, TDataAction& Action);
  // Keep the member grid's place across the deletion of a member row.
  void tblMainBeforeDelete(TDataSet* DataSet);
  void tblMainAfterDelete(TDataSet* DataSet);
  // Has the main window settle unsaved member edits before tblMain moves.
  void tblMainBeforeScroll(TDataSet* DataSet);
  // History rows of code 4003 are kept while HistoryAccess is off; the log
  // grids keep their place across deletions.
  void LogsTableBeforeDelete(TDataSet* DataSet);
  void LogsTableAfterDelete(TDataSet* DataSet);
  // RecipientTotalExSkipped of both task cursors.
  void tblSendTasksCalcFields(TDataSet* DataSet);
  // Closes tblLookup; a failure is logged.
  void CheckCloseLookupTable();
  void DataModuleDestroy();

  // Set by member commands while they delete or change many members: the
  // grids' per-record handling is skipped.
  bool BulkOperation = false;
  // Set by member deletion code: the member grid keeps its place unrestored.
  bool SuppressGridRestore = false;

  // The progress mode, caption and message of the running statement.
  int QueryProgressMode() const { return fProgressMode; }
  void SetQueryProgress(int Mode, const QString& Caption, const QString& Message);

  // ---- Opening, creating and closing a database ----

  // What OpenDatabase does with a folder that holds no database.
  enum TCreateMode { cmNever = 0, cmAsk = 1, cmCreate = 2 };

  // The creation handler: sets the engine up, reads the recent list and the
  // [Database] settings, chooses the folder (the "/DB:" switch, the registry
  // value DatabasePath, the first valid recent entry) and opens it, creating
  // the default database without asking when nothing named a folder. While
  // none is open it offers the open dialog.
  void dmMLCreate(const TDatabaseSwitches& Switches);
  // Opens the database in Folder (resolved first), creating it by
  // CreateMode; NewName and NewPassword serve a database created here.
  // Switches are the start-up switches repair, optimise and rebuild obey.
  // Ends with DatabaseOpen telling whether a database is open.
  void OpenDatabase(const QString& Folder, bool ClearPasswords, int CreateMode, bool PromptOnly,
                    const QString& NewName, const QString& NewPassword, const TDatabaseSwitches& Switches = {});
  // Creates every table of a new database in Folder (made when missing);
  // false, with a message, on failure.
  bool CreateDatabase(const QString& Folder, const QString& Name, const QString& Password);
  // The first valid recent database (unless PromptOnly), else the open dialog.
  void OpenLastOrPromptDatabase(bool PromptOnly);
  // The folder dialog; on OK closes the open database and opens the chosen
  // folder with CreateMode. False when cancelled.
  bool PromptForDatabaseFolder(const QString& Caption, bool AllowNewFolder, int CreateMode, const QString& Hint);
  bool PromptOpenDatabase();
  bool PromptOpenExistingDatabase();
  // The new-database dialog; on OK opens its folder creating the database.
  bool NewDatabase();
  // Saves the open database and, with AutomaticBackUp 1, backs it up; the
  // tables stay open.
  void CloseDatabase();
  // Recounts the members, then writes the open database's information file,
  // visible custom-field list and every table's buffers (nothing while none
  // is open); failures are shown with ShowErrors while the members table is
  // open.
  void SaveDatabase(bool ShowErrors);
  // Counts the open database's member rows and distinct addresses into
  // DatabaseProperties (a database with members is no longer new) and, with
  // RefreshGroupStatistics, brings today's statistics row up to date.
  void UpdateCachedRecordCounts(bool RefreshGroupStatistics);
  // Upgrades and repairs every table (asking first with Ask).
  void RepairDatabase(bool Ask);
  // Puts Folder at the top of the recent list and saves the list.
  void AddPathToRecentDatabasesList(const QString& Folder);
  // With RemoveInvalid drops entries that hold no database (saving the list);
  // then tells the main window the list.
  void UpdateRecentDatabasesList(bool RemoveInvalid);
  // The version of the database in the folder in use: 1802 when the members
  // table is at 1802 and the sending-task table at 1710, else the smaller.
  int GetDatabaseVersion();

  // The session's password event: asks until four passwords were entered
  // in this open, then refuses.
  void SessionPassword(bool& Continue);
  bool AskPassword(QString& Password, int Mode);
  // The password of the database in Folder, not the open one, asked as
  // opening that database asks ('' when its tables are not encrypted);
  // false when no fitting password was given. The open database's password
  // and attempt count stay as they were.
  bool FolderPassword(const QString& Folder, QString& Password);
  // The password dialog, then ChangeEncryption with its new password.
  bool EditEncryption();
  // Re-encrypts every table with NewPassword ('' decrypts) and reopens the
  // database; false, with a message, on failure.
  bool ChangeEncryption(const QString& NewPassword);

  TDatabaseOpenHooks OpenHooks;
  bool DatabaseOpen = false;         // a database is open
  bool NewDatabaseCreated = false;   // the open database was created in this run
  QString CurrentPassword;           // the password last added for this database
  TDatabaseProperties DatabaseProperties;  // of the open database
  TRecentDatabases RecentDatabases;
  QString RecentDatabasesFile;       // "Recent.txt" where dmMLCreate found it
  QStringList VisibleCustomFields;   // "qvt_vizc.ddt" of the open database
  bool EachDBHasOwnSettings = false;
  // [Database] settings of the open.
  int DBUsageProfile = 0;
  bool StrictChangeDetection = false;
  bool OptimisticRecordLocking = false;
  // [BackUp] AutomaticBackUp: 1 backs the database up when it is closed.
  int AutomaticBackUp = 0;
  int PasswordAttempts = 0;          // passwords entered during the current open
  bool CheckDatabasePending = false; // "/CHECKDB": the next open checks the structure

private:
  // The open's work in the resolved Folder; false when it ended without a
  // database. Failures propagate to OpenDatabase.
  bool OpenFolder(const QString& Folder, bool ClearPasswords, int CreateMode, bool PromptOnly, const QString& NewName,
                  const QString& NewPassword, const TDatabaseSwitches& Switches);
  void WriteDatabasePathValue(const QString& Folder);
  void SaveRecentDatabases();
  void HideSplash();
  // The warning that another copy holds the database exclusively.
  void ShowSharingRefusal();
  void ApplyAction(TLORNEXTable& Table, int Action, bool Flag);
  std::unique_ptr<TLORNEXTable> MakeTable(const char* Name, const char* TableName);

  TDatabaseSwitches fStartSwitches;  // of dmMLCreate, for the opens that follow
  int fProgressMode = 0;  // of the running statement
  QString fProgressCaption, fProgressMessage;
  int fLastProgressStep = -1;  // percentage div 6 last shown
};
