#include "outlook/processing/FolderProcessingProgram.h"

#include "foundation/DebugLogHook.h"

namespace {

TFolderProcessingProgram gProgram;

void Missing(const char* Service) {
  AddToDebugLog(QStringLiteral("FolderProcessing"),
                QStringLiteral("Service not available: %1").arg(QString::fromLatin1(Service)));
}

}  // namespace

void SetFolderProcessingProgram(TFolderProcessingProgram Program) { gProgram = std::move(Program); }

int RunFolderListAction(const QStringList& Addresses, const TFolderListAction& Action) {
  if (gProgram.ListAction) return gProgram.ListAction(Addresses, Action);
  Missing("ListAction");
  return 0;
}

bool ForwardFolderMessageToGroup(const TFolderForward& Forward) {
  if (gProgram.ForwardToGroup) return gProgram.ForwardToGroup(Forward);
  Missing("ForwardToGroup");
  return false;
}

bool FolderGroupSupported(const QString& Group) {
  if (gProgram.SupportedGroup) return gProgram.SupportedGroup(Group);
  Missing("SupportedGroup");
  return false;
}

void AddFolderMemberHistory(const QString& Email, int Code, const QString& Detail) {
  if (gProgram.AddMemberHistory) gProgram.AddMemberHistory(Email, Code, Detail);
  else Missing("AddMemberHistory");
}

bool FolderForwardingUsesSenderAddress() {
  return gProgram.UseSenderAddressForForwarding && gProgram.UseSenderAddressForForwarding();
}

bool FolderForwardingUsesAdminAddress() {
  return !gProgram.UseAdminAddressForForwarding || gProgram.UseAdminAddressForForwarding();
}

bool FolderProcessOnlyPrimaryAddress() {
  return !gProgram.ProcessOnlyPrimaryAddress || gProgram.ProcessOnlyPrimaryAddress();
}
