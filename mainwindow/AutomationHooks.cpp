#include "mainwindow/AutomationHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<bool(int, bool)> gBatch("SetSendBatchMessageTaskHook", "the batch sending of a task");
TServiceHook<bool(const QString&, const QString&)> gExport("SetExportMembersToFileHook", "the member export");
TServiceHook<bool(const TFileMessage&)> gFileMessage("SetSendMessageFromFileHook", "the file message sender");

}  // namespace

bool SendBatchMessageTask(int TaskIndex, bool UserStarted) { return gBatch.Provided() && gBatch(TaskIndex, UserStarted); }
bool SendBatchMessageTaskInstalled() { return gBatch.Installed(); }
void SetSendBatchMessageTaskHook(std::function<bool(int, bool)> Hook) { gBatch.Set(std::move(Hook)); }

bool ExportMembersToFile(const QString& FileName, const QString& Group) {
  return gExport.Provided() && gExport(FileName, Group);
}
void SetExportMembersToFileHook(std::function<bool(const QString&, const QString&)> Hook) { gExport.Set(std::move(Hook)); }

bool SendMessageFromFile(const TFileMessage& Message) { return gFileMessage.Provided() && gFileMessage(Message); }
void SetSendMessageFromFileHook(std::function<bool(const TFileMessage&)> Hook) { gFileMessage.Set(std::move(Hook)); }
