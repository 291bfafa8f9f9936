#include "tasks/SendTaskStart.h"

#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListResets.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskStates.h"
#include "tasks/TaskServices.h"

namespace {

// The task table's filter, put back at the end.
class TFilterKeeper {
public:
  explicit TFilterKeeper(TLORNEXTable& Table) : fTable(Table), fFiltered(Table.Filtered()) {}
  ~TFilterKeeper() {
    try {
      if (fTable.Filtered() != fFiltered) fTable.SetFiltered(fFiltered);
    } catch (const std::exception& E) {
      AddToDebugLog(QStringLiteral("StartSendingTask"), QStringLiteral("Error: ") + ExceptionMessage(E));
    }
  }
  TFilterKeeper(const TFilterKeeper&) = delete;
  TFilterKeeper& operator=(const TFilterKeeper&) = delete;

private:
  TLORNEXTable& fTable;
  bool fFiltered;
};

bool Refuse(const QString& Text) {
  ShowUserMessage(TMessageKind::Error, Text);
  return false;
}

}  // namespace

bool StartSendingTask(TdmML& DM, int TaskIndex, bool ClearBatchSize, bool AllowResend, bool CheckActive) {
  TLORNEXTable& t = *DM.tblSendTasks;
  TFilterKeeper keep(t);
  try {
    if (TaskIndex >= 0 && !LocateSendTask(DM, TaskIndex))
      return Refuse(QStringLiteral("The sending task (%1) could not be found").arg(TaskIndex));
    if (t.IsEmpty()) return Refuse(QStringLiteral("The sending task (%1) could not be found").arg(TaskIndex));
    const int index = t.FieldByName("Index")->AsInteger();
    if (CheckActive && index == TaskServices().ActiveSendingTaskID())
      return Refuse(QStringLiteral("The selected task is already sending"));
    const QString table = t.FieldByName("SendTableFile")->AsString().trimmed();
    if (t.FieldByName("MessageType")->AsInteger() == tmtAdminMessage) {
      if (table.isEmpty())
        return Refuse(
            QStringLiteral("Unexpected Error: The selected task (%1) does not have a recipient list table").arg(index));
      if (!IsCreateFromRecipients(table)) {
        const QString path = QFileInfo(table).isRelative() ? AddTrailingBackslash(DM.DatabaseFolder()) + table : table;
        if (!QFileInfo::exists(path))
          return Refuse(
              QStringLiteral("The recipient list table, %1, for the selected task could not be found.").arg(table));
      }
    }
    const int total = t.FieldByName("RecipientTotal")->AsInteger();
    if (total == 0) return Refuse(QStringLiteral("The selected task does not have any recipients."));
    if (total != -1 &&
        t.FieldByName("RecipientSentSuccess")->AsInteger() >= t.FieldByName("RecipientTotalExSkipped")->AsInteger()) {
      if (!AllowResend) return Refuse(QStringLiteral("The selected task has already been sent to all recipients."));
      if (ShowUserMessage(TMessageKind::Question,
                          QStringLiteral("The selected task has already completed. Are you sure you want to resend it "
                                         "to all recipients?"),
                          TMessageButtons::YesNo) != TMessageAnswer::Yes)
        return false;
      ResetAllRecipientsOfCurrentSendingTask(DM, 0);
    }
    const int status = t.FieldByName("Status")->AsInteger();
    const bool restart = AllowResend || status == tsCompleted || status == tsCancelled || status == tsError ||
                         status == tsArchived;
    EditRecord(t, [&](TLORNEXTable& Row) {
      Row.FieldByName("UpdateRecips")->SetAsBoolean(restart);
      if (restart) Row.FieldByName("SendAttempts")->SetAsInteger(Row.FieldByName("SendAttempts")->AsInteger() + 1);
      Row.FieldByName("RemainingInBatch")->SetAsInteger(0);
      Row.FieldByName("Status")->SetAsInteger(tsActive);
      SetDateTimeField(Row, "NextSend", kNextSendDueNow);
      if (ClearBatchSize) Row.FieldByName("SendCountPerBatch")->SetAsInteger(0);
    });
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("StartSendingTask"), QStringLiteral("Error: ") + ExceptionMessage(E));
    return Refuse(QStringLiteral("Error encountered starting your task: ") + ExceptionMessage(E));
  }
}

bool StartCurrentSendingTask(TdmML& DM, bool ClearBatchSize, bool AllowResend, bool CheckActive) {
  return StartSendingTask(DM, -1, ClearBatchSize, AllowResend, CheckActive);
}
