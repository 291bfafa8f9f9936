#include <QCheckBox>
#include <QTimer>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XCoolTrayIcon.h"
#include "incoming/RetrievalAccounts.h"
#include "mainwindow/AccountRunOrder.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/ListMailCheckState.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "incoming/RetrievalTasks.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MainWindowServices.h"

namespace {

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

QString BoolText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

const QString kRetrievalTasksFile = QString::fromUtf16(kRetrievalTasksFileName);

}  // namespace

TListMailCheckState& Tfrmmain::CheckState() {
  if (!fCheckState) fCheckState = std::make_unique<TListMailCheckState>();
  return *fCheckState;
}

bool Tfrmmain::RetrievingInBackground() const { return fCheckState && fCheckState->RetrievingInBackground; }

void Tfrmmain::ClearNoRetrievalTasks() { CheckState().NoRetrievalTasks = false; }

void Tfrmmain::TaskListEdited(bool FolderTasks, bool AnyTicked) {
  if (FolderTasks)
    CheckState().NoRetrievalTasks = !AnyTicked;
  else
    CheckState().NoAutoResponderRules = !AnyTicked;
}

bool Tfrmmain::CheckForNewEntries(bool UserAsked) {
  const QString tag = QStringLiteral("CheckForNewEntries");
  TListMailCheckState& state = CheckState();
  if (state.Running) {
    Log(tag, QStringLiteral("A check is running"));
    return false;
  }
  if (!dmML() || !dmML()->DatabaseOpen()) {
    Log(tag, QStringLiteral("No DB"));
    return false;
  }
  if (GetActiveSendingTaskID() > 0 && !chkCan_Check_Messages_While_Sending->isChecked()) {
    Log(tag, QStringLiteral("Sending task active: %1").arg(GetActiveSendingTaskID()));
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Your messages cannot be checked until Quorvant completes the current sending task"),
                    TMessageButtons::OK, this);
    return false;
  }
  if (MainWindowHooks().ConfirmPendingMemberChanges) MainWindowHooks().ConfirmPendingMemberChanges();
  const TSettingsRecords& r = fSettings->Records();
  if (fRetrievalAccounts->EnabledCount() == 0) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("You have not specified a mailing list message retrieval account.  You can do this "
                                   "under File > Options, Email Processing."),
                    TMessageButtons::OK, this);
    return false;
  }
  TAutoResponderRuleList rules;
  if (!state.NoAutoResponderRules) {
    try {
      rules = GetAutoResponderRuleList();
    } catch (const std::exception& E) {
      Log(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
      rules = TAutoResponderRuleList();
    }
    if (rules.OnListAccounts + rules.OnResponderAccount + rules.OwnAccounts.size() == 0)
      state.NoAutoResponderRules = true;
  }
  const bool allowMemberSending = r.MemberSending.AllowMemberSending;
  const TAccountRunOrder order(*fRetrievalAccounts, allowMemberSending, rules);
  state.Total = order.Total();
  Log(tag, QStringLiteral("Commence (%1)").arg(state.Total));
  if (allowMemberSending || r.OptIn.SubscribeDoubleOptIn || r.OptIn.UnsubscribeDoubleOptIn ||
      r.Automated.SubAcknowledgement || r.Automated.UnsubAcknowledgement || r.Automated.ModifyAcknowledgement)
    CreatedmMailSend(*this);

  MainWindow::SetOperationCancelled(false);
  newformpreparation();
  tmrGetEntries->stop();
  state.Running = true;
  state.UserAsked = UserAsked;
  try {
    bool goOn = true;
    state.Counter = 1;
    for (const TAccountRun& run : order.Runs()) {
      if (run.Stage == TAccountRunStage::RuleAccount) {
        // A failing rule ends the rules only; the tasks and folders still run.
        try {
          goOn = ProcessAccount(run.Account, run.IsListAccount, run.ForwardMembersMessages, run.WithAutoResponders,
                                run.Kind, run.RuleText, run.RuleName);
        } catch (const std::exception& E) {
          ShowUserMessage(TMessageKind::Error,
                          QStringLiteral("An error was encountered processing an auto-responding rule: ") +
                              ExceptionMessage(E),
                          TMessageButtons::OK, this);
          break;
        }
      } else {
        goOn = ProcessAccount(run.Account, run.IsListAccount, run.ForwardMembersMessages, run.WithAutoResponders,
                              run.Kind, run.RuleText, run.RuleName);
      }
      if (!goOn) break;
      ++state.Counter;
    }
    if (goOn && !MainWindow::OperationCancelled()) {
      if (!state.NoRetrievalTasks && EmailSoftware() == 1)
        ProcessRetrievalTasks(QString(), false, TOutlookFolder());
      // A cancel in a retrieval task also leaves the watched folders alone.
      if (!MainWindow::OperationCancelled()) {
        if (!r.Database.AutoImportFromFolder.isEmpty())
          ProcessWatchedFolder(r.Database.AutoImportFromFolder, kWatchedFolderImport);
        if (!r.Delivery.AutoSendFromFolder.isEmpty())
          ProcessWatchedFolder(r.Delivery.AutoSendFromFolder, kWatchedFolderSend);
      }
      Log(tag, QStringLiteral("End"));
    }
  } catch (const std::exception& E) {
    Log(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  Log(tag, QStringLiteral("AfterDialogDisplay"));
  state.Running = false;
  state.UserAsked = false;
  SetLastMailCheck(CurrentDateTime());
  AfterDialogDisplay(true, false);
  return true;
}

bool Tfrmmain::ProcessAccount(const TRetrievalAccount& Account, bool IsListAccount, bool ForwardMembersMessages,
                              bool WithAutoResponders, int Kind, const QString& RuleText, const QString& RuleName) {
  Log(QStringLiteral("ProcessAccount"),
      QStringLiteral("Processing Account: %1 (%2/%3/%4)")
          .arg(Account.GetName(), BoolText(IsListAccount), BoolText(ForwardMembersMessages),
               BoolText(WithAutoResponders)));
  if (Account.GetAccountType() == kPopAccount && !Account.IsComplete()) {
    return ShowUserMessage(TMessageKind::Question,
                           QStringLiteral("You have specified a POP retrieval account, but have not specified the POP "
                                          "server settings.  You can do this under File > Options, Email "
                                          "Processing.\r\n\r\nContinue processing remaining accounts?"),
                           TMessageButtons::YesNo, this) == TMessageAnswer::Yes;
  }
  TListMailCheckState& state = CheckState();
  TAccountRetrieval request;
  request.Account = Account;
  request.IsListAccount = IsListAccount;
  request.ForwardMembersMessages = ForwardMembersMessages;
  request.WithAutoResponders = WithAutoResponders;
  request.Kind = Kind;
  request.RuleText = RuleText;
  request.RuleName = RuleName;
  request.ProgressText =
      state.Total == 1 ? QString() : QStringLiteral("%1 of %2").arg(state.Counter).arg(state.Total);
  bool result = true;
  struct TEnd {
    Tfrmmain& Window;
    TListMailCheckState& State;
    ~TEnd() {
      Window.TrayIcon->SetCycleIcons(false);
      State.RetrievingInBackground = false;
      State.BackgroundWindow = nullptr;
    }
  } end{*this, state};
  try {
    request.InBackground = IsMinimizedOrInTray();
    state.RetrievingInBackground = request.InBackground;
    if (request.InBackground) TrayIcon->SetCycleIcons(true);
    std::unique_ptr<TRetrievalWindow> window = CreateRetrievalWindow(request, this);
    if (!window) {
      // Nothing can fetch the mail: the check ends as if cancelled.
      MainWindow::SetOperationCancelled(true);
      if (state.UserAsked)
        ShowUserMessage(TMessageKind::Error,
                        QStringLiteral("Quorvant cannot check for mailing list messages: the retrieval of messages is "
                                       "not available."),
                        TMessageButtons::OK, this);
      return false;
    }
    if (request.InBackground) {
      state.BackgroundWindow = window.get();
      window->Start();
    } else {
      window->ShowModal();
    }
    result = !MainWindow::OperationCancelled();
    Log(QStringLiteral("ProcessFolder"), QStringLiteral("End"));
  } catch (const std::exception& E) {
    Log(QStringLiteral("ProcessAccount"), QStringLiteral("Error: ") + ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("R808 Error.\r\n\r\n%1\r\n\r\nPlease e-mail this error to support.")
                        .arg(ExceptionMessage(E)),
                    TMessageButtons::OK, this);
  }
  return result;
}

void Tfrmmain::ShowBackgroundRetrieval() {
  if (!fCheckState || !fCheckState->RetrievingInBackground) return;
  fCheckState->RetrievingInBackground = false;
  TrayIcon->SetCycleIcons(false);
  if (fCheckState->BackgroundWindow) fCheckState->BackgroundWindow->ShowWindow();
}

void Tfrmmain::ProcessRetrievalTasks(const QString& TaskName, bool UseGivenFolder, const TOutlookFolder& Folder) {
  const QString tag = QStringLiteral("ProcessRetrievalTasks");
  TListMailCheckState& state = CheckState();
  MainWindow::SetOperationCancelled(false);
  // A run the user started asks about an error; the mail check logs it and goes on.
  const bool userRun = !TaskName.isEmpty();
  const auto failed = [&](const QString& Text) {
    Log(tag, QStringLiteral("Error: ") + Text);
    if (userRun &&
        ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("An error was encountered processing an automatic retrieval task. Do you want "
                                       "to disable all tasks?"),
                        TMessageButtons::YesNo, this) == TMessageAnswer::Yes)
      state.NoRetrievalTasks = true;
  };
  QList<TRetrievalTask> tasks;
  try {
    tasks = ReadRetrievalTasks(GetSettingsFolder() + kRetrievalTasksFile, TaskName);
  } catch (const std::exception& E) {
    failed(ExceptionMessage(E));
    return;
  }
  if (tasks.isEmpty()) {
    Log(tag, QStringLiteral("No active retrieval tasks"));
    if (!userRun) state.NoRetrievalTasks = true;
    return;
  }
  const TSettingsRecords& r = fSettings->Records();
  const int m = int(tasks.size());
  for (int i = 0; i < m && !state.NoRetrievalTasks; ++i) {
    const TRetrievalTask& task = tasks[i];
    if (!task.HasRetrievalChoices()) {
      Log(tag, QStringLiteral("Skipped, no retrieval choices: ") + task.Name);
      continue;
    }
    TRetrievalTaskRun run;
    run.Folder = UseGivenFolder ? Folder : StrToOutlookFolder(task.ProcessFolder);
    run.MoveProcessed = StrToOutlookFolder(task.MoveProcessed).ToString();
    for (int c = 0; c < 4; ++c) run.Choices[c] = task.RetrievalChoice(c);
    run.Action = task.Action;
    run.Group = task.Group;
    run.BounceType = task.BounceType;
    run.AfterMessageProcessing = task.AfterMessageProcessing;
    run.SendOptIn = r.Flags.RetrievalTasksSendOptIn;
    run.SendAcknowledgement = r.Flags.RetrievalTasksSendAcknowledgement;
    run.WebFormSchema = task.WebFormSchema;
    run.ExportFileName = task.ExportFileName;
    run.WebFormFieldDelimiter = task.WebFormFieldDelimiter;
    run.ProgressCaption = QStringLiteral("Processing Automated Retrieval Task %1 of %2").arg(i + 1).arg(m);
    run.Title = QStringLiteral("Processing Retrieval Tasks");
    try {
      ProcessOutlookFolder(run);
    } catch (const std::exception& E) {
      failed(task.Name + QStringLiteral(": ") + ExceptionMessage(E));
    }
    if (MainWindow::OperationCancelled()) break;
  }
}
