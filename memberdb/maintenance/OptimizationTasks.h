#pragma once

#include <QString>
#include <functional>

#include "foundation/DateRoutines.h"
#include "memberdb/maintenance/OptimizeSettings.h"

class TdmML;

// The steps of one optimise run, in the order the run calls them. Every
// step that answers false ends the chain of deletions and counts.
class TOptimizationSteps {
public:
  virtual ~TOptimizationSteps() = default;
  virtual void SetLastOptimizeDate(TDateTime Now) = 0;
  virtual void DeleteEngineBackupFiles() = 0;
  virtual bool DeleteOldSendingTasks(int Months) = 0;
  virtual bool DeleteOldSendingLogs(int Months) = 0;
  virtual bool DeleteOldStatistics(int Months) = 0;
  virtual bool DeleteOldErrors(int Months) = 0;
  virtual bool ArchiveHistory(int Months) = 0;
  virtual bool CheckForOrphanedMembers() = 0;
  virtual bool CheckTblLinksForOrphans() = 0;
  virtual bool UpdateTableCounts(bool UpdateUserGroupCounts) = 0;
  virtual bool OptimizeDatabase(bool Repair, bool Optimize) = 0;
  virtual void DeleteOldTemporaryFolders() = 0;
  virtual void ClearLegacyCustomFields() = 0;
  virtual void DeleteUpgradeBackup() = 0;
  virtual void BeepIfEnabled() = 0;
};

// Runs the tasks Settings choose. The last-optimise date is set first, so a
// cancelled run still counts for the schedule. An automatic run leaves out
// the orphan checks, the engine backup files, "qvt_cust.old" and the upgrade
// backup. DeleteUpgradeFiles: the upgrade-files box is shown and checked.
// True when the chain of deletions and counts ran to its end.
bool PerformSelectedOptimizationTasks(const TOptimizeSettings& Settings, bool Automatic, bool DeleteUpgradeFiles,
                                      TOptimizationSteps& Steps);

// What the program gives the maintenance of the open database.
struct TOptimizeEnvironment {
  std::function<void(TDateTime)> SetLastOptimizeDate;  // [MessageChecking] AutomatedDBOptimizeLastOptimizeDate
  std::function<void()> BeepIfEnabled;                 // the completion beep when it is on
  std::function<bool()> ArchiveHistoryAsCSV;           // [Database] ArchiveHistoryAsCSV
  QString TempFolder;  // the program's per-user temporary folder
};

// The steps on a data module's open database.
class TDatabaseOptimizationSteps : public TOptimizationSteps {
public:
  TDatabaseOptimizationSteps(TdmML& DM, TOptimizeEnvironment Environment);

  void SetLastOptimizeDate(TDateTime Now) override;
  // "qvt_*.?BK" and "qvt_*.?UP" of the database folder (regular files only).
  void DeleteEngineBackupFiles() override;
  bool DeleteOldSendingTasks(int Months) override;
  bool DeleteOldSendingLogs(int Months) override;
  bool DeleteOldStatistics(int Months) override;
  bool DeleteOldErrors(int Months) override;
  bool ArchiveHistory(int Months) override;
  bool CheckForOrphanedMembers() override;
  bool CheckTblLinksForOrphans() override;
  bool UpdateTableCounts(bool UpdateUserGroupCounts) override;
  bool OptimizeDatabase(bool Repair, bool Optimize) override;
  // Sub-folders of the temporary folder (no links) unchanged for more than
  // 365 days, handed to the retrieval folders' clean-up.
  void DeleteOldTemporaryFolders() override;
  // With "qvt_cust.old" in the database folder: empties every member's
  // legacy custom fields and deletes the file.
  void ClearLegacyCustomFields() override;
  // Deletes the database copy in "UpgradeBackup/".
  void DeleteUpgradeBackup() override;
  void BeepIfEnabled() override;

private:
  QString Folder() const;

  TdmML& fDM;
  TOptimizeEnvironment fEnv;
};
