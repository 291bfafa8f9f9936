#include "memberdb/dmML.h"

#include "foundation/Exceptions.h"
#include "foundation/ExceptionBase.h"
#include "memberdb/ListTable.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/TableProgress.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/storage/LORNEXEngineError.h"

TdmML::TdmML() : DBML(std::make_unique<TLORNEXDatabase>()) {
  DBML->SetDatabaseName(QStringLiteral("MLDB"));
  DBML->SetSessionName(QStringLiteral("Default"));
  DBML->SetKeepTablesOpen(false);
  tblMain = MakeTable("tblMain", "qvt_main.dat", true);
  tblGroups = MakeTable("tblGroups", "qvt_grps.dat", true);
  tblLinks = MakeTable("tblLinks", "qvt_link.dat", true);
  tblSendTasks = MakeTable("tblSendTasks", "qvt_task.dat", true);
  tblHistory = MakeTable("tblHistory", "qvt_hist.dat", true);
  tblStats = MakeTable("tblStats", "qvt_stat.dat", true);
  tblPending = MakeTable("tblPending", "qvt_opts.dat", true);
  tblSendLog = MakeTable("tblSendLog", "qvt_sent.dat", true);
  tblErrors = MakeTable("tblErrors", "qvt_errs.dat", true);
  tblRemoved = MakeTable("tblRemoved", "qvt_rmvd.dat", true);
  tblCustomFieldList = MakeTable("tblCustomFieldList", "qvt_cust.dat", true);
  tblAssignedCustomFields = MakeTable("tblAssignedCustomFields", "qvt_clnk.dat", true);
  tblBlockedAddresses = MakeTable("tblBlockedAddresses", "qvt_blok.dat", true);
  tblSendTasks_Display = MakeTable("tblSendTasks_Display", "qvt_task.dat", false);
  tblGroups_Display = MakeTable("tblGroups_Display", "qvt_grps.dat", false);
  tblMain_LookUp = MakeTable("tblMain_LookUp", "qvt_main.dat", false);
  tblLinks_Display = MakeTable("tblLinks_Display", "qvt_link.dat", false);
  tblDBLog_Legacy = MakeTable("tblDBLog_Legacy", "qvt_log.dat", false);
  tblDBLog_Legacy->OnRepairProgress = [this](TListTable* t, const QString& s, int p) { MLTableRepairProgress(t, s, p); };
  tblDBLog_Legacy->OnOptimizeProgress = [this](TListTable* t, int p) { MLTableOptimizeProgress(t, p); };
}

TdmML::~TdmML() {
  for (TListTable* table : {tblLinks_Display.get(), tblDBLog_Legacy.get()}) table->Close();
  for (TListTable* table : AllTables()) table->Close();
  try {
    DBML->Close();
  } catch (...) {
  }
}

std::unique_ptr<TListTable> TdmML::MakeTable(const char* Name, const char* TableName, bool ProgressEvents) {
  auto table = std::make_unique<TListTable>(DBML.get(), QString::fromLatin1(Name), QString::fromLatin1(TableName));
  if (ProgressEvents) {
    table->OnRepairProgress = [this](TListTable* t, const QString& s, int p) { MLTableRepairProgress(t, s, p); };
    table->OnUpgradeProgress = [this](TListTable* t, const QString& s, int p) { MLTableUpgradeProgress(t, s, p); };
    table->OnOptimizeProgress = [this](TListTable* t, int p) { MLTableOptimizeProgress(t, p); };
    table->OnAlterProgress = [this](TListTable* t, int p) { MLTableRestructureProgress(t, p); };
  }
  return table;
}

QString TdmML::DatabaseFolder() const { return DBML->Directory(); }

void TdmML::SetDatabaseFolder(const QString& Folder) {
  CloseAllTables();
  tblLinks_Display->Close();
  tblDBLog_Legacy->Close();
  DBML->Close();
  DBML->SetDirectory(Folder);
}

std::vector<TListTable*> TdmML::AllTables() const {
  return {tblMain.get(),           tblGroups.get(),           tblLinks.get(),          tblSendTasks.get(),
          tblHistory.get(),        tblStats.get(),            tblPending.get(),        tblSendLog.get(),
          tblErrors.get(),         tblRemoved.get(),          tblCustomFieldList.get(), tblAssignedCustomFields.get(),
          tblBlockedAddresses.get(), tblSendTasks_Display.get(), tblGroups_Display.get(), tblMain_LookUp.get()};
}

void TdmML::ApplyAction(TListTable& Table, int Action, bool Flag) {
  switch (Action) {
    case taOpen: OpenTableRepairing(Table); break;
    case taClose: Table.Close(); break;
    case taSetExclusive: Table.SetExclusive(Flag); break;
    case taRepair:
      if (Table.Exists()) Table.RepairTable();
      break;
    case taOptimize:
      if (Table.Exists()) Table.OptimizeTable(QString(), true);
      break;
    case taFlush: Table.FlushBuffers(); break;
    case taLock: Table.LockTable(); break;
    case taUnlock: Table.UnlockTable(); break;
    case taUpgrade:
      if (Table.Exists()) Table.UpgradeTable();
      break;
    default: break;
  }
}

void TdmML::ForAllTables(int Action, bool Flag) {
  try {
    for (TListTable* table : AllTables()) {
      ApplyAction(*table, Action, Flag);
      if ((Action == taRepair || Action == taOptimize) && MainWindow::OperationCancelled()) break;
    }
  } catch (const std::exception& e) {
    throw EError(QStringLiteral("Error on action (%1): %2").arg(Action).arg(ExceptionMessage(e)));
  }
}

void TdmML::OpenAllTables() {
  MainWindow::SetOperationCancelled(false);
  ForAllTables(taOpen, false);
}

void TdmML::CloseAllTables() {
  MainWindow::SetOperationCancelled(false);
  ForAllTables(taClose, false);
}

void TdmML::SetAllTablesExclusive(bool Exclusive) {
  MainWindow::SetOperationCancelled(false);
  ForAllTables(taSetExclusive, Exclusive);
}

void TdmML::RepairAllTables() {
  MainWindow::SetOperationCancelled(false);
  try {
    ForAllTables(taRepair, false);
  } catch (...) {
    MainWindow::HideProgress(false);
    throw;
  }
  MainWindow::HideProgress(false);
}

void TdmML::OptimizeAllTables() {
  MainWindow::SetOperationCancelled(false);
  try {
    ForAllTables(taOptimize, false);
  } catch (...) {
    MainWindow::HideProgress(false);
    throw;
  }
  MainWindow::HideProgress(false);
}

void TdmML::FlushAllTables() { ForAllTables(taFlush, false); }

void TdmML::LockAllTables() {
  MainWindow::SetOperationCancelled(false);
  ForAllTables(taLock, false);
}

void TdmML::UnlockAllTables() {
  MainWindow::SetOperationCancelled(false);
  ForAllTables(taUnlock, false);
}

void TdmML::UpgradeAllTables() {
  MainWindow::SetOperationCancelled(false);
  try {
    ForAllTables(taUpgrade, false);
  } catch (...) {
    MainWindow::HideProgress(false);
    throw;
  }
  MainWindow::HideProgress(false);
}

bool TdmML::IsDamagedTableError(int ErrorCode) {
  switch (ErrorCode) {
    case 8711: case 8961: case 8962: case 8963: case 8965: case 9217: case 9218: case 9998: case 10023: case 10029:
      return true;
    default:
      return false;
  }
}

void TdmML::OpenTableRepairing(TListTable& Table) {
  try {
    Table.Open();
    return;
  } catch (const ELORNEXEngineError& e) {
    if (!IsDamagedTableError(e.ErrorCode())) throw;
  }
  MainWindow::ShowProgress(QStringLiteral("Repairing Table"), "Repairing " + Table.TableName(), 0, 100, false, true);
  try {
    Table.RepairTable();
    Table.Open();
  } catch (...) {
    MainWindow::HideProgress(false);
    throw;
  }
  MainWindow::HideProgress(false);
}

void TdmML::MLTableOptimizeProgress(TListTable* Sender, int PercentDone) {
  MainWindow::ShowProgress(QStringLiteral("Optimizing Database"),
                           QStringLiteral("Optimizing %1").arg(TableDisplayName(Sender->TableName())),
                           TableProgressPercent(Sender->Name(), PercentDone), 100, false, true);
}

void TdmML::MLTableRepairProgress(TListTable* Sender, const QString& Step, int PercentDone) {
  MainWindow::ShowProgress(QStringLiteral("Repairing Database"),
                           QStringLiteral("Repairing %1: %2").arg(TableDisplayName(Sender->TableName()), Step),
                           TableProgressPercent(Sender->Name(), PercentDone), 100, false, true);
}

void TdmML::MLTableUpgradeProgress(TListTable* Sender, const QString& Step, int PercentDone) {
  QString message = QStringLiteral("Updating %1: %2").arg(TableDisplayName(Sender->TableName()), Step);
  if (Step.contains(QLatin1String("Rebuilding"), Qt::CaseInsensitive))
    message = QStringLiteral("%1 - %2%").arg(message).arg(PercentDone);
  MainWindow::ShowProgress(QStringLiteral("Updating Database"), message, TableProgressPercent(Sender->Name(), 50),
                           100, false, false);
}

void TdmML::MLTableRestructureProgress(TListTable* Sender, int PercentDone) {
  MainWindow::SetMainCaption(QStringLiteral("%1% of %2 Restructured ").arg(PercentDone).arg(Sender->TableName()));
}
