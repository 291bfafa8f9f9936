/*
 * Gives the sending layers a callback for each window they may need, so that they can open it
 * through a hook without including the dialogs.
 */
#include "gui/tasks/TaskWindowInstall.h"

#include <QWidget>

#include "gui/tasks/SendProgressWindow.h"
#include "gui/tasks/dlgSendError.h"
#include "gui/tasks/dlgSendSummary.h"
#include "gui/tasks/dlgStagger.h"
#include "sending/mailsend/MailSendHooks.h"
#include "tasks/StaggerWait.h"

void InstallTaskWindowServices() {
  SetSendErrorWindowHook([](const QString& Text) {
    int choice = 0;
    // Abort is tested first and outranks whatever choice the dialog filled in.
    if (ShowSendErrorDialog(Text, choice) == TdlgSendError::srAbort) return TSendErrorChoice::Abort;
    return choice == 1 ? TSendErrorChoice::DontShowForTask
           : choice == 2 ? TSendErrorChoice::NeverShow
                         : TSendErrorChoice::Continue;
  });
  SetSendErrorWindowAppendHook([](const QString& Text) {
    TdlgSendError* open = TdlgSendError::Open();
    if (open) open->AppendErrorText(Text);
    // False tells the caller that no error window was open to take the text.
    return open != nullptr;
  });
  SetBatchProgressWindowHook([] { return std::make_unique<TSendProgressWindow>(); });
  SetSendingSummaryWindowHook([](const TSendingSummaryWindow& Summary) { ShowSendingSummaryDialog(Summary); });
  SetStaggerDialogHook([](QWidget* Owner, int Seconds, bool AllowSkip) {
    const int result = ShowStaggerDialog(Owner, Seconds, AllowSkip);
    // Brings the owner forward again after the countdown, but leaves a hidden owner hidden.
    if (Owner && Owner->isVisible()) {
      Owner->raise();
      Owner->update();
    }
    return result;
  });
}
