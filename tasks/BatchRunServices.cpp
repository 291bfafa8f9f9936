/*
 * Builds the table of callbacks a sending batch runs on, forwarding to the cancel flag, the active
 * task and the send-list repair; the stagger delay's go-on answer becomes 0 and other answers pass
 * through unchanged.
 */
#include "tasks/BatchRunServices.h"

#include "tasks/SendListResets.h"
#include "tasks/SendRunWindowServices.h"
#include "tasks/StaggerWait.h"
#include "sending/SendingGuards.h"
#include "tasks/TaskServices.h"

TBatchServices TaskBatchServices() {
  TBatchServices s;
  s.SendCancel = [] { return SendCancelFlag(); };
  s.SetSendCancel = [](int Value) { SetSendCancelFlag(Value); };
  s.ActiveTaskID = [] { return TaskServices().ActiveSendingTaskID(); };
  s.RepairSendTable = [](TdmML& DM) { RepairSendTable(DM, 1); };
  s.DelaySendingOfNextMessage = [](int Seconds) {
    const int answer = StaggerDelaySendingOfNextMessage(SendRunWindow::MainForm(), Seconds, true);
    return answer == kStaggerGoOn ? 0 : answer;
  };
  return s;
}
