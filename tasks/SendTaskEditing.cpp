#include "tasks/SendTaskEditing.h"

#include "foundation/DebugLogHook.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/TaskServices.h"

namespace {

using TEditorHook = TServiceHook<bool(TdmML&)>;
TEditorHook gMessageWindow{"SetTaskMessageWindowHook", "the send-message window in task-editing mode"};
TEditorHook gSmsComposer{"SetSmsTaskComposerHook", "the SMS composer"};
TEditorHook gScheduleDialog{"SetTaskScheduleDialogHook", "the sending schedule dialog"};
TEditorHook gSmsStart{"SetSmsTaskStartHook", "the SMS start editor"};

bool Open(TEditorHook& Hook, TdmML& DM, const QString& Name) {
  if (Hook.Provided()) return Hook(DM);
  ShowUserMessage(TMessageKind::Error, Name + QStringLiteral(" is not available."));
  return false;
}

bool IsActive(TdmML& DM, const QString& Refusal) {
  const int active = TaskServices().ActiveSendingTaskID();
  if (active == 0 || active != DM.tblSendTasks->FieldByName("Index")->AsInteger()) return false;
  ShowUserMessage(TMessageKind::Information, Refusal);
  return true;
}

}  // namespace

void SetTaskMessageWindowHook(std::function<bool(TdmML&)> Hook) { gMessageWindow.Set(std::move(Hook)); }
void SetSmsTaskComposerHook(std::function<bool(TdmML&)> Hook) { gSmsComposer.Set(std::move(Hook)); }
void SetTaskScheduleDialogHook(std::function<bool(TdmML&)> Hook) { gScheduleDialog.Set(std::move(Hook)); }
void SetSmsTaskStartHook(std::function<bool(TdmML&)> Hook) { gSmsStart.Set(std::move(Hook)); }

bool OpenTaskMessageWindow(TdmML& DM) { return Open(gMessageWindow, DM, QStringLiteral("The message window")); }
bool OpenSmsTaskComposer(TdmML& DM) { return Open(gSmsComposer, DM, QStringLiteral("The SMS composer")); }
bool OpenTaskScheduleDialog(TdmML& DM) { return Open(gScheduleDialog, DM, QStringLiteral("The schedule dialog")); }
bool OpenSmsTaskStart(TdmML& DM) { return Open(gSmsStart, DM, QStringLiteral("The SMS start editor")); }

bool PositionTblSendTasksAtDisplay(TdmML& DM, bool CheckActive, const QString& Message) {
  const QString tag = QStringLiteral("PositionTblSendTasksAtDisplay");
  AddToDebugLog(tag, QStringLiteral("Start"));
  TLORNEXTable& display = *DM.tblSendTasks_Display;
  const int index = display.Active() && !display.IsEmpty() ? display.FieldByName("Index")->AsInteger() : -1;
  const int active = TaskServices().ActiveSendingTaskID();
  if (CheckActive && index >= 0 && active != 0 && active == index) {
    AddToDebugLog(tag, QStringLiteral("Sending task active: %1").arg(active));
    if (!Message.isEmpty()) ShowUserMessage(TMessageKind::Information, Message);
    return false;
  }
  if (!LocateSendTask(DM, index)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to locate the selected task"));
    return false;
  }
  return true;
}

bool EditTaskMessage(TdmML& DM) {
  if (IsActive(DM, QStringLiteral("The selected task is currently being delivered. You must pause delivery to edit "
                                  "its message.")))
    return false;
  return IsCurrentTaskSMS(DM) ? OpenSmsTaskComposer(DM) : OpenTaskMessageWindow(DM);
}

bool EditTaskSchedule(TdmML& DM) {
  if (IsActive(DM, QStringLiteral("The selected task is currently being delivered. You must pause delivery to edit "
                                  "its schedule.")))
    return false;
  if (DM.tblSendTasks->FieldByName("MessageType")->AsInteger() != tmtAdminMessage) return false;
  return IsCurrentTaskSMS(DM) ? OpenSmsTaskStart(DM) : OpenTaskScheduleDialog(DM);
}
