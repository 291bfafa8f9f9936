#include "memberdb/DatabaseUpgrade.h"

#include <memory>
#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/ServiceHooks.h"
#include "foundation/UserMessages.h"
#include "memberdb/DatabaseCopy.h"
#include "memberdb/DatabaseUpgradeHooks.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/UpgradeStepTable.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace {

const QString kTag = QStringLiteral("UpgradeDatabase");

QString Question(int Version, const QString& Backup) {
  QString text = QStringLiteral(
      "Your database is in an older format. To support new functionality it will need to be updated. This may take "
      "a long time with larger databases.");
  if (UpgradeMakesBackup(Version)) text += "\r\n\r\nYour current database will be backed up to: " + Backup;
  return text;
}

// Raises the engine's in-use error when another copy of the program holds a
// table of Folder, before any table is changed. Every table is held
// exclusively at once while they are tried. Other failures (an older file
// format, a damaged file) are left to the upgrade's own steps.
void CheckNoOtherCopy(const QString& Folder) {
  std::vector<std::unique_ptr<TLORNEXTable>> held;
  for (const TListTableSpec& spec : ListTables()) {
    auto table = std::make_unique<TLORNEXTable>();
    table->SetDatabaseName(Folder);
    table->SetTableName(QString::fromLatin1(spec.FileName));
    table->SetExclusive(true);
    try {
      if (!table->Exists()) continue;
      table->Open();
    } catch (const ELORNEXEngineError& e) {
      if (e.ErrorCode() == LORNEX_OSEACCES) throw;
      continue;
    }
    held.push_back(std::move(table));
  }
  for (auto& table : held) table->Close();
}

bool ContainsCorrupt(const std::exception& E) {
  return ExceptionMessage(E).contains(QLatin1String("corrupt"), Qt::CaseInsensitive);
}

// The engine format and layout steps; failures propagate.
void UpgradeTables(TdmML& Module, const QString& Folder, int Version, bool CheckTables, bool BackupFailed) {
  const auto hourglass = ShowHourglass();
  if (UpgradeConvertsFileFormat(Version)) Module.UpgradeAllTables();
  try {
    CreateOrUpgradeTables(Folder, Module.CurrentPassword, Module.CompressIndexes, true, CheckTables, {}, true);
  } catch (const std::exception& e) {
    if (!ContainsCorrupt(e)) throw;
    AddToDebugLog(kTag, "Repairing after: " + ExceptionMessage(e));
    Module.RepairAllTables();
    CreateOrUpgradeTables(Folder, Module.CurrentPassword, Module.CompressIndexes, true, false, {}, BackupFailed);
  }
}

void RunDataSteps(TdmML& Module, const QString& Folder, int Version, const TUpgradeSettings& Settings) {
  TUpgradeStepContext context{Module, Folder, Settings};
  for (const TUpgradeDataStep& step : UpgradeStepsFor(Version)) {
    AddToDebugLog(kTag, QString::fromLatin1(step.Name));
    try {
      step.Run(context);
    } catch (const std::exception& e) {
      AddToDebugLog(kTag, QStringLiteral("%1 Error: %2").arg(QString::fromLatin1(step.Name), ExceptionMessage(e)));
      ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered upgrading your database to %1: %2")
                                               .arg(QString::fromLatin1(step.Label), ExceptionMessage(e)));
    }
  }
}

}  // namespace

QString UpgradeBackupFolder(const QString& Folder) { return IncludeTrailingSlash(Folder) + "UpgradeBackup/"; }

bool UpgradeDatabase(TdmML& Module, const QString& Folder, int Version, bool CheckTables,
                     const TUpgradeSettings& Settings) {
  const QString folder = IncludeTrailingSlash(Folder), backup = UpgradeBackupFolder(Folder);
  AddToDebugLog(kTag, QStringLiteral("Version %1 in %2").arg(Version).arg(folder));
  if (Module.OpenHooks.HideSplash) Module.OpenHooks.HideSplash();
  HideSplash();
  ShowUpgradeBanner();
  struct TEnd {
    ~TEnd() {
      MainWindow::HideProgress(false);
      MainWindow::HideStatusProgress();
      HideUpgradeBanner();
    }
  } end;

  if (ShowUserMessage(TMessageKind::Question, Question(Version, backup), TMessageButtons::OKCancel) !=
      TMessageAnswer::OK)
    return false;
  bool backupFailed = false;
  if (UpgradeMakesBackup(Version) && !CopyDatabase(folder, backup, true, false, false, true, true)) {
    if (ShowUserMessage(TMessageKind::Error,
                        "QVT was unable to back up your database to:\r\n\r\n" + backup +
                            "\r\n\r\nAre you sure you want to upgrade it?",
                        TMessageButtons::YesNo) != TMessageAnswer::Yes)
      return false;
    backupFailed = true;
  }

  try {
    CheckNoOtherCopy(folder);
    UpgradeTables(Module, folder, Version, CheckTables, backupFailed);
  } catch (const std::exception& e) {
    AddToDebugLog(kTag, "Error: " + ExceptionMessage(e));
    MainWindow::HideProgress(false);
    ShowUserMessage(TMessageKind::Error, "An error was encountered upgrading your database: " + ExceptionMessage(e));
    return false;
  }

  {
    const auto hourglass = ShowHourglass();
    RunDataSteps(Module, folder, Version, Settings);
  }
  MainWindow::HideProgress(true);
  return true;
}
