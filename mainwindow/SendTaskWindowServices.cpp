#include "mainwindow/SendTaskWindowServices.h"

#include <QPointer>

#include "foundation/ShellRoutines.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MemberPropertyAccess.h"
#include "mainwindow/SendTaskPropertiesHook.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "memberdb/SendHistoryAccessors.h"
#include "memberdb/dmML.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "sending/mailsend/dmMailSend.h"
#include "sending/sms/SmsHostSettings.h"
#include "tasks/RecipientMemberEffects.h"
#include "tasks/SendTaskEditing.h"
#include "tasks/SendTaskMaintenance.h"
#include "tasks/SendRunWindowServices.h"
#include "gui/tasks/dlgSendScheduled.h"
#include "gui/tasks/dlgSendTaskProperties.h"
#include "gui/tasks/fraSendTaskProperties.h"

namespace {

TdmML* OpenDatabase() { return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr; }

}  // namespace

TSendTaskWindowServices SendTaskWindowServicesOf(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  TSendTaskWindowServices s;
  s.Database = [] { return OpenDatabase(); };
  if (TdmML* db = OpenDatabase()) s.Effects = MemberDatabaseEffects(*db, TRecipientEffectSettings());
  s.RecipientSettings = [window] {
    TRecipientStatusSettings settings;
    if (window) settings.CountLimit = window->Settings().Records().Database.MaxRecipsToAutoCalcSendTaskCounts;
    return settings;
  };
  s.PropertySettings = [window] {
    TSendTaskPropertySettings settings;
    if (window) settings.SendField = window->Settings().Records().GeneralSending.SendField;
    settings.SmsGatewayName = SmsHostSettings().GetDisplayName();
    return settings;
  };
  s.ShowProgressAsPie = [window] { return !window || window->Settings().Records().Display.ShowSendProgressAsPie; };
  s.SetShowProgressAsPie = [window](bool Value) {
    if (window) window->Settings().Records().Display.ShowSendProgressAsPie = Value;
  };
  s.CommenceTimer = [window] {
    if (window) window->CommenceTimer(true, true);
  };
  s.EmailFile = [window](const QString& File, const QString& Subject) {
    TdmMailSend* module = window ? CreatedmMailSend(*window) : nullptr;
    return module && module->EmailFiles(true, QString(), true, {File}, QString(), Subject);
  };
  s.ShowMember = [window](const QString& Address, QWidget*) {
    if (window) EditMemberByAddress(*window, Address, memEdit, true);
  };
  s.OpenFile = [window](const QString& File) {
    ShellOpen(window, File);
    return true;
  };
  return s;
}

void InstallSendTaskWindowServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  // The summary window's log link: the log alone in the task window.
  SetShowSendingLogFileHook([window](const QString& LogFile) {
    if (!window) return;
    QString file = LogFile;
    if (TdmML* db = OpenDatabase(); db && !file.isEmpty()) file = LocateSendLogFile(db->DatabaseFolder(), LogFile);
    ShowSendingLogFile(window.data(), window->GetActiveSendingTaskID(), file, SendTaskWindowServicesOf(*window));
  });
  SetSendTaskPropertiesFrameHook([window](QWidget* Parent) {
    TSendTaskPanelServices s;
    s.Database = [] { return OpenDatabase(); };
    s.ShowProgressAsPie = [window] { return !window || window->Settings().Records().Display.ShowSendProgressAsPie; };
    s.SetShowProgressAsPie = [window](bool Value) {
      if (window) window->Settings().Records().Display.ShowSendProgressAsPie = Value;
    };
    s.PieChartStyle = [window] { return window ? int(window->Settings().Records().StatsCharts.StatsChartsPieStyle) : 0; };
    s.Settings = [window] {
      TSendTaskPropertySettings settings;
      if (window) settings.SendField = window->Settings().Records().GeneralSending.SendField;
      settings.SmsGatewayName = SmsHostSettings().GetDisplayName();
      return settings;
    };
    auto* panel = new TfraSendTaskProperties(Parent, std::move(s));
    TSendTaskPropertiesFrame frame;
    frame.Widget = panel;
    frame.LoadTask = [panel = QPointer<TfraSendTaskProperties>(panel)](int TaskIndex) {
      if (!panel) return;
      panel->SetActive(true);
      panel->ShowTask(TaskIndex);
    };
    return frame;
  });
  SetDeleteOldSendingTasksHook([](int Months) {
    TdmML* db = OpenDatabase();
    return db && DeleteOldSendingTasks(*db, Months);
  });
  SetShowArchivedTasksNodeHook([window] {
    if (window) window->SetArchivedTasksFolderVisible(true);
  });
  MainWindowHooks().HasArchivedTasks = [] {
    TdmML* db = OpenDatabase();
    return db && HasArchivedTasks(*db);
  };
  SetTaskMessageWindowHook([window](TdmML&) {
    TSendMessageRequest request;
    request.Source = QStringLiteral("Edit_T~A~S~K");
    request.EditTask = true;
    request.Owner = window.data();
    return ShowSendMessageWindow(request).Sent;
  });
  SetTaskScheduleDialogHook([window](TdmML& DM) { return ShowSendScheduleDialog(DM, window.data()); });
  // The summary window's Delete Task.
  SetDeleteSendingTaskHook([](int TaskIndex) {
    TdmML* db = OpenDatabase();
    return db && DeleteSendingTask(*db, TaskIndex, true);
  });
  SetRecipientBounceHook([](quint8 Kind, const TSmtpAddress& Address, TDateTime Date) {
    return ProcessManualBounce(Kind, Address, Date);
  });
}
