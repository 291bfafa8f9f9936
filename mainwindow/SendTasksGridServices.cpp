#include "mainwindow/SendTasksGridServices.h"

#include <QPointer>

#include <memory>

#include "foundation/controls/DataGrid.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanelHooks.h"
#include "mainwindow/frmmain.h"
#include "sending/sms/SmsHostSettings.h"
#include "foundation/UserMessages.h"
#include "tasks/RecipientMemberEffects.h"
#include "tasks/SendRunWindowServices.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/dlgSendTaskProperties.h"
#include "tasks/rfmSendTasksGrid.h"

namespace {

TdmML* OpenDatabase() { return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr; }

TSendTaskWindowServices TaskWindowServices(const QPointer<Tfrmmain>& Window) {
  TSendTaskWindowServices s;
  s.Database = [] { return OpenDatabase(); };
  if (TdmML* db = OpenDatabase()) s.Effects = MemberDatabaseEffects(*db, TRecipientEffectSettings());
  s.RecipientSettings = [Window] {
    TRecipientStatusSettings settings;
    if (Window) settings.CountLimit = Window->Settings().Records().Database.MaxRecipsToAutoCalcSendTaskCounts;
    return settings;
  };
  s.PropertySettings = [Window] {
    TSendTaskPropertySettings settings;
    if (Window) settings.SendField = Window->Settings().Records().GeneralSending.SendField;
    settings.SmsGatewayName = SmsHostSettings().GetDisplayName();
    return settings;
  };
  return s;
}

}  // namespace

void InstallSendTasksGridServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  // The grid while the task views show it.
  auto current = std::make_shared<QPointer<TrfmSendTasksGrid>>();
  SetSendTasksPanelHook([window, current](QWidget* Parent) {
    TSendTasksGridServices s;
    s.Database = [] { return OpenDatabase(); };
    s.Mode = [window] { return window ? window->GetCurrentMode() : 8; };
    s.ActiveTaskID = [window] { return window ? window->GetActiveSendingTaskID() : 0; };
    s.AwaitingRecipients = [] { return -1; };
    s.SmsGatewayName = [] { return SmsHostSettings().GetDisplayName(); };
    s.ArchiveKeepCount = [window] {
      return window ? window->Settings().Records().Database.WhenArchiveKeepRecipientsMaxCount : 1000;
    };
    s.SetCountText = [window](const QString& Text) {
      if (window) window->SetStatusText(Text);
    };
    s.CommenceTimer = [window](bool LastStart) {
      if (window) window->CommenceTimer(true, LastStart);
    };
    s.TasksChanged = [window] {
      if (window) window->ActionListUpdate();
    };
    s.ShowTaskProperties = [window](int TaskIndex) {
      ShowSendTaskWindow(window.data(), TaskIndex, stwFull, false, QStringLiteral("Task Properties"),
                         TaskWindowServices(window));
    };
    auto* grid = new TrfmSendTasksGrid(Parent, std::move(s));
    *current = grid;
    TSidePanelContent content;
    content.Widget = grid;
    content.Refresh = [grid = QPointer<TrfmSendTasksGrid>(grid)] {
      if (grid) grid->Refresh();
    };
    content.CurrentGrid = [grid = QPointer<TrfmSendTasksGrid>(grid)]() -> QAbstractItemView* {
      return grid ? grid->Grid() : nullptr;
    };
    return content;
  });
  const auto on = [window, current](const char* Action, bool (TrfmSendTasksGrid::*Command)()) {
    window->ActionList().SetHandler(QLatin1String(Action), [current, Command] {
      if (*current) ((*current)->*Command)();
    });
  };
  on("actSendTaskNow", &TrfmSendTasksGrid::SendNow);
  on("actSendTaskToAll", &TrfmSendTasksGrid::SendToAll);
  on("actRestartTask", &TrfmSendTasksGrid::RestartSending);
  on("actPauseTask", &TrfmSendTasksGrid::PauseSending);
  on("actDeleteTask", &TrfmSendTasksGrid::DeleteTasks);
  on("actArchiveTask", &TrfmSendTasksGrid::ArchiveTasks);
  on("actUnarchiveTask", &TrfmSendTasksGrid::UnarchiveTasks);
  on("actTaskProperties", &TrfmSendTasksGrid::OpenTaskProperties);
  // The recipients of the task being sent, from the sending windows.
  SetShowActiveTaskRecipientsHook([window](QWidget* Owner) {
    const int task = window ? window->GetActiveSendingTaskID() : 0;
    if (task <= 0) {
      ShowUserMessage(TMessageKind::Information, QStringLiteral("Recipients cannot be displayed for this task."),
                      TMessageButtons::OK, Owner);
      return;
    }
    TdmML* db = OpenDatabase();
    if (!db || !LocateSendTask(*db, task)) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to locate the selected task"), TMessageButtons::OK,
                      Owner);
      return;
    }
    ShowSendTaskWindow(Owner ? Owner : window.data(), task, stwActiveRecipients, true,
                       QStringLiteral("Sending Task Recipients"), TaskWindowServices(window));
  });
}
