#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "mainwindow/AutomatedActionConfirmation.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainTimersState.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/OutboxSummary.h"
#include "mainwindow/SendScheduleScan.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/TimerRules.h"
#include "mainwindow/frmmain.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "platform/SystemSleep.h"
#include "sending/SendingLimits.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskRecord.h"


namespace {

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

QString BoolText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

// A switch among the first four arguments.
bool AmongFirstArguments(const QString& Switch) {
  const QStringList args = QCoreApplication::arguments();
  for (int i = 1; i < args.size() && i <= 4; ++i)
    if (args[i].compare(Switch, Qt::CaseInsensitive) == 0) return true;
  return false;
}

TdmML* OpenMemberDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

}  // namespace

bool IsSafeMode() { return AmongFirstArguments(QStringLiteral("/SAFEMODE")) || AmongFirstArguments(QStringLiteral("/SAFE")); }

void Tfrmmain::CreateTimers() {
  fTimerState = std::make_unique<TMainTimersState>();
  tmrGetEntries = new QTimer(this);
  tmrGetEntries->setObjectName(QStringLiteral("tmrGetEntries"));
  tmrGetEntries->setSingleShot(true);
  tmrGetEntries->setInterval(350);
  connect(tmrGetEntries, &QTimer::timeout, this, &Tfrmmain::tmrGetEntriesTimer);
  tmrSchedSend = new QTimer(this);
  tmrSchedSend->setObjectName(QStringLiteral("tmrSchedSend"));
  tmrSchedSend->setSingleShot(true);
  tmrSchedSend->setInterval(350);
  connect(tmrSchedSend, &QTimer::timeout, this, &Tfrmmain::tmrSchedSendTimer);
  tmrUpdateFilter = new QTimer(this);
  tmrUpdateFilter->setObjectName(QStringLiteral("tmrUpdateFilter"));
  tmrUpdateFilter->setInterval(750);
  connect(tmrUpdateFilter, &QTimer::timeout, this, &Tfrmmain::tmrUpdateFilterTimer);
  lblOutbox = new QLabel(QStringLiteral("0"), tmsStatusBar);
  lblOutbox->setObjectName(QStringLiteral("lblOutbox"));
  tmsStatusBar->addPermanentWidget(lblOutbox);
}

bool Tfrmmain::DialogOpen() const { return fTimerState->DialogOpen; }
void Tfrmmain::SetLastMailCheck(TDateTime Time) { fTimerState->LastMailCheck = Time; }
TDateTime Tfrmmain::LastMailCheck() const { return fTimerState->LastMailCheck; }
const TOutboxCounts& Tfrmmain::OutboxCounts() const { return fTimerState->Counts; }

bool Tfrmmain::SchedSendArmed(int& IntervalMs) const {
  IntervalMs = tmrSchedSend->interval();
  return tmrSchedSend->isActive();
}

void Tfrmmain::DisableTimers() {
  tmrSchedSend->stop();
  tmrGetEntries->stop();
}

void Tfrmmain::CommenceTimer(bool UserStarted, bool ResetActivity) {
  const QString tag = QStringLiteral("CommenceTimer");
  Log(tag, QStringLiteral("Commence"));
  DisableTimers();
  if (!dmML() || !dmML()->DatabaseOpen()) {
    Log(tag, QStringLiteral("No DB"));
    SystemSleep().SetAllowSleep(true);
    return;
  }
  if (ResetActivity) ResetActivityPause();
  const TSettingsRecords& r = fSettings->Records();
  const TDateTime now = CurrentDateTime();
  const TMailTimerArm arm =
      ArmMailTimer(r.MailCheck.AutoChecking, r.MailCheck.AutoCheckingFrequency,
                   SecondsToNextMailCheck(fTimerState->LastMailCheck, r.MailCheck.AutoCheckingFrequency, now),
                   SecondsUntilDailyRun(r.MailCheck, r.Flags.LastDailyTaskProcessing));
  tmrGetEntries->setProperty("Tag", arm.Tag);
  tmrGetEntries->setInterval(arm.IntervalMs);
  if (arm.Enabled) tmrGetEntries->start();
  Log(tag, QStringLiteral("tmrGetEntries.Enabled=%1 (%2, %3)")
               .arg(BoolText(tmrGetEntries->isActive()))
               .arg(tmrGetEntries->interval())
               .arg(arm.Tag));
  Log(tag, QStringLiteral("Get Scheduled Send Delta"));
  int taskID = -1;
  const qint64 d = GetNextSendDelta(false, taskID, UserStarted);
  if (KeepMachineAwake(d, r.Delivery.PreventSleepMinutes, GetActiveSendingTaskID())) {
    Log(tag, QStringLiteral("Prevent Sleep"));
    SystemSleep().SetAllowSleep(false);
  } else {
    SystemSleep().SetAllowSleep(true);
  }
  fTimerState->UserStartedNow = d == 0 && UserStarted;
  const int interval = SendTimerInterval(d);
  tmrSchedSend->setInterval(interval);
  if (interval > 0) tmrSchedSend->start();
  Log(tag, QStringLiteral("tmrSchedSend.Enabled=") + BoolText(tmrSchedSend->isActive()));
  Log(tag, QStringLiteral("tmrSchedSend.interval=%1").arg(interval));
  Log(tag, QStringLiteral("End"));
}

qint64 Tfrmmain::GetNextSendDelta(bool ForSending, int& TaskID, bool UserStarted) {
  TaskID = -1;
  TMailingListDataModule* dm = dmML();
  if (!dm || !dm->DatabaseOpen()) return -1;
  TdmML* db = dm->MemberDatabase();
  if (!db) return dm->SecondsToNextSendingTask(TaskID);
  const TSettingsRecords& r = fSettings->Records();
  TSendScanInput in;
  in.ForSending = ForSending;
  in.UserStarted = UserStarted;
  in.ActiveTaskID = GetActiveSendingTaskID();
  in.MachineSendingRights = r.Flags.MachineSendingRights;
  in.MinutesDelayBetweenAutomatedResendAttempts = r.Delivery.MinutesDelayBetweenAutomatedResendAttempts;
  in.DelaySendingWhenOutboxFull = r.Outlook.DelaySendingWhenOutboxFull;
  in.TriggerSendReceiveAfterOLE = r.Outlook.TriggerSendReceiveAfterOLE;
  in.SendExtendedMapiMsgsFromOutbox = r.Outlook.SendExtendedMapiMsgsFromOutbox;
  const TSendScanResult scan = ScanSendingTasks(*db, in);
  TaskID = scan.TaskID;
  fTimerState->Counts.RemainingRecipients = scan.Counts.RemainingRecipients;
  if (scan.Complete) {
    fTimerState->Counts = scan.Counts;
    RedrawOutbox();
  } else {
    fStatusPanels[2]->clear();
  }
  if (UserStarted && scan.Delta != 0) {
    QString text = QStringLiteral("Your message cannot be sent at this time.\r\n\r\n") + scan.Reason;
    if (scan.MaxCountReason) text += GetSendingLimitStatusText(false);
    ShowUserMessage(TMessageKind::Information, text, TMessageButtons::OK, this);
  }
  Log(QStringLiteral("GetNextSendDelta"), QStringLiteral("End, result: %1/%2").arg(scan.Delta).arg(TaskID));
  return scan.Delta;
}

void Tfrmmain::RedrawOutbox() {
  const TOutboxCounts& c = fTimerState->Counts;
  lblOutbox->setText(OutboxLabelText(c));
  lblOutbox->setToolTip(OutboxHintText(c));
  lblOutbox->setStyleSheet(OutboxLabelIsError(c) ? QStringLiteral("color: red;") : QString());
  const QString status = OutboxStatusText(c);
  Log(QStringLiteral("GetNextSendDelta"), QStringLiteral("Counts: ") + status);
  QString panel = c.NextDeliveryText;
  if (!panel.isEmpty() && c.NextIsAutomated) panel += QStringLiteral(" (Automated)");
  fStatusPanels[2]->setText(panel);
}

void Tfrmmain::tmrGetEntriesTimer() {
  const QString tag = QStringLiteral("tmrGetEntriesTimer");
  const int timerTag = tmrGetEntries->property("Tag").toInt();
  Log(tag, QStringLiteral("Start: %1").arg(timerTag));
  const bool daily = timerTag == kMailTimerDailyRun;
  const TMailCheckSchedule& s = fSettings->Records().MailCheck;
  const int pause = s.SecondsToPauseAfterActivity;
  if (!daily && s.IgnoreHours && InIgnoreWindow(s.IgnoreHoursFrom, s.IgnoreHoursTo, CurrentDateTime())) {
    Log(tag, QStringLiteral("In Ignore Processing Period"));
    tmrGetEntries->start(IgnoreHoursIntervalMs(tmrGetEntries->interval()));
    return;
  }
  if (IsWithinActivityPause()) {
    tmrGetEntries->start(ActivityPauseIntervalMs(pause));
    return;
  }
  if (GetActiveSendingTaskID() > 0 && !chkCan_Check_Messages_While_Sending->isChecked()) {
    Log(tag, QStringLiteral("Sending task active: %1").arg(GetActiveSendingTaskID()));
    tmrGetEntries->start(ActivityPauseIntervalMs(pause));
    return;
  }
  DisableTimers();
  if (!MainQVTWindowActive()) {
    tmrGetEntries->start(BusyMailIntervalMs(tmrGetEntries->interval()));
    return;
  }
  if (MainWindowHooks().ConfirmPendingMemberChanges) MainWindowHooks().ConfirmPendingMemberChanges();
  if (daily) {
    if (MainWindowHooks().PerformDailyTasks) MainWindowHooks().PerformDailyTasks(false, false);
    CommenceTimer(false, false);
  } else {
    if (ConfirmAutomatedAction(
            QStringLiteral("Quorvant is attempting to access your e-mail software to check for mailing list messages."))) {
      if (MainWindowHooks().CheckForNewEntries) MainWindowHooks().CheckForNewEntries();
      else Log(tag, QStringLiteral("No list-mail check installed"));
    }
    if (AmongFirstArguments(QStringLiteral("/AUTOCLOSE")) && !tmrSchedSend->isActive()) close();
  }
  Log(tag, QStringLiteral("End"));
}

void Tfrmmain::tmrSchedSendTimer() {
  const QString tag = QStringLiteral("tmrSchedSendTimer");
  const int rights = fSettings->Records().Flags.MachineSendingRights;
  Log(tag, QStringLiteral("Start: %1").arg(rights));
  const bool startedNow = fTimerState->UserStartedNow;
  fTimerState->UserStartedNow = false;
  if (!startedNow && rights == kNoSendingRights) {
    Log(tag, QStringLiteral("No sending rights"));
    tmrSchedSend->stop();
    SystemSleep().SetAllowSleep(true);
    return;
  }
  if (!MainQVTWindowActive()) {
    tmrSchedSend->start(BusySendIntervalMs(tmrSchedSend->interval()));
    Log(tag, QStringLiteral("frmmain not active"));
    SystemSleep().SetAllowSleep(true);
    return;
  }
  if (IsWithinActivityPause() || GetActiveSendingTaskID() > 0) {
    Log(tag, QStringLiteral("Task is active"));
    tmrSchedSend->start(ActivityPauseIntervalMs(fSettings->Records().MailCheck.SecondsToPauseAfterActivity));
    return;
  }
  newformpreparation();
  try {
    if (MachineMaySend(rights, TSendKind::Automated) && MainWindowHooks().SendAutomatedMessages)
      MainWindowHooks().SendAutomatedMessages(false);
    int taskID = -1;
    const qint64 d = GetNextSendDelta(true, taskID, startedNow);
    TdmML* db = OpenMemberDatabase();
    if (d != 0) {
      Log(tag, QStringLiteral("GetNextSendDelta<>SEND_NOW so exit"));
    } else if (taskID == -1 || !db) {
      Log(tag, QStringLiteral("Invalid Task ID"));
    } else {
      auto check = [&](int Stage) {
        TLORNEXTable& t = *db->tblSendTasks;
        const int index = t.FieldByName("Index")->AsInteger();
        const QString detail = QStringLiteral("%1/%2/%3").arg(taskID).arg(index).arg(
            t.Filtered() && !t.Filter().isEmpty() ? t.Filter() : QStringLiteral("None"));
        Log(QStringLiteral("_CheckSendingTaskIsSelected"), QStringLiteral("%1: %2").arg(Stage).arg(detail));
        if (index != taskID)
          ShowUserMessage(TMessageKind::Error,
                          QStringLiteral("Error locating Task #%1\r\n\r\n%2\r\n\r\nPlease send this full error text to "
                                         "support.")
                              .arg(Stage)
                              .arg(detail),
                          TMessageButtons::OK, this);
      };
      check(301);
      const QString name = GetCurrentTaskDisplayName(*db, 100);
      if (!ConfirmAutomatedAction(
              QStringLiteral("Quorvant is attempting to commence delivery of the sending task, \"%1\".").arg(name))) {
        PauseCurrentSendingTask(*db, QString());
      } else {
        check(302);
        Log(tag, QStringLiteral("Preparing send, default status is Error"));
        SetCurrentTaskSendingState(*db, false, false);
        check(303);
        Log(tag, QStringLiteral("SendBatchMessageTask"));
        if (!SendBatchMessageTask(taskID, startedNow) && !SendBatchMessageTaskInstalled() &&
            LocateSendTask(*db, taskID))
          DelayCurrentSendingTask(*db, QStringLiteral("The batch sending of a task is not available."));
      }
    }
  } catch (const std::exception& E) {
    Log(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  UpdateToolbarButtons();
  Log(tag, QStringLiteral("Commencing timer"));
  AfterDialogDisplay(false, false);
  SendingLimits().SendWithoutLimits = false;  // the override lasts one send tick
  if (AmongFirstArguments(QStringLiteral("/AUTOCLOSE"))) close();
  Log(tag, QStringLiteral("End"));
}

void Tfrmmain::tmrUpdateFilterTimer() {
  tmrUpdateFilter->stop();
  RequestFilterChanged();
}

void Tfrmmain::newformpreparation() {
  const QString tag = QStringLiteral("newformpreparation");
  Log(tag, QStringLiteral("Commence"));
  if (MainWindowHooks().ConfirmPendingMemberChanges) MainWindowHooks().ConfirmPendingMemberChanges();
  fTimerState->DialogOpen = true;
  if (TdmML* db = OpenMemberDatabase()) {
    db->UpdateCachedRecordCounts(false);
    fTimerState->FilterPriorToDialogDisplay = db->tblMain->Filter();
    fTimerState->FilteredPriorToDialogDisplay = db->tblMain->Filtered();
    if (QWidget* grid = MemberGridView()) grid->setEnabled(false);
  }
  DisableTimers();
  Log(tag, QStringLiteral("End"));
}

void Tfrmmain::AfterDialogDisplay(bool RefreshHomePage, bool KeepView) {
  const QString tag = QStringLiteral("AfterDialogDisplay");
  Log(tag, QStringLiteral("Commence"));
  fTimerState->DialogOpen = false;
  if (TdmML* db = OpenMemberDatabase()) {
    db->UpdateCachedRecordCounts(false);
    Log(tag, QStringLiteral("Enabling Controls"));
    if (QWidget* grid = MemberGridView()) grid->setEnabled(true);
    const bool filtered = db->tblMain->Filtered();
    const QString filter = db->tblMain->Filter();
    Log(tag, QStringLiteral("dmml.tblMain.filtered=") + BoolText(filtered));
    Log(tag, QStringLiteral("FFilterPriorToDialogDisplay=") + fTimerState->FilterPriorToDialogDisplay);
    Log(tag, QStringLiteral("dmml.tblMain.filter=") + filter);
    Log(tag, QStringLiteral("FFilteredPriorToDialogDisplay=") + BoolText(fTimerState->FilteredPriorToDialogDisplay));
    const int mode = GetCurrentMode();
    const bool same = filtered == fTimerState->FilteredPriorToDialogDisplay &&
                      (!filtered || filter == fTimerState->FilterPriorToDialogDisplay);
    if (!KeepView && !(same && !(mode >= 13 && mode <= 26))) {
      Log(tag, QStringLiteral("UpdateDisplay"));
      UpdateDisplay(true, false);
    }
  }
  // A member the dialog added or removed shows at once, with its count.
  RefreshIfMemberTableChanged();
  if (RefreshHomePage) UpdateHomePage(*this, true);
  UpdateToolbarButtons();
  Log(tag, QStringLiteral("Commencing Timer"));
  CommenceTimer(false, false);
  Log(tag, QStringLiteral("End"));
}

bool Tfrmmain::ConfirmAutomatedAction(const QString& Text, bool EveryRequest) {
  fTimerState->Confirmation.SetConfirm(fSettings->Records().Flags.ConfirmAllAutomatedActions || IsSafeMode());
  return fTimerState->Confirmation.Confirm(Text, EveryRequest, this);
}

bool Tfrmmain::MainQVTWindowActive() const {
  const QString tag = QStringLiteral("MainQVTWindowActive");
  // Typing in the properties panel counts as busy; unsaved edits alone do not.
  bool active = !fTimerState->DialogOpen && !IsEditingMemberProperties();
  if (active) {
    QWidget* form = QApplication::activeWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) form = modal;
    active = !form || form == this || form->objectName() == QLatin1String("frmSendingSummary");
    if (form) Log(tag, QStringLiteral("Active form is ") + form->objectName());
  }
  Log(tag, QStringLiteral("Active: ") + BoolText(active));
  return active;
}
