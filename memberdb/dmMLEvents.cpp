// The table events of the data module: delete and edit errors with their
// retry questions, the grids' place across deletions, the protection of
// history rows, and closing down.
#include <QStringList>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/DataModuleEvents.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace {

// The member grid's place saved before a member row is deleted.
TGridPlace gMemberGridPlace;
// The log grid's place saved before a log row is deleted.
TGridPlace gLogGridPlace;

bool IsLockError(int Code) { return Code == LORNEX_LOCKED || Code == LORNEX_RECLOCKFAILED; }

// The question about a locked record; Verb is "deleting" or "editing".
TDataAction AskRetryLocked(const char* Verb) {
  const QString Text = QStringLiteral("The record you are trying to edit is currently locked.  Do you want to try "
                                      "%1 this record again?")
                           .arg(QLatin1String(Verb));
  return ShowUserMessage(TMessageKind::Question, Text, TMessageButtons::YesNo) == TMessageAnswer::Yes ? daRetry
                                                                                                     : daAbort;
}

// Reads the table again; true when it still shows the record it showed
// before (another copy only changed it), false when that record is gone.
bool RefreshShowsSameRecord(TDataSet& DataSet) {
  const TBookmark Before = DataSet.GetBookmark();
  try {
    DataSet.Refresh();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("RefreshShowsSameRecord"), "Error: " + ExceptionMessage(e));
    return false;
  }
  return !Before.isEmpty() && DataSet.GetBookmark() == Before;
}

}  // namespace

void TdmML::EnableDataSources(bool Value) {
  for (TDataSource* Source : {dscMain.get(), dscStats.get(), dscLink.get(), dscHistory.get(), dscSendTasks_Display.get(),
                              dscPending.get(), dscErrors.get(), dscRemoved.get(), dscSendLog.get(), dscGroups.get()})
    Source->SetEnabled(Value);
}

bool TdmML::DataSourcesEnabled() const { return dscGroups->Enabled(); }

void TdmML::tblMainDeleteError(TDataSet* DataSet, const std::exception& E, TDataAction& Action) {
  Action = daAbort;
  const QString Message = ExceptionMessage(E);
  AddToDebugLog(QStringLiteral("tblMainDeleteError"), Message);
  const int Code = GetEngineErrorCode(E);
  if (Code == LORNEX_KEYORRECDELETED) {
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("The record you are trying to edit has been modified or deleted by another user."));
    // Only the record the user chose is deleted, and the read-again is
    // tried once: a record that keeps changing is left alone.
    if (RefreshShowsSameRecord(*DataSet) && DataSet->OperationAttempt() == 1) Action = daRetry;
    return;
  }
  if (IsLockError(Code)) {
    Action = AskRetryLocked("deleting");
    return;
  }
  ShowUserMessage(TMessageKind::Error, Message);
}

void TdmML::MLTableEditError(TDataSet* DataSet, const std::exception& E, TDataAction& Action) {
  Action = daAbort;
  const QString Message = ExceptionMessage(E);
  AddToDebugLog(QStringLiteral("MLTableEditError"), Message);
  const int Code = GetEngineErrorCode(E);
  if (IsLockError(Code)) {
    Action = AskRetryLocked("editing");
    return;
  }
  auto* Table = dynamic_cast<TLORNEXTable*>(DataSet);
  if (Code == LORNEX_KEYORRECDELETED && Table && !Table->RecordIsLocked()) {
    if (RefreshShowsSameRecord(*DataSet)) {
      // Changed only: the edit starts again from the record as it is now.
      if (DataSet->OperationAttempt() == 1) {
        Action = daRetry;
        return;
      }
    } else {
      if (Table != tblStats.get() && Table != tblHistory.get() && Table != tblGroups.get())
        ShowUserMessage(TMessageKind::Error,
                        QStringLiteral("The record you are trying to edit has been deleted by another user."));
      return;
    }
  }
  ShowUserMessage(TMessageKind::Error, Message);
}

void TdmML::tblMainBeforeDelete(TDataSet*) {
  gMemberGridPlace = {};
  if (!DBML->InTransaction()) gMemberGridPlace = DataModuleEvents::SaveMemberGridPlace();
}

void TdmML::tblMainAfterDelete(TDataSet*) {
  if (DBML->InTransaction() || SuppressGridRestore) return;
  DataModuleEvents::RestoreMemberGridPlace(gMemberGridPlace);
}

void TdmML::tblMainBeforeScroll(TDataSet*) {
  if (!BulkOperation) DataModuleEvents::ConfirmPendingMemberChanges();
}

void TdmML::LogsTableBeforeDelete(TDataSet* DataSet) {
  auto* Table = dynamic_cast<TLORNEXTable*>(DataSet);
  if (!Table) return;
  if (Table == tblHistory.get() && !DataModuleEvents::HistoryAccess() &&
      Table->FieldByName(QStringLiteral("HistoryCode"))->AsInteger() == 4003)
    throw EAbort();
  gLogGridPlace = DataModuleEvents::SaveLogGridPlace(*Table);
}

void TdmML::LogsTableAfterDelete(TDataSet* DataSet) {
  auto* Table = dynamic_cast<TLORNEXTable*>(DataSet);
  if (!Table || BulkOperation) return;
  DataModuleEvents::RestoreLogGridPlace(*Table, gLogGridPlace);
}

void TdmML::tblSendTasksCalcFields(TDataSet* DataSet) {
  const int Total = DataSet->FieldByName(QStringLiteral("RecipientTotal"))->AsInteger();
  const int Skipped = DataSet->FieldByName(QStringLiteral("SkippedCount"))->AsInteger();
  const int Paused = DataSet->FieldByName(QStringLiteral("PausedCount"))->AsInteger();
  DataSet->FieldByName(QStringLiteral("RecipientTotalExSkipped"))->SetAsInteger(Total == -1 ? -1 : Total - (Skipped + Paused));
}

void TdmML::CheckCloseLookupTable() {
  try {
    if (tblLookup && tblLookup->Active()) tblLookup->Close();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("CheckCloseLookupTable"), "Error: " + ExceptionMessage(e));
  }
}

void TdmML::DataModuleDestroy() { CheckCloseLookupTable(); }
