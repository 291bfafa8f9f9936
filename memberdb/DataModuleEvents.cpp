#include "memberdb/DataModuleEvents.h"

#include <QSet>

#include "foundation/DebugLogHook.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/ReminderCache.h"
#include "memberdb/Reminders.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QSet<QString>& LoggedServices() {
  static QSet<QString> logged;
  return logged;
}

// One debug line per missing service and run, so that a hook asked at every
// scroll does not fill the log.
void LogMissingService(const QString& Service) {
  QSet<QString>& logged = LoggedServices();
  if (logged.contains(Service)) return;
  logged.insert(Service);
  AddToDebugLog(QStringLiteral("DataModuleEvents"), QStringLiteral("Service not installed: ") + Service);
}

}  // namespace

TDataModuleEventHooks& DataModuleEventHooks() {
  static TDataModuleEventHooks hooks;
  return hooks;
}

void ResetDataModuleEventHooks() {
  DataModuleEventHooks() = {};
  LoggedServices().clear();
}

namespace DataModuleEvents {

TGridPlace SaveMemberGridPlace() {
  if (const auto& hook = DataModuleEventHooks().SaveMemberGridPlace) return hook();
  LogMissingService(QStringLiteral("SaveMemberGridPlace (member grid)"));
  return {};
}

void RestoreMemberGridPlace(const TGridPlace& Place) {
  if (const auto& hook = DataModuleEventHooks().RestoreMemberGridPlace) return hook(Place);
  LogMissingService(QStringLiteral("RestoreMemberGridPlace (member grid)"));
}

TGridPlace SaveLogGridPlace(TLORNEXTable& Table) {
  if (const auto& hook = DataModuleEventHooks().SaveLogGridPlace) return hook(Table);
  LogMissingService(QStringLiteral("SaveLogGridPlace (history-view grid)"));
  return {};
}

void RestoreLogGridPlace(TLORNEXTable& Table, const TGridPlace& Place) {
  if (const auto& hook = DataModuleEventHooks().RestoreLogGridPlace) return hook(Table, Place);
  LogMissingService(QStringLiteral("RestoreLogGridPlace (history-view grid)"));
}

void ConfirmPendingMemberChanges() {
  if (const auto& hook = DataModuleEventHooks().ConfirmPendingMemberChanges) return hook();
  LogMissingService(QStringLiteral("ConfirmPendingMemberChanges (main window)"));
}

bool HistoryAccess() {
  if (const auto& hook = DataModuleEventHooks().HistoryAccess) return hook();
  LogMissingService(QStringLiteral("HistoryAccess (settings)"));
  return false;
}

}  // namespace DataModuleEvents

void ConnectDataModuleEvents(TdmML& DM) {
  const TDataSetNotifyEvent Groups = [](TDataSet*) {
    ClearGroupNameCaches();
    ClearReminderCache();
  };
  DM.tblGroups->AfterOpen = DM.tblGroups->AfterPost = DM.tblGroups->AfterDelete = Groups;
  const TDataSetNotifyEvent Links = [](TDataSet*) { GroupSelectionCache().Clear(); };
  DM.tblLinks->AfterOpen = DM.tblLinks->AfterPost = DM.tblLinks->AfterDelete = Links;
  const TDataSetNotifyEvent Fields = [](TDataSet*) { ClearCustomFieldCaches(); };
  DM.tblCustomFieldList->AfterOpen = DM.tblCustomFieldList->AfterPost = DM.tblCustomFieldList->AfterDelete = Fields;

  TdmML* dm = &DM;
  DM.tblMain->BeforeDelete = [dm](TDataSet* D) { dm->tblMainBeforeDelete(D); };
  DM.tblMain->AfterDelete = [dm](TDataSet* D) { dm->tblMainAfterDelete(D); };
  DM.tblMain->BeforeScroll = [dm](TDataSet* D) { dm->tblMainBeforeScroll(D); };
  const TDataSetErrorEvent DeleteError = [dm](TDataSet* D, const std::exception& E, TDataAction& A) {
    dm->tblMainDeleteError(D, E, A);
  };
  for (TLORNEXTable* Table : {DM.tblMain.get(), DM.tblStats.get(), DM.tblHistory.get(), DM.tblSendTasks.get(),
                              DM.tblPending.get(), DM.tblErrors.get(), DM.tblRemoved.get(), DM.tblSendLog.get()})
    Table->OnDeleteError = DeleteError;
  const TDataSetErrorEvent EditError = [dm](TDataSet* D, const std::exception& E, TDataAction& A) {
    dm->MLTableEditError(D, E, A);
  };
  for (TLORNEXTable* Table : DM.AllTables()) Table->OnEditError = EditError;
  for (TLORNEXTable* Table : {DM.tblHistory.get(), DM.tblPending.get(), DM.tblSendLog.get(), DM.tblErrors.get(),
                              DM.tblRemoved.get(), DM.tblDBLog_Legacy.get()}) {
    Table->BeforeDelete = [dm](TDataSet* D) { dm->LogsTableBeforeDelete(D); };
    Table->AfterDelete = [dm](TDataSet* D) { dm->LogsTableAfterDelete(D); };
  }
  for (TLORNEXTable* Table : {DM.tblSendTasks.get(), DM.tblSendTasks_Display.get()}) {
    Table->AddCalculatedField(QStringLiteral("RecipientTotalExSkipped"), ftInteger);
    Table->OnCalcFields = [dm](TDataSet* D) { dm->tblSendTasksCalcFields(D); };
  }
  TLORNEXTable& Display = *DM.tblLinks_Display;
  Display.AddLookupField(QStringLiteral("Email"), ftString, 80, QStringLiteral("UserID"), DM.tblMain_LookUp.get(),
                         QStringLiteral("Index"), QStringLiteral("Email"));
  Display.AddLookupField(QStringLiteral("FullName"), ftString, 50, QStringLiteral("UserID"), DM.tblMain_LookUp.get(),
                         QStringLiteral("Index"), QStringLiteral("FullName"));
  Display.AddLookupField(QStringLiteral("Group"), ftString, 120, QStringLiteral("GroupID"), DM.tblGroups.get(),
                         QStringLiteral("Index"), QStringLiteral("Group"));
  Display.AddCalculatedField(QStringLiteral("LastReminderDisplay"), ftDateTime);
  Display.AddCalculatedField(QStringLiteral("NextReminder"), ftDateTime);
  Display.OnCalcFields = [dm](TDataSet* D) { tblLinks_DisplayCalcFields(*dm, *D); };
}
