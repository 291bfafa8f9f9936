#include "mainwindow/SendTaskWindowServices.h"

#include <QPointer>

#include "incoming/listreplies/ListReplyServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/SendTaskPropertiesHook.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "sending/sms/SmsHostSettings.h"
#include "tasks/RecipientMemberEffects.h"
#include "tasks/SendTaskEditing.h"
#include "tasks/SendTaskMaintenance.h"
#include "tasks/SendRunWindowServices.h"
#include "tasks/dlgSendScheduled.h"
#include "tasks/fraSendTaskProperties.h"

namespace {

TdmML* OpenDatabase() { return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr; }

}  // namespace

void InstallSendTaskWindowServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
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
