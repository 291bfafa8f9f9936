#include "tasks/TaskInstall.h"

#include "memberdb/SendTaskAddressHook.h"
#include "sending/mailsend/MailSendHooks.h"
#include "tasks/SendProgressWindow.h"
#include "tasks/SendTaskAddress.h"
#include "tasks/dlgSendError.h"
#include "tasks/dlgSendSummary.h"

void InstallTaskServices() {
  SetSendTaskAddressHook([](TdmML& DM, int MemberID, const TSmtpAddress& Address) {
    UpdateMemberAddressInSendTasks(DM, MemberID, Address);
  });
  SetSendErrorWindowHook([](const QString& Text) {
    int choice = 0;
    if (ShowSendErrorDialog(Text, choice) == TdlgSendError::srAbort) return TSendErrorChoice::Abort;
    return choice == 1 ? TSendErrorChoice::DontShowForTask
           : choice == 2 ? TSendErrorChoice::NeverShow
                         : TSendErrorChoice::Continue;
  });
  SetSendErrorWindowAppendHook([](const QString& Text) {
    TdlgSendError* open = TdlgSendError::Open();
    if (open) open->AppendErrorText(Text);
    return open != nullptr;
  });
  SetBatchProgressWindowHook([] { return std::make_unique<TSendProgressWindow>(); });
  SetSendingSummaryWindowHook([](const TSendingSummaryWindow& Summary) { ShowSendingSummaryDialog(Summary); });
}
