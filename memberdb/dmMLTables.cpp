#include "memberdb/dmML.h"

#include <exception>

#include "foundation/Exceptions.h"
#include "memberdb/DataModuleEvents.h"
#include "memberdb/ListQuery.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/TableMaintenance.h"
#include "memberdb/TableProgress.h"
#include "platform/SpecialFolders.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/LORNEXEngineError.h"

TdmML::TdmML() : DBML(std::make_unique<TLORNEXDatabase>()) {
  // Private temporary tables (canned results, sorts) go to the user's own
  // temporary folder, not the working folder.
  if (GetDefaultSession()->PrivateDir().isEmpty()) GetDefaultSession()->SetPrivateDir(GetUserTempFolder());
  DBML->SetDatabaseName(QStringLiteral("MLDB"));
  DBML->SetSessionName(QStringLiteral("Default"));
  DBML->SetKeepTablesOpen(false);
  tblMain = MakeTable("tblMain", "qvt_main.dat");
  tblGroups = MakeTable("tblGroups", "qvt_grps.dat");
  tblLinks = MakeTable("tblLinks", "qvt_link.dat");
  tblSendTasks = MakeTable("tblSendTasks", "qvt_task.dat");
  tblHistory = MakeTable("tblHistory", "qvt_hist.dat");
  tblHistory->SetIndexName(QStringLiteral("ByDate"));
  tblStats = MakeTable("tblStats", "qvt_stat.dat");
  tblPending = MakeTable("tblPending", "qvt_opts.dat");
  tblSendLog = MakeTable("tblSendLog", "qvt_sent.dat");
  tblErrors = MakeTable("tblErrors", "qvt_errs.dat");
  tblRemoved = MakeTable("tblRemoved", "qvt_rmvd.dat");
  tblCustomFieldList = MakeTable("tblCustomFieldList", "qvt_cust.dat");
  tblAssignedCustomFields = MakeTable("tblAssignedCustomFields", "qvt_clnk.dat");
  tblBlockedAddresses = MakeTable("tblBlockedAddresses", "qvt_blok.dat");
  tblSendTasks_Display = MakeTable("tblSendTasks_Display", "qvt_task.dat");
  tblGroups_Display = MakeTable("tblGroups_Display", "qvt_grps.dat");
  tblMain_LookUp = MakeTable("tblMain_LookUp", "qvt_main.dat");
  tblLinks_Display = MakeTable("tblLinks_Display", "qvt_link.dat");
  tblDBLog_Legacy = MakeTable("tblDBLog_Legacy", "qvt_log.dat");
  tblLookup = MakeTable("tblLookup", "Lookup");
  tblLookup->SetExclusive(true);
  tblSendList_Send = MakeTable("tblSendList_Send", "TempTable");
  tblSendList_Edit = MakeTable("tblSendList_Edit", "TempTable");
  const auto Source = [](const char* Name, TDataSet* DataSet, bool Enabled) {
    auto source = std::make_unique<TDataSource>();
    source->SetName(QString::fromLatin1(Name));
    source->SetDataSet(DataSet);
    source->SetEnabled(Enabled);
    return source;
  };
  dscMain = Source("dscMain", tblMain.get(), true);
  dscStats = Source("dscStats", tblStats.get(), true);
  dscLink = Source("dscLink", tblLinks.get(), true);
  dscHistory = Source("dscHistory", tblHistory.get(), true);
  dscPending = Source("dscPending", tblPending.get(), true);
  dscErrors = Source("dscErrors", tblErrors.get(), true);
  dscRemoved = Source("dscRemoved", tblRemoved.get(), true);
  dscSendLog = Source("dscSendLog", tblSendLog.get(), true);
  dscBlockedAddresses = Source("dscBlockedAddresses", tblBlockedAddresses.get(), true);
  dscLinks_Display = Source("dscLinks_Display", tblLinks_Display.get(), true);
  dscSendTasks_Display = Source("dscSendTasks_Display", tblSendTasks_Display.get(), true);
  dscGroups = Source("dscGroups", tblGroups_Display.get(), true);
  dscGroupActivity = Source("dscGroupActivity", nullptr, false);
  dscSendList_Send = Source("dscSendList_Send", tblSendList_Send.get(), false);
  dscSendList_Edit = Source("dscSendList_Edit", tblSendList_Edit.get(), false);
  qryOtherExec = std::make_unique<TListQuery>(DBML.get(), QStringLiteral("qryOtherExec"));
  qryOtherExec->OnQueryProgress = [this](TListQuery*, int percent, bool& abort) {
    qryOtherExecQueryProgress(percent, abort);
  };
  qryOtherOpen = std::make_unique<TListQuery>(DBML.get(), QStringLiteral("qryOtherOpen"));
  ConnectDataModuleEvents(*this);
}

TdmML::~TdmML() {
  UninstallMemberAddressLookup(*this);
  DataModuleDestroy();
  if (GetDefaultSession()->OnPassword) GetDefaultSession()->OnPassword = nullptr;  // it calls this module
  qryOtherExec->Close();
  qryOtherOpen->Close();
  for (TLORNEXTable* table :
       {tblLinks_Display.get(), tblDBLog_Legacy.get(), tblSendList_Send.get(), tblSendList_Edit.get()})
    table->Close();
  for (TLORNEXTable* table : AllTables()) table->Close();
  try {
    DBML->Close();
  } catch (...) {
  }
}

void TdmML::SetUpEngine() {
  TLORNEXEngine* engine = GetEngine();
  engine->SetLockFileName(QStringLiteral("qvt_lock.lck"));
  engine->SetLargeFileSupport(true);
  engine->SetTableDataTempExtension(QStringLiteral(".dtm"));
  engine->SetTableIndexTempExtension(QStringLiteral(".itm"));
  engine->SetTableBlobTempExtension(QStringLiteral(".btm"));
  // The engine's default data cache holds a few dozen members: a walk of
  // the members then reads them record by record, and a long UPDATE commits
  // (and syncs) every 81 rows, as its commit interval is twice the data
  // cache in records. Each table's data cache gets the memory of SQLite's
  // default page cache instead (the index caches stay: a larger one
  // costs memory and gains nothing measurable).
  engine->SetMaxTableDataBufferSize(kTableCacheBytes);
}

std::unique_ptr<TLORNEXTable> TdmML::MakeTable(const char* Name, const char* TableName) {
  auto table = std::make_unique<TLORNEXTable>();
  table->SetName(QString::fromLatin1(Name));
  table->SetDatabaseName(QStringLiteral("MLDB"));
  table->SetSessionName(QStringLiteral("Default"));
  table->SetTableName(QString::fromLatin1(TableName));
  return table;
}

QString TdmML::DatabaseFolder() const { return DBML->Directory(); }

void TdmML::SetDatabaseFolder(const QString& Folder) {
  CloseAllTables();
  tblLinks_Display->Close();
  tblDBLog_Legacy->Close();
  tblSendList_Send->Close();
  tblSendList_Edit->Close();
  CheckCloseLookupTable();
  DBML->Close();
  DBML->SetDirectory(Folder);
}

std::vector<TLORNEXTable*> TdmML::AllTables() const {
  return {tblMain.get(),           tblGroups.get(),           tblLinks.get(),          tblSendTasks.get(),
          tblHistory.get(),        tblStats.get(),            tblPending.get(),        tblSendLog.get(),
          tblErrors.get(),         tblRemoved.get(),          tblCustomFieldList.get(), tblAssignedCustomFields.get(),
          tblBlockedAddresses.get(), tblSendTasks_Display.get(), tblGroups_Display.get(), tblMain_LookUp.get()};
}

void TdmML::ApplyAction(TLORNEXTable& Table, int Action, bool Flag) {
  switch (Action) {
    case taOpen: OpenTableRepairing(Table); break;
    case taClose: Table.Close(); break;
    case taSetExclusive: Table.SetExclusive(Flag); break;
    case taRepair:
      if (Table.Exists()) RepairTable(Table);
      break;
    case taOptimize:
      if (Table.Exists()) OptimizeTable(Table);
      break;
    case taFlush: Table.FlushBuffers(); break;
    case taLock: Table.LockTable(); break;
    case taUnlock: Table.UnlockTable(); break;
    case taUpgrade:
      if (Table.Exists()) UpgradeTable(Table);
      break;
    default: break;
  }
}

void TdmML::ForAllTables(int Action, bool Flag) {
  try {
    for (TLORNEXTable* table : AllTables()) {
      ApplyAction(*table, Action, Flag);
      if ((Action == taRepair || Action == taOptimize) && MainWindow::OperationCancelled()) break;
    }
  } catch (const std::exception& e) {
    // The failure stays reachable (std::rethrow_if_nested) for callers that
    // tell engine codes apart.
    std::throw_with_nested(EError(QStringLiteral("Error on action (%1): %2").arg(Action).arg(ExceptionMessage(e))));
  }
}

void TdmML::OpenAllTables() {
  MainWindow::SetOperationCancelled(false);
  ForAllTables(taOpen, false);
}

void TdmML::CloseAllTables() {
  MainWindow::SetOperationCancelled(false);
  ForAllTables(taClose, false);
  qryOtherOpen->Close();
  qryOtherExec->Close();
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

void TdmML::OpenTableRepairing(TLORNEXTable& Table) {
  try {
    Table.Open();
    return;
  } catch (const ELORNEXEngineError& e) {
    if (!IsDamagedTableError(e.ErrorCode())) throw;
  }
  MainWindow::ShowProgress(QStringLiteral("Repairing Table"), "Repairing " + Table.TableName(), 0, 100, false, true);
  try {
    RepairTable(Table);
    Table.Open();
  } catch (...) {
    MainWindow::HideProgress(false);
    throw;
  }
  MainWindow::HideProgress(false);
}

void TdmML::RepairTable(TLORNEXTable& Table) {
  ::RepairTable(Table, [this, &Table](const QString& step, int percent) { MLTableRepairProgress(&Table, step, percent); });
}

void TdmML::OptimizeTable(TLORNEXTable& Table) {
  ::OptimizeTable(Table, QString(), true, [this, &Table](int percent) { MLTableOptimizeProgress(&Table, percent); });
}

void TdmML::UpgradeTable(TLORNEXTable& Table) {
  ::UpgradeTable(Table, [this, &Table](const QString& step, int percent) { MLTableUpgradeProgress(&Table, step, percent); });
}

void TdmML::MLTableOptimizeProgress(TLORNEXTable* Sender, int PercentDone) {
  MainWindow::ShowProgress(QStringLiteral("Optimizing Database"),
                           QStringLiteral("Optimizing %1").arg(TableDisplayName(Sender->TableName())),
                           TableProgressPercent(Sender->Name(), PercentDone), 100, false, true);
}

void TdmML::MLTableRepairProgress(TLORNEXTable* Sender, const QString& Step, int PercentDone) {
  MainWindow::ShowProgress(QStringLiteral("Repairing Database"),
                           QStringLiteral("Repairing %1: %2").arg(TableDisplayName(Sender->TableName()), Step),
                           TableProgressPercent(Sender->Name(), PercentDone), 100, false, true);
}

void TdmML::MLTableUpgradeProgress(TLORNEXTable* Sender, const QString& Step, int PercentDone) {
  QString message = QStringLiteral("Updating %1: %2").arg(TableDisplayName(Sender->TableName()), Step);
  if (Step.contains(QLatin1String("Rebuilding"), Qt::CaseInsensitive))
    message = QStringLiteral("%1 - %2%").arg(message).arg(PercentDone);
  MainWindow::ShowProgress(QStringLiteral("Updating Database"), message, TableProgressPercent(Sender->Name(), 50),
                           100, false, false);
}

void TdmML::MLTableRestructureProgress(TLORNEXTable* Sender, int PercentDone) {
  MainWindow::SetMainCaption(QStringLiteral("%1% of %2 Restructured ").arg(PercentDone).arg(Sender->TableName()));
}
