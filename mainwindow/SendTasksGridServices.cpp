/*
 * Connects the sending-tasks grid to the main window. A side-panel hook builds a grid, hands it
 * callbacks into the window and returns the panel's content; action handlers forward the task
 * commands to that grid; a last hook opens the recipients of the task being sent. The hook and the
 * handlers meet in one shared guarded pointer, written when a grid is built and read when a
 * command fires, so a command without a grid does nothing. The window is held through a guarded
 * pointer too, and callbacks that find it gone do nothing or answer with a fixed default.
 */
#include "mainwindow/SendTasksGridServices.h"

#include <QAction>
#include <QPointer>

#include <limits>

#include <memory>

#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GridColumnSelector.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/OutboxSummary.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/SendTaskWindowServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanelHooks.h"
#include "mainwindow/frmmain.h"
#include "sending/SendingLimits.h"
#include "sending/sms/SmsHostSettings.h"
#include "tasks/SendRunWindowServices.h"
#include "tasks/SendTaskRecord.h"
#include "gui/tasks/SendTaskWindowGrid.h"
#include "tasks/SendTasksGridModel.h"
#include "gui/tasks/dlgSendTaskProperties.h"
#include "gui/tasks/rfmSendTasksGrid.h"
#include "gui/tasks/sendmessage/dlgSendMessage.h"

namespace {

// Null both before the data module exists and while its database is closed, so a caller tests the
// result before using it.
TdmML* OpenDatabase() { return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr; }

// With the window gone, SendField keeps the default of the struct; the gateway name does not
// depend on the window and is filled in either case.
TSendTaskPropertySettings PropertySettings(const QPointer<Tfrmmain>& Window) {
  TSendTaskPropertySettings settings;
  if (Window) settings.SendField = Window->Settings().Records().GeneralSending.SendField;
  settings.SmsGatewayName = SmsHostSettings().GetDisplayName();
  return settings;
}

}  // namespace

void InstallSendTasksGridServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  // The grid while the task views show it.
  auto current = std::make_shared<QPointer<TrfmSendTasksGrid>>();
  // Runs when the side panel asks for its content, not at installation. Everything it needs is
  // captured by value, because the locals of the installing function are gone by then.
  SetSendTasksPanelHook([window, current](QWidget* Parent) {
    TSendTasksGridServices s;
    s.Database = [] { return OpenDatabase(); };
    s.Mode = [window] { return window ? window->GetCurrentMode() : 8; };
    s.ActiveTaskID = [window] { return window ? window->GetActiveSendingTaskID() : 0; };
    // The scheduler's figures of its last scan.
    s.AwaitingRecipients = [window] {
      // The 64-bit count is cut to the int range and anything not above zero becomes -1: 250 stays
      // 250, 0 gives -1, and 3,000,000,000 gives 2,147,483,647. Without the clamp the cast could
      // turn a huge count negative, which would read as no figure.
      const qint64 n = window ? window->OutboxCounts().RemainingRecipients : 0;
      return n > 0 ? int(std::min<qint64>(n, std::numeric_limits<int>::max())) : -1;
    };
    s.SchedulerNote = [window] { return window ? OutboxStatusText(window->OutboxCounts()) : QString(); };
    s.LivePercent = [window] { return window ? window->Progress().SendingPercent() : 0; };
    s.LiveText = [window] { return window ? window->Progress().SendingText() : QString(); };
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
    s.ApplyCommands = [window](const QList<TSendTasksCommandState>& Commands) {
      if (!window) return;
      TActionChanges changes;
      // The states are gathered by action name and applied in one call. Visible is optional: a
      // command that leaves it unset changes only Enabled here, so its visibility is not forced to
      // either value.
      for (const TSendTasksCommandState& c : Commands) {
        changes[c.Name].Enabled = c.Enabled;
        if (c.Visible) changes[c.Name].Visible = *c.Visible;
      }
      window->ActionList().Apply(changes);
    };
    s.Action = [window](const QString& Name) { return window ? window->ActionList().Action(Name) : nullptr; };
    s.RunCommand = [window](const QString& Name) {
      if (!window) return;
      // The enabled state is tested here, so a command the grid asks for by name runs only if its
      // action exists and is enabled at that moment.
      QAction* action = window->ActionList().Action(Name);
      if (action && action->isEnabled()) window->ActionList().Execute(Name);
    };
    // True when either kind of limit is active, the time window or the count restriction; both are
    // read anew at each call.
    s.LimitsSet = [] { return SendingLimits().Time.Enabled || IsCountRestrictionActive(SendingLimits().Count); };
    s.ReportActivity = [window](const QString& Tag) {
      if (window) window->SetLastUsageTime(Tag);
    };
    s.PropertySettings = [window] { return PropertySettings(window); };
    s.ShowColumnSelector = [](TXDataGrid* Grid) {
      // Works as a toggle. The selector is looked up among the grid's children and reused, so a
      // second call finds the one made earlier and hides it if it is showing.
      auto* selector = Grid->findChild<TGridColumnSelector*>();
      if (!selector) selector = new TGridColumnSelector(Grid, Grid);
      if (selector->isVisible()) {
        selector->hide();
        return;
      }
      // The message type is not offered.
      selector->Fill([](const TGridColumn& Column) { return Column.ModelColumn != stcMessageType; });
      selector->show();
    };
    s.ShowTaskProperties = [window, current](int TaskIndex, int Launch) {
      if (!window) return;
      // Prior, Next and Delete of the window walk the grid it was opened from.
      const TSendTaskWindowGrid grid = *current ? SendTaskWindowGridOf(**current) : TSendTaskWindowGrid();
      ShowSendTaskWindow(window.data(), TaskIndex, stwFull, *current ? &grid : nullptr, false,
                         QStringLiteral("Task Properties"), QString(), Launch, SendTaskWindowServicesOf(*window));
    };
    // The services are moved into the grid, so every callback has to be set above this line; s is
    // not to be used after it.
    auto* grid = new TrfmSendTasksGrid(Parent, std::move(s));
    *current = grid;
    TSidePanelContent content;
    content.Widget = grid;
    // The content callbacks hold a guarded pointer to their own grid and not the shared one, so
    // they stay with the panel they were returned for and do nothing once that grid is destroyed.
    content.Refresh = [grid = QPointer<TrfmSendTasksGrid>(grid)] {
      if (grid) grid->Refresh();
    };
    content.CurrentGrid = [grid = QPointer<TrfmSendTasksGrid>(grid)]() -> QAbstractItemView* {
      return grid ? grid->Grid() : nullptr;
    };
    content.UpdateCommands = [grid = QPointer<TrfmSendTasksGrid>(grid)] {
      if (grid) grid->UpdateCommands();
    };
    content.Copy = [grid = QPointer<TrfmSendTasksGrid>(grid)] {
      if (grid) grid->CopyRecipients();
    };
    return content;
  });
  // Binds an action to a grid method. The grid is looked up when the action fires, which lets the
  // handlers be installed before any grid exists and keeps them valid when the panel is rebuilt.
  // The method's bool result is dropped.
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
  on("actEditTaskSchedule", &TrfmSendTasksGrid::EditSchedule);
  on("actEditTaskMessage", &TrfmSendTasksGrid::EditMessage);
  on("actSendWithoutISPLImits", &TrfmSendTasksGrid::SendWithoutISPLimits);
  on("actPauseAllTasksUntil", &TrfmSendTasksGrid::PauseAllUntil);
  on("actExportSendingTasks", &TrfmSendTasksGrid::ExportTasks);
  // Print Message... and the three report launches: the task window on the
  // focused task with its launch, the user's activity by its code.
  const struct {
    const char* Action;
    int Launch;
    const char* Code;
  } launches[] = {{"actPrintMessage", stlPrintMessage, "PE"},
                  {"actSendReportLaunch", stlReport, "RL"},
                  {"actSendReportEmail", stlEmailReport, "RE"},
                  {"actSendReportSave", stlSaveReport, "RS"}};
  for (const auto& l : launches)
    window->ActionList().SetHandler(QLatin1String(l.Action), [window, current, l] {
      if (!*current || !window) return;
      // The activity is noted before the task window is launched, whatever the launch then does.
      window->SetLastUsageTime(QLatin1String(l.Code));
      (*current)->LaunchTaskWindow(l.Launch);
    });
  // "Reuse Message...": the send window over the focused task's message.
  window->ActionList().SetHandler(QStringLiteral("actResendMessage"), [window, current] {
    // The focused task has to be positioned on first; if that fails, the send window is not
    // opened.
    if (*current && window && (*current)->PositionOnFocusedTask())
      window->PromptToSendMessage(kStartResendTask, false, nullptr);
  });
  // The recipients of the task being sent, from the sending windows.
  SetShowActiveTaskRecipientsHook([window](QWidget* Owner) {
    // A missing window and no active task both end as 0 and get the same information message.
    const int task = window ? window->GetActiveSendingTaskID() : 0;
    if (task <= 0) {
      ShowUserMessage(TMessageKind::Information, QStringLiteral("Recipients cannot be displayed for this task."),
                      TMessageButtons::OK, Owner);
      return;
    }
    TdmML* db = OpenDatabase();
    // The task is located before the window opens; a closed database and a task that is not found
    // share one error.
    if (!db || !LocateSendTask(*db, task)) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to locate the selected task"), TMessageButtons::OK,
                      Owner);
      return;
    }
    // A task number above zero can only have come from a live window, which is why the window is
    // dereferenced here without another test. It also stands in as parent when no Owner is given.
    ShowSendTaskWindow(Owner ? Owner : window.data(), task, stwActiveRecipients, true,
                       QStringLiteral("Sending Task Recipients"), SendTaskWindowServicesOf(*window));
  });
}
