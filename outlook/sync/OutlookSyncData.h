#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "foundation/DateRoutines.h"
#include "incoming/OutlookFolder.h"
#include "outlook/sync/SyncBlockedList.h"
#include "outlook/sync/SyncLog.h"
#include "outlook/sync/SyncStatements.h"
#include "platform/MailClient.h"

class TContactSyncActions;
class TDataSource;
class TdmML;
class TListQuery;
class TLORNEXTable;
class TMapiUtils;

// History of a run as a whole.
constexpr int shSyncCompleted = 13000;
constexpr int shSyncWithoutAction = 13001;
constexpr int shSyncFailed = 13002;

// What a run reads of the settings and how it reaches the user beyond the
// progress window and the contact operations' questions.
struct TOutlookSyncEnvironment {
  TDateTime LastSyncDate = 0;                // [Outlook_Synchronization] LastSyncDate
  bool AlwaysShowProcessingFailures = true;  // [Settings] AlwaysShowProcessingFailures
  // The processing summary of the failures under Heading, without the
  // question to continue and with the "Always show processing errors" box.
  // Empty: the missing service is logged and nothing is shown.
  std::function<void(const QString& Heading, QStringList& Failures)> ShowProcessingSummary;
};

// The classification's choices: the action of each status, and whether
// unchanged pairs are listed and blocked contacts marked.
struct TSyncActionPlan {
  bool RetrieveUnchanged = false;
  int QvtOnlyAction = 0;
  int OutlookOnlyAction = 0;
  int ChangedInQvtAction = 0;
  int ChangedInOutlookAction = 0;
  int ChangedInBothAction = 0;
  bool CheckBlocked = false;
};

// How the actions are carried out.
struct TSyncRunOptions {
  QString Group;  // groups of added members; '' takes them from the contacts' categories
  bool SendAcknowledgements = false;
  bool Interactive = false;  // failures are asked about and the summary shown
  bool AllowDeletion = false;
};

// What the actions did, per side.
struct TSyncCounters {
  int AddedInOutlook = 0, UpdatedInOutlook = 0, DeletedInOutlook = 0;
  int AddedInQvt = 0, UpdatedInQvt = 0, DeletedInQvt = 0;
  int Total() const {
    return AddedInOutlook + UpdatedInOutlook + DeletedInOutlook + AddedInQvt + UpdatedInQvt + DeletedInQvt;
  }
};

// One contact run between the members of the open database and one
// contacts folder of the mail client: the contacts are read into the
// working table "OutlookContactsTable.DAT", every member and contact is
// classified by SQL into "OutlookSyncTable.DAT" (a status and an action a
// row), and the actions are carried out through the contact operations.
// Members and contacts are matched on the address alone, ignoring case;
// changes are told by ModifyDate, LastSyncDate and the contact's last
// change. Made for one run: the working tables live from construction to
// destruction, rebuilt empty when left over from an earlier run.
//
// Calling order: construct (check Created); SetStageCount and ResetStages;
// SetTaskCaption; ReadOutlookContacts; NextStage; BuildSyncTable; the
// confirmation may call UpdateActionForContactsOfStatus;
// SynchronizeContacts; on success UpdateLastSyncDateForQVTContacts.
class TdmOutlookSyncData {
public:
  static const QString kContactsTableName;  // "OutlookContactsTable.DAT"
  static const QString kSyncTableName;      // "OutlookSyncTable.DAT"

  // Creates the working tables in the database folder of DM, loads the
  // blocked-address list and, with the Extended MAPI switch on, makes the
  // MAPIUtils object. A failure leaves Created false with its message.
  TdmOutlookSyncData(TdmML& DM, TContactSyncActions& Actions, TOutlookSyncEnvironment Environment);
  // Closes and deletes the working tables (also after a failed creation)
  // and saves a changed blocked-address list; a failure is shown as "An
  // error was encountered clearing your temporary data: " + the message.
  ~TdmOutlookSyncData();
  TdmOutlookSyncData(const TdmOutlookSyncData&) = delete;
  TdmOutlookSyncData& operator=(const TdmOutlookSyncData&) = delete;

  TdmML& DM() { return fDM; }
  bool Created() const { return fCreated; }
  // "Unknown Error" until the creation failed with another message.
  const QString& CreationError() const { return fCreationError; }

  // Fills the contacts table from the folder (and its subfolders, depth
  // first); a contact without an address, or with one read before in any
  // case, is left out. False when the user cancelled. Raises "Unable to
  // navigate to Outlook Contacts folder " + the folder's name, and "Unable
  // to read the Outlook Contacts folder " + its name when a folder cannot
  // be read to its end.
  bool ReadOutlookContacts(const TOutlookFolder& Folder, bool IncludeSubFolders);

  // Fills the sync table, in this order: members only in the list, contacts
  // only in the store, changed on both sides, changed in the list, changed
  // in the store, unchanged (with RetrieveUnchanged), then blocked contacts
  // marked (with CheckBlocked); a stage each. False when cancelled. A failed
  // statement raises "Sync Error %d: " (its kind; 99 for the blocked check)
  // + the engine's message.
  bool BuildSyncTable(const TSyncActionPlan& Plan);
  // Gives every row of Status the Action.
  void UpdateActionForContactsOfStatus(int Status, int Action);

  // Carries out the actions of the sync table: add, update, delete contacts,
  // then add, update, delete members (the deletions only with
  // AllowDeletion). True when every step ran to its end. A run with rows
  // writes history 13000 with its counts and logs "Sync SUCCESS:" or "Sync
  // FAILURE:" with them, also when a step raised; an empty table writes
  // 13001. Raises "Unable to access Outlook Contacts folder " + the name.
  bool SynchronizeContacts(const TOutlookFolder& Folder, const TSyncRunOptions& Options);
  // The counts of the last SynchronizeContacts.
  const TSyncCounters& Counters() const { return fCounters; }
  // Sets LastSyncDate one minute past now for the members of every row
  // whose action is not 0, so the run's own writes do not count as changes.
  void UpdateLastSyncDateForQVTContacts();

  // ---- progress: "task (Stage n of m)", the bar over m * 100 ----
  int StageCount() const { return fStageCount; }
  void SetStageCount(int Count) { fStageCount = Count; }
  int CurrentStage() const { return fStage; }
  void ResetStages() { fStage = 1; }
  void NextStage() { ++fStage; }
  const QString& TaskCaption() const { return fTaskCaption; }
  void SetTaskCaption(const QString& Caption) { fTaskCaption = Caption; }
  // The task caption and " (Stage %d of %d)".
  QString StageCaption() const;
  void HideSyncProgress();

  // ---- the components ----
  TLORNEXTable& tblOutlookContacts() { return *fContacts; }
  TLORNEXTable& tblOutlookSync() { return *fSync; }
  TDataSource& dscOutlookSync() { return *fSyncSource; }
  TSyncLog& SyncLog() { return fSyncLog; }
  TSyncBlockedList& BlockedList() { return fBlocked; }
  // The three tables by their quoted full paths.
  const TSyncTableNames& TableNames() const { return fNames; }

private:
  void CreateSyncTables();
  void DeleteSyncTables();
  bool AddFolderContacts(const PMailFolder& Folder, int BatchSize, bool IncludeSubFolders);
  bool AddAllOutlookContactsToTable(const PMailFolder& Folder, int BatchSize);
  void OnMapiTableRow(const QStringList& Row, bool FromMAPITable, int RowNumber, int TotalRows, bool& Abort);
  QString GetMapiRowValue(const QStringList& Row, int Column);
  bool PerformSQLQuery(int Kind, int Status, int Action, const QString& Message);
  bool MarkBlockedContacts();
  // Runs one statement of the sync table's query with the progress of the step message.
  void ExecuteSyncStatement(const QString& SQL);
  bool RunSyncSteps(const TOutlookFolder& Folder, const TSyncRunOptions& Options);
  bool PerformSyncAction(int Action, const QString& Message, int& Counter, const TOutlookFolder& Folder,
                         const TSyncRunOptions& Options);
  void LogSyncResult(bool Success);
  // Shows Text with the step at Position of Count; False (abort set) when
  // the user cancelled.
  bool ShowStep(const QString& Text, int Position, int Count);

  TdmML& fDM;
  TContactSyncActions& fActions;
  TOutlookSyncEnvironment fEnv;
  QString fFolder;  // the database folder with a trailing "/"
  TSyncTableNames fNames;
  std::unique_ptr<TLORNEXTable> fContacts, fSync;
  std::unique_ptr<TListQuery> fQuery;  // sqlOutlookSync
  std::unique_ptr<TDataSource> fSyncSource;
  TSyncLog fSyncLog;
  TSyncBlockedList fBlocked;
  std::unique_ptr<TMapiUtils> fMapiUtils;  // with the Extended MAPI switch on
  bool fCreated = false;
  QString fCreationError = QStringLiteral("Unknown Error");
  int fStageCount = 1, fStage = 1;
  QString fTaskCaption, fStepMessage;
  bool fAbort = false;
  // Of the running SynchronizeContacts.
  PMailSession fNameSpace;
  QStringList fFailures;
  bool fAsk = false;
  TSyncCounters fCounters;
};
