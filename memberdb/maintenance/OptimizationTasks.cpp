/*
 * Runs one optimise pass and implements its steps on the open database.
 * PerformSelectedOptimizationTasks decides what runs and in which order through the
 * TOptimizationSteps interface, and TDatabaseOptimizationSteps passes most steps on to free
 * functions of the same name. Deletions, archiving and counts form a chain that stops at the first
 * false; the repack and the later clean-ups follow only a complete chain.
 */
#include "memberdb/maintenance/OptimizationTasks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"
#include "memberdb/DatabaseCopy.h"
#include "memberdb/DatabaseUpgrade.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "memberdb/maintenance/DatabaseMaintenance.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "memberdb/maintenance/OrphanChecks.h"

namespace {
const QString kTag = QStringLiteral("PerformSelectedOptimizationTasks");
}

bool PerformSelectedOptimizationTasks(const TOptimizeSettings& Settings, bool Automatic, bool DeleteUpgradeFiles,
                                      TOptimizationSteps& Steps) {
  AddToDebugLog(kTag, QStringLiteral("Start (%1)").arg(Automatic ? "True" : "False"));
  const TDateTime now = CurrentDateTime();
  Steps.SetLastOptimizeDate(now);
  AddToDebugLog(kTag, QStringLiteral("Set gAutomatedDBOptimize.LastOptimizeDate: ") + DateTimeToText(now));
  // Placed before the chain, so these files go even when a later step is cancelled.
  if (!Automatic && Settings.Optimize) Steps.DeleteEngineBackupFiles();

  const TOptimizeSettings& s = Settings;
  // Each term reads "not chosen, or done", so an unchosen task counts as success. If Statistics is
  // off and the Errors step answers false, ArchiveHistory and everything after it are not called
  // and chain is false. The counts come last, so they see the rows the orphan checks leave behind.
  const bool chain = (!s.SendingTasks || Steps.DeleteOldSendingTasks(s.SendingTasksMonths)) &&
                     (!s.SendingLogs || Steps.DeleteOldSendingLogs(s.SendingLogsMonths)) &&
                     (!s.Statistics || Steps.DeleteOldStatistics(s.StatisticsMonths)) &&
                     (!s.Errors || Steps.DeleteOldErrors(s.ErrorsMonths)) &&
                     (!s.DBLogs || Steps.ArchiveHistory(s.DBLogsMonths)) &&
                     (!s.UpdateCounts || Automatic || Steps.CheckForOrphanedMembers()) &&
                     (!s.UpdateCounts || Automatic || Steps.CheckTblLinksForOrphans()) &&
                     (!s.UpdateCounts || Steps.UpdateTableCounts(s.UpdateUserGroupCounts));
  if (chain) {
    // The result is not used: a failed or cancelled repack neither stops the clean-ups nor changes
    // the return value.
    Steps.OptimizeDatabase(s.Repair, s.Optimize);
    if (s.CheckForOldTempFiles) Steps.DeleteOldTemporaryFolders();
    if (!Automatic) {
      Steps.ClearLegacyCustomFields();
      if (DeleteUpgradeFiles) Steps.DeleteUpgradeBackup();
    }
  }
  // Outside the chain test, so it is called after a cancelled run too.
  Steps.BeepIfEnabled();
  AddToDebugLog(kTag, QStringLiteral("End"));
  return chain;
}

TDatabaseOptimizationSteps::TDatabaseOptimizationSteps(TdmML& DM, TOptimizeEnvironment Environment)
    : fDM(DM), fEnv(std::move(Environment)) {}

QString TDatabaseOptimizationSteps::Folder() const { return IncludeTrailingSlash(fDM.DatabaseFolder()); }

void TDatabaseOptimizationSteps::SetLastOptimizeDate(TDateTime Now) {
  // The environment's callbacks are optional; calling an empty std::function would throw.
  if (fEnv.SetLastOptimizeDate) fEnv.SetLastOptimizeDate(Now);
}

void TDatabaseOptimizationSteps::DeleteEngineBackupFiles() {
  // Exactly one character must stand between the last dot and BK or UP: "qvt_a.dbk" matches,
  // "qvt_a.bk" does not. Static, so the pattern is built once.
  static const QRegularExpression backup(QStringLiteral("^qvt_.*\\..(BK|UP)$"), QRegularExpression::CaseInsensitiveOption);
  const QFileInfoList files = QDir(Folder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo& f : files) {
    if (!backup.match(f.fileName()).hasMatch()) continue;
    // A file that cannot be removed is logged and the loop goes on.
    if (!QFile::remove(f.filePath())) AddToDebugLog(kTag, QStringLiteral("Cannot delete ") + f.filePath());
  }
}

bool TDatabaseOptimizationSteps::DeleteOldSendingTasks(int Months) {
  // Without the task maintenance the old tasks stay, and the rest of the run goes on.
  if (!DeleteOldSendingTasksAvailable()) {
    AddToDebugLog(kTag, QStringLiteral("Old sending tasks kept: the deletion of old sending tasks is not available"));
    return true;
  }
  // The leading :: reaches the free function; without it the method would call itself without end.
  return ::DeleteOldSendingTasks(Months);
}
bool TDatabaseOptimizationSteps::DeleteOldSendingLogs(int Months) { return ::DeleteOldSendingLogs(fDM, Months); }
bool TDatabaseOptimizationSteps::DeleteOldStatistics(int Months) { return ::DeleteOldStatistics(fDM, Months); }
bool TDatabaseOptimizationSteps::DeleteOldErrors(int Months) { return ::DeleteOldErrors(fDM, Months); }
bool TDatabaseOptimizationSteps::ArchiveHistory(int Months) {
  // Without the callback the archive is written as plain text.
  return ::ArchiveHistory(fDM, Months, fEnv.ArchiveHistoryAsCSV && fEnv.ArchiveHistoryAsCSV());
}
bool TDatabaseOptimizationSteps::CheckForOrphanedMembers() { return ::CheckForOrphanedMembers(fDM); }
bool TDatabaseOptimizationSteps::CheckTblLinksForOrphans() { return ::CheckTblLinksForOrphans(fDM); }
bool TDatabaseOptimizationSteps::UpdateTableCounts(bool UpdateUserGroupCounts) {
  return ::UpdateTableCounts(fDM, UpdateUserGroupCounts);
}
bool TDatabaseOptimizationSteps::OptimizeDatabase(bool Repair, bool Optimize) {
  return ::OptimizeDatabase(fDM, Repair, Optimize);
}

void TDatabaseOptimizationSteps::DeleteOldTemporaryFolders() {
  // An empty path would make QDir list the current directory, whose sub-folders would then be
  // offered for deletion.
  if (fEnv.TempFolder.isEmpty()) return;
  const QDateTime limit = DateTimeToQDateTime(CurrentDateTime()).addDays(-365);
  const QFileInfoList folders =
      QDir(fEnv.TempFolder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  // The hook's answer is ignored, so a folder it refuses simply stays and the next one is tried.
  for (const QFileInfo& f : folders)
    if (!f.isSymLink() && f.lastModified() < limit) DeleteTemporaryAttachmentsFolder(f.absoluteFilePath());
}

void TDatabaseOptimizationSteps::ClearLegacyCustomFields() {
  const QString old = Folder() + QStringLiteral("qvt_cust.old");
  // The file acts as the marker that the clearing is still to be done; without it the member table
  // is not touched.
  if (!QFileInfo(old).isFile()) return;
  const QString sql = QStringLiteral("UPDATE %1 SET %2=%3").arg(fDM.SqlTableName(*fDM.tblMain), SqlName("CustomFields"), "''");
  if (fDM.ExecuteSQLQuery(sql, fDM.tblMain.get(), 0, QString(), QString(), false) != TSqlResult::Done) {
    AddToDebugLog(kTag, QStringLiteral("Legacy custom fields not cleared"));
    return;
  }
  // Removed only after the update succeeded, so a failed update is tried again on a later manual
  // run. If the removal fails, the update merely repeats with the same empty value.
  if (!QFile::remove(old)) AddToDebugLog(kTag, QStringLiteral("Cannot delete ") + old);
}

void TDatabaseOptimizationSteps::DeleteUpgradeBackup() { DeleteDatabase(UpgradeBackupFolder(Folder())); }

void TDatabaseOptimizationSteps::BeepIfEnabled() {
  if (fEnv.BeepIfEnabled) fEnv.BeepIfEnabled();
}
