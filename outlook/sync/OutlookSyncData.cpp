#include "outlook/sync/OutlookSyncData.h"

#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/ListQuery.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "outlook/ContactCard.h"
#include "outlook/OutlookFolderTables.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/RedemptionObjects.h"
#include "outlook/sync/ContactSyncActions.h"
#include "outlook/sync/OutlookContacts.h"
#include "outlook/sync/SyncActionCodes.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXIndexDefs.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

const QString TdmOutlookSyncData::kContactsTableName = QStringLiteral("OutlookContactsTable.DAT");
const QString TdmOutlookSyncData::kSyncTableName = QStringLiteral("OutlookSyncTable.DAT");

namespace {

// The number of the blocked check in "Sync Error %d: ".
constexpr int kBlockedQueryNumber = 99;
// Contacts read a batch, converting Exchange addresses or not.
constexpr int kExchangeBatchSize = 20;
constexpr int kBatchSize = 100;
constexpr TDateTime kOneMinute = 1.0 / (24 * 60);

const QString kMapiColumns = QStringLiteral("FullName,Email1Address,CompanyName,EntryID,Categories,DAV:getlastmodified");
const QString kTableColumns =
    QStringLiteral("FullName,Email1Address,CompanyName,EntryID,Categories,LastModificationTime");
enum TContactColumn : int { ccFullName, ccEmail, ccCompany, ccEntryID, ccCategories, ccModified };

void DefineContactsTable(TLORNEXFieldDefs& F, TLORNEXIndexDefs& I, TIndexCompression C) {
  F.Add(QStringLiteral("Index"), ftAutoInc);
  F.Add(QStringLiteral("Email1Address"), ftString, 80);
  F.Add(QStringLiteral("FullName"), ftString, 50);
  F.Add(QStringLiteral("CompanyName"), ftString, 60);
  F.Add(QStringLiteral("EntryID"), ftString, 120);
  F.Add(QStringLiteral("Categories"), ftMemo);
  F.Add(QStringLiteral("LastModificationTime"), ftDateTime);
  I.Add(QString(), QStringLiteral("Index"), ixPrimary | ixUnique, QString(), C);
  I.Add(QStringLiteral("ByEmail1Address"), QStringLiteral("Email1Address"), ixUnique | ixCaseInsensitive, QString(), C);
  I.Add(QStringLiteral("ByLastModificationTime"), QStringLiteral("LastModificationTime"), 0, QString(), C);
}

void DefineSyncTable(TLORNEXFieldDefs& F, TLORNEXIndexDefs& I, TIndexCompression C) {
  F.Add(QStringLiteral("Index"), ftAutoInc);
  F.Add(QStringLiteral("Email"), ftString, 80);
  F.Add(QStringLiteral("FullName"), ftString, 50);
  F.Add(QStringLiteral("Company"), ftString, 60);
  F.Add(QStringLiteral("QvtMemberIndex"), ftInteger);
  F.Add(QStringLiteral("OutlookEntryID"), ftString, 120);
  F.Add(QStringLiteral("ModifiedDate"), ftDateTime);
  F.Add(QStringLiteral("Status"), ftInteger);
  F.Add(QStringLiteral("Action"), ftInteger);
  I.Add(QString(), QStringLiteral("Index"), ixPrimary | ixUnique, QString(), C);
  I.Add(QStringLiteral("ByEmail"), QStringLiteral("Email"), ixCaseInsensitive, QString(), C);
  I.Add(QStringLiteral("ByStatus"), QStringLiteral("Status"), 0, QString(), C);
  I.Add(QStringLiteral("ByAction"), QStringLiteral("Action"), 0, QString(), C);
}

}  // namespace

TdmOutlookSyncData::TdmOutlookSyncData(TdmML& DM, TContactSyncActions& Actions, TOutlookSyncEnvironment Environment)
    : fDM(DM),
      fActions(Actions),
      fEnv(std::move(Environment)),
      fFolder(AddTrailingBackslash(DM.DatabaseFolder())),
      fContacts(std::make_unique<TLORNEXTable>()),
      fSync(std::make_unique<TLORNEXTable>()),
      fQuery(std::make_unique<TListQuery>(DM.DBML.get(), QStringLiteral("sqlOutlookSync"))),
      fSyncSource(std::make_unique<TDataSource>()) {
  fNames.Sync = SqlTablePath(fFolder, kSyncTableName);
  fNames.Contacts = SqlTablePath(fFolder, kContactsTableName);
  fNames.Members = DM.SqlTableName(*DM.tblMain);
  fQuery->RequestLive = true;
  fQuery->OnQueryProgress = [this](TListQuery*, int Percent, bool& Abort) {
    if (!ShowStep(fStepMessage, Percent, 100)) Abort = true;
  };
  try {
    CreateSyncTables();
    fSyncSource->SetDataSet(fSync.get());
    fBlocked.Load(fFolder + TSyncBlockedList::kFileName);
    if (ExtendedMAPISwitch()) fMapiUtils = CreateRedemptionMapiUtils();
    fCreated = true;
  } catch (const std::exception& E) {
    fCreationError = ExceptionMessage(E);
  }
}

TdmOutlookSyncData::~TdmOutlookSyncData() {
  try {
    fSyncSource->SetDataSet(nullptr);
    DeleteSyncTables();
    if (fCreated && !fBlocked.SaveIfChanged(fFolder + TSyncBlockedList::kFileName))
      throw EError(QStringLiteral("The list of blocked addresses could not be written to ") + fFolder +
                   TSyncBlockedList::kFileName);
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered clearing your temporary data: ") + ExceptionMessage(E));
  }
}

void TdmOutlookSyncData::CreateSyncTables() {
  const TIndexCompression compression = fDM.CompressIndexes ? icFull : icNone;
  const struct {
    TLORNEXTable& Table;
    const QString& Name;
    void (*Define)(TLORNEXFieldDefs&, TLORNEXIndexDefs&, TIndexCompression);
  } tables[] = {{*fContacts, kContactsTableName, DefineContactsTable}, {*fSync, kSyncTableName, DefineSyncTable}};
  for (const auto& t : tables) {
    t.Table.Close();
    t.Table.SetDatabaseName(fFolder);
    t.Table.SetTableName(t.Name);
    t.Table.FieldDefs().Clear();
    t.Table.IndexDefs().Clear();
    t.Define(t.Table.FieldDefs(), t.Table.IndexDefs(), compression);
    if (t.Table.Exists()) t.Table.DeleteTable();  // left over from a run that ended in a crash
    t.Table.CreateTable();
  }
  fContacts->Open();
  fSync->Open();
}

void TdmOutlookSyncData::DeleteSyncTables() {
  fQuery->Close();
  fQuery->Query().CloseAndUnprepare();
  for (TLORNEXTable* t : {fContacts.get(), fSync.get()}) {
    t->Close();
    if (!t->TableName().isEmpty() && t->Exists()) t->DeleteTable();
  }
}

// ---- reading the contacts ----

bool TdmOutlookSyncData::ReadOutlookContacts(const TOutlookFolder& Folder, bool IncludeSubFolders) {
  const int batch = ContactRetrieveExchangeAddresses() ? kExchangeBatchSize : kBatchSize;
  const THourglass hourglass = ShowHourglass();
  PMailClient app;
  PMailSession ns;
  GetOutlookAppAndNameSpace(app, ns);
  PMailFolder folder;
  // The run reports the failure itself, with a box only when interactive.
  if (!NavigateToOLFolder(*ns, Folder, folder, QString(), false, olFolderContacts))
    throw EError(QStringLiteral("Unable to navigate to Outlook Contacts folder ") + Folder.GetDisplayName());
  fAbort = false;
  AddFolderContacts(folder, batch, IncludeSubFolders);
  fContacts->Refresh();
  return !fAbort;
}

bool TdmOutlookSyncData::AddFolderContacts(const PMailFolder& Folder, int BatchSize, bool IncludeSubFolders) {
  if (!AddAllOutlookContactsToTable(Folder, BatchSize)) {
    if (fAbort) return false;
    // A folder read only in part would make its other contacts look deleted.
    throw EError(QStringLiteral("Unable to read the Outlook Contacts folder ") + Folder->Name());
  }
  if (IncludeSubFolders)
    for (const PMailFolder& sub : Folder->Folders())
      if (!AddFolderContacts(sub, BatchSize, true)) return false;
  return true;
}

bool TdmOutlookSyncData::AddAllOutlookContactsToTable(const PMailFolder& Folder, int BatchSize) {
  AddToDebugLog(QStringLiteral("AddAllOutlookContactsToTable"),
                Folder->Name() + QStringLiteral(": ") + QString::number(Folder->ItemCount()));
  const TFolderTableRowCallback row = [this](const QStringList& Row, const QString&, bool& Abort, int TotalRows,
                                             int RowNumber, bool FromMAPITable) {
    OnMapiTableRow(Row, FromMAPITable, RowNumber, TotalRows, Abort);
  };
  if (ExtendedMAPISwitch()) return RetrieveOutlookMapiTable_Redemption(Folder, kMapiColumns, BatchSize, row);
  return RetrieveOutlookFolderTable_Automation(Folder, kTableColumns, row);
}

QString TdmOutlookSyncData::GetMapiRowValue(const QStringList& Row, int Column) {
  if (Column >= 0 && Column < Row.size()) return Row[Column];
  AddToDebugLog(QStringLiteral("OnMapiTableRow"), QStringLiteral("The row has no such column (%1)").arg(Column));
  return QString();
}

void TdmOutlookSyncData::OnMapiTableRow(const QStringList& Row, bool FromMAPITable, int RowNumber, int TotalRows,
                                        bool& Abort) {
  const QString fullName = GetMapiRowValue(Row, ccFullName);
  QString email = GetMapiRowValue(Row, ccEmail).trimmed();
  const QString company = GetMapiRowValue(Row, ccCompany);
  const QString entryID = GetMapiRowValue(Row, ccEntryID);
  const QString categories = GetMapiRowValue(Row, ccCategories);
  const QString modifiedText = GetMapiRowValue(Row, ccModified);
  const TDateTime modified =
      FromMAPITable && fMapiUtils ? fMapiUtils->HrGMTToLocal(modifiedText) : ContactTimeToLocal(modifiedText);
  if (ContactRetrieveExchangeAddresses() && email.contains(QStringLiteral("/CN="), Qt::CaseInsensitive))
    email = ConvertExchangeAddress(email);
  AddToDebugLog(QStringLiteral("OnMapiTableRow"),
                QStringLiteral("%1: %2 (%3)%4")
                    .arg(email, categories, DateToShortText(modified),
                         modified > fEnv.LastSyncDate ? QStringLiteral(" - CHANGED") : QString()));
  if (!ShowStep(QStringLiteral("Reading Outlook Contact: ") + email + QStringLiteral("..."), RowNumber, TotalRows))
    Abort = true;
  if (fAbort || email.isEmpty()) return;
  try {
    AppendAndPost(*fContacts, [&] {
      SetTextField(*fContacts, "Email1Address", email);
      SetTextField(*fContacts, "FullName", fullName);
      SetTextField(*fContacts, "CompanyName", company);
      SetTextField(*fContacts, "EntryID", entryID);
      SetTextField(*fContacts, "Categories", categories);
      SetDateTimeField(*fContacts, "LastModificationTime", modified);
    });
  } catch (const std::exception& E) {
    // The unique address index keeps the first contact of an address.
    AddToDebugLog(QStringLiteral("OnMapiTableRow"), email + QStringLiteral(" not added: ") + ExceptionMessage(E));
  }
}

// ---- classification ----

bool TdmOutlookSyncData::BuildSyncTable(const TSyncActionPlan& Plan) {
  const struct {
    int Kind;
    const char* Message;
    int Action;
  } steps[] = {
      {sqQvtOnly, "Checking for new contacts in Quorvant...", Plan.QvtOnlyAction},
      {sqOutlookOnly, "Checking for new contacts in Outlook...", Plan.OutlookOnlyAction},
      {sqChangedInBoth, "Checking for changed contacts...", Plan.ChangedInBothAction},
      {sqChangedInQvt, "Checking for changed contacts in Quorvant...", Plan.ChangedInQvtAction},
      {sqChangedInOutlook, "Checking for changed contacts in Outlook...", Plan.ChangedInOutlookAction},
  };
  for (const auto& s : steps) {
    if (!PerformSQLQuery(s.Kind, s.Kind, s.Action, QString::fromLatin1(s.Message))) return false;
    NextStage();
  }
  if (Plan.RetrieveUnchanged &&
      !PerformSQLQuery(sqUnchanged, ssUnchanged, saSkip, QStringLiteral("Retrieving unchanged contacts...")))
    return false;
  NextStage();
  if (Plan.CheckBlocked && !MarkBlockedContacts()) return false;
  NextStage();
  fSync->Refresh();
  return true;
}

void TdmOutlookSyncData::ExecuteSyncStatement(const QString& SQL) {
  if (!ShowStep(fStepMessage, 0, 100)) return;
  fQuery->SetSQL(SQL);
  fQuery->ExecSQL();
}

bool TdmOutlookSyncData::PerformSQLQuery(int Kind, int Status, int Action, const QString& Message) {
  fAbort = false;
  const QString sql = ClassificationStatement(Kind, Status, Action, fNames);
  fStepMessage = Message;
  try {
    AddToDebugLog(QStringLiteral("PerformSQLQuery"), sql);
    ExecuteSyncStatement(sql);
    if (fAbort) return false;
    const int rows = fQuery->RowsAffected();
    fSyncLog.Log(Message + QStringLiteral(": ") + QString::number(rows));
    AddToDebugLog(QStringLiteral("PerformSQLQuery"),
                  QStringLiteral("Added %1 rows (%2)").arg(rows).arg(fSync->GetPhysicalRecordCount()));
  } catch (const std::exception& E) {
    if (fAbort) return false;
    throw EError(QStringLiteral("Sync Error %1: ").arg(Kind) + ExceptionMessage(E));
  }
  return !fAbort;
}

bool TdmOutlookSyncData::MarkBlockedContacts() {
  fAbort = false;
  try {
    for (const QString& sql : BlockedContactStatements(fBlocked.Addresses(), fNames.Sync)) {
      fStepMessage = QStringLiteral("Checking for Contacts blocked by Rules");
      fSyncLog.Log(QStringLiteral("Checking for blocked contacts: ") + sql);
      ExecuteSyncStatement(sql);
      if (fAbort) return false;
    }
  } catch (const std::exception& E) {
    if (fAbort) return false;
    throw EError(QStringLiteral("Sync Error %1: ").arg(kBlockedQueryNumber) + ExceptionMessage(E));
  }
  return true;
}

void TdmOutlookSyncData::UpdateActionForContactsOfStatus(int Status, int Action) {
  fQuery->SetSQL(QStringLiteral("UPDATE %1 SET Action = %2 WHERE Status = %3").arg(fNames.Sync).arg(Action).arg(Status));
  fQuery->ExecSQL();
  fSync->Refresh();
}

// ---- carrying out ----

bool TdmOutlookSyncData::SynchronizeContacts(const TOutlookFolder& Folder, const TSyncRunOptions& Options) {
  fSync->SetFiltered(false);
  const int rows = fSync->GetPhysicalRecordCount();
  AddToDebugLog(QStringLiteral("SynchronizeContacts"), QStringLiteral("tblOutlookSync RecordCount: %1").arg(rows));
  THistoryDataTable history(*fDM.tblHistory);
  fCounters = {};
  if (rows == 0) {
    AddToGeneralHistory(history, shSyncWithoutAction, QString(), 0, 0, 0);
    return true;
  }
  const THourglass hourglass = ShowHourglass();
  fAbort = false;
  fFailures.clear();
  fAsk = Options.Interactive;
  bool success = false;
  try {
    PMailClient app;
    GetOutlookAppAndNameSpace(app, fNameSpace);
    success = RunSyncSteps(Folder, Options);
    if (success && Options.Interactive && fEnv.AlwaysShowProcessingFailures && !fFailures.isEmpty()) {
      const QString heading = QStringLiteral(
          "Quorvant was unable to add all specified Outlook Contacts to your mailing list due to errors or blocking "
          "rules");
      if (fEnv.ShowProcessingSummary)
        fEnv.ShowProcessingSummary(heading, fFailures);
      else
        AddToDebugLog(QStringLiteral("SynchronizeContacts"),
                      QStringLiteral("No processing summary service: ") + heading);
    }
  } catch (...) {
    fNameSpace.reset();
    LogSyncResult(false);
    throw;
  }
  fNameSpace.reset();
  LogSyncResult(success);
  return success;
}

bool TdmOutlookSyncData::RunSyncSteps(const TOutlookFolder& Folder, const TSyncRunOptions& Options) {
  TSyncCounters& c = fCounters;
  if (!PerformSyncAction(saAddContact, QStringLiteral("Adding contact to Outlook"), c.AddedInOutlook, Folder, Options) ||
      !PerformSyncAction(saUpdateContact, QStringLiteral("Updating contact in Outlook"), c.UpdatedInOutlook, Folder,
                         Options))
    return false;
  if (!Options.AllowDeletion)
    fSyncLog.Log(QStringLiteral("SKIPPING Deletion of contacts from Outlook"));
  else if (!PerformSyncAction(saDeleteContact, QStringLiteral("Deleting contact from Outlook"), c.DeletedInOutlook,
                              Folder, Options))
    return false;
  if (!PerformSyncAction(saAddMember, QStringLiteral("Adding contact to Quorvant"), c.AddedInQvt, Folder, Options) ||
      !PerformSyncAction(saUpdateMember, QStringLiteral("Updating contact in Quorvant"), c.UpdatedInQvt, Folder,
                         Options))
    return false;
  if (!Options.AllowDeletion)
    fSyncLog.Log(QStringLiteral("SKIPPING Deletion of contacts from Quorvant"));
  else if (!PerformSyncAction(saDeleteMember, QStringLiteral("Deleting contact from Quorvant"), c.DeletedInQvt, Folder,
                              Options))
    return false;
  return true;
}

bool TdmOutlookSyncData::PerformSyncAction(int Action, const QString& Message, int& Counter,
                                           const TOutlookFolder& Folder, const TSyncRunOptions& Options) {
  Counter = 0;
  fSyncLog.LogEmptyLine();
  TLORNEXTable& t = *fSync;
  t.SetFilter(QStringLiteral("Action = %1").arg(Action));
  t.SetFiltered(true);
  struct TUnfilter {
    TLORNEXTable& Table;
    ~TUnfilter() { Table.SetFiltered(false); }
  } unfilter{t};
  t.First();
  const int count = t.RecordCount();
  fSyncLog.Log(QStringLiteral("Performing Action on %1: %2").arg(count).arg(Message));
  PMailFolder contacts;
  if (Action == saAddContact && count > 0 &&
      !NavigateToOLFolder(*fNameSpace, Folder, contacts, QString(), false, olFolderContacts))
    throw EError(QStringLiteral("Unable to access Outlook Contacts folder ") + Folder.GetDisplayName());
  const bool useCategories = Options.Group.isEmpty();
  TXLogFile& log = fSyncLog.File();
  int position = 0;
  for (t.First(); !t.Eof() && !fAbort; t.Next()) {
    const TSmtpAddress address = MakeSmtpAddress(t.FieldByName(QStringLiteral("Email"))->AsString(),
                                                 t.FieldByName(QStringLiteral("FullName"))->AsString(),
                                                 ContactFixNameCasing());
    const QString entryID = t.FieldByName(QStringLiteral("OutlookEntryID"))->AsString();
    const int memberID = t.FieldByName(QStringLiteral("QvtMemberIndex"))->AsInteger();
    if (!ShowStep(Message + QStringLiteral(": ") + GetSmtpAddressEmail(address), ++position, count)) break;
    bool goOn = true;
    switch (Action) {
      case saAddContact:
        goOn = fActions.SyncAddOutlookContact(memberID, contacts, log, fAsk, useCategories, address);
        break;
      case saUpdateContact:
        goOn = fActions.SyncUpdateOutlookContact(*fNameSpace, entryID, memberID, log, fAsk, useCategories, address);
        break;
      case saDeleteContact: goOn = fActions.SyncDeleteOutlookContact(*fNameSpace, entryID, address, log, fAsk); break;
      case saAddMember:
        goOn = fActions.SyncAddMember(*fNameSpace, entryID, address, log, fFailures, fBlocked.Lines(), fAsk,
                                      Options.SendAcknowledgements, Options.Group, useCategories);
        break;
      case saUpdateMember:
        goOn = fActions.SyncUpdateMember(memberID, *fNameSpace, entryID, log, fAsk, Options.SendAcknowledgements,
                                         Options.Group, useCategories, address);
        break;
      case saDeleteMember: goOn = fActions.SyncDeleteMember(memberID, address, log, fAsk); break;
      default: break;
    }
    if (!goOn) fAbort = true;
    if (!fAbort) ++Counter;
  }
  NextStage();
  return !fAbort;
}

void TdmOutlookSyncData::LogSyncResult(bool Success) {
  const TSyncCounters& c = fCounters;
  const int total = c.Total();
  THistoryDataTable history(*fDM.tblHistory);
  AddToGeneralHistory(history, shSyncCompleted,
                      total == 0 ? QString()
                                 : QStringLiteral("OL: %1/%2/%3, QVT: %4/%5/%6")
                                       .arg(c.AddedInOutlook)
                                       .arg(c.UpdatedInOutlook)
                                       .arg(c.DeletedInOutlook)
                                       .arg(c.AddedInQvt)
                                       .arg(c.UpdatedInQvt)
                                       .arg(c.DeletedInQvt),
                      total, 0, 0);
  fSyncLog.LogEmptyLine();
  fSyncLog.Log(Success ? QStringLiteral("Sync SUCCESS:") : QStringLiteral("Sync FAILURE:"));
  const struct {
    const char* Label;
    int Count;
  } lines[] = {{"Added to Outlook: ", c.AddedInOutlook}, {"Updated Outlook Contact: ", c.UpdatedInOutlook},
               {"Deleted from Outlook: ", c.DeletedInOutlook}, {"Added to QVT: ", c.AddedInQvt},
               {"Updated QVT Contact: ", c.UpdatedInQvt},      {"Deleted from QVT: ", c.DeletedInQvt}};
  for (const auto& l : lines) fSyncLog.Log(QString::fromLatin1(l.Label) + QString::number(l.Count));
}

void TdmOutlookSyncData::UpdateLastSyncDateForQVTContacts() {
  fStepMessage = QStringLiteral("Updating Synchronization Status for Members...");
  const QString sql = LastSyncDateStatement(fNames, CurrentDateTime() + kOneMinute);
  AddToDebugLog(QStringLiteral("UpdateLastSyncDateForQVTContacts"), sql);
  fQuery->SetSQL(sql);
  fQuery->ExecSQL();
  if (fDM.tblMain->Active()) fDM.tblMain->Refresh();
}

// ---- progress ----

QString TdmOutlookSyncData::StageCaption() const {
  return fTaskCaption + QStringLiteral(" (Stage %1 of %2)").arg(fStage).arg(fStageCount);
}

bool TdmOutlookSyncData::ShowStep(const QString& Text, int Position, int Count) {
  const int percent = Count > 0 ? std::clamp(int(qint64(Position) * 100 / Count), 0, 100) : 0;
  if (!MainWindow::ShowProgress(StageCaption(), Text, (fStage - 1) * 100 + percent, fStageCount * 100, false, true))
    fAbort = true;
  return !fAbort;
}

void TdmOutlookSyncData::HideSyncProgress() { MainWindow::HideProgress(false); }
