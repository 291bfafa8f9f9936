#include "tasks/BatchRunServices.h"

#include "tasks/SendListResets.h"
#include "tasks/SendingGuards.h"
#include "tasks/TaskServices.h"

TBatchServices TaskBatchServices() {
  TBatchServices s;
  s.SendCancel = [] { return SendCancelFlag(); };
  s.SetSendCancel = [](int Value) { SetSendCancelFlag(Value); };
  s.ActiveTaskID = [] { return TaskServices().ActiveSendingTaskID(); };
  s.RepairSendTable = [](TdmML& DM) { RepairSendTable(DM, 1); };
  return s;
}
