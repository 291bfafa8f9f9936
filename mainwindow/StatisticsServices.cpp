/*
 * Joins the statistics view to the main window. InstallStatisticsServices registers a factory that
 * builds the view when a side panel asks for it, and gives the window's commands and menu items
 * their handlers. The view reaches the database, settings, actions and mail through a set of
 * callbacks made by HostOf. The handlers look the view up each time they run, so they can be
 * installed before it exists; chart commands are offered to the home page first. The hooks are
 * global and are cleared when the window that installed them last is destroyed.
 */
#include "mainwindow/StatisticsServices.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include <memory>

#include "foundation/Exceptions.h"
#include "foundation/ShellRoutines.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/DatabasePropertiesHooks.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/HomeChartMenu.h"
#include "mainwindow/HomePageCommands.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanelHooks.h"
#include "mainwindow/SidePanels.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "sending/mailsend/dmMailSend.h"

namespace {

// Counts installations, so that a window being destroyed can tell whether the global hooks are
// still its own.
int gInstalledFor = 0;
constexpr int kGraphsMode = 21;  // the statistics view's group information

// Null without a data module or an open database. The view calls this through its host whenever it
// needs the database, so it does not hold on to one that was closed.
TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

// Gathers values from several settings groups into the one record the view works with. It is a
// copy: changes made by the view reach the settings only through StoreSettings.
TStatisticsSettings LoadSettings(const TSettingsRecords& R) {
  const TStatsChartSettings& c = R.StatsCharts;
  TStatisticsSettings s;
  s.Flags.TimeScale = c.StatsChartsTimeScale;
  s.Flags.Style = c.StatsChartsStyle;
  s.Flags.PieStyle = c.StatsChartsPieStyle;
  s.Flags.VerticalLabels = c.StatsChartsVerticalLabels;
  s.Flags.ShowLegends = c.StatsChartsShowLegends;
  s.Flags.ShowBounces = c.StatsChartsShowBounces;
  s.Flags.ShowAdminDeletes = c.StatsChartsShowAdminDeletes;
  s.Flags.ShowSendBounces = c.StatsChartsShowSendBounces;
  s.Flags.ShowSendResponses = c.StatsChartsShowSendResponses;
  s.Flags.StackColumns = c.StatsChartsStackColumns;
  s.ActivityGridHeight = c.StatsChartsActivityGridHeight;
  s.SendingGridHeight = c.StatsChartsSendingGridHeight;
  s.MainChartUniqueOnly = R.Charts.MainChartUniqueOnly;
  s.UseOlderExcelExport = R.Debug.UseOlderExcelExport;
  s.GroupColumns = c.StatsChartsGroupColumns;
  s.GroupGraphHeight = c.StatsChartsGroupGraphHeight;
  s.GroupPanelWidth = c.StatsChartsGroupPanelWidth;
  s.IncludeTime = R.Display.IncludeTime;
  s.NoButtonGlyphs = R.Window.DisableAllButtonGlyphs;
  TGroupCellSettings& cells = s.GroupCells;
  cells.SubscribeAck = R.Automated.SubAcknowledgement;
  cells.UnsubscribeAck = R.Automated.UnsubAcknowledgement;
  cells.Welcome = R.Automated.SendWelcomeMessageForUnassignedGroups;
  cells.Reminder = R.Automated.SendReminderForUnassignedGroups;
  cells.DoubleOptIn = R.OptIn.SubscribeDoubleOptIn;
  cells.DoubleOptOut = R.OptIn.UnsubscribeDoubleOptIn;
  cells.MemberSending = R.MemberSending.AllowMemberSending;
  // The default sending profile the grey cells name.
  TSendingProfile profile;
  // The result is not tested; the name is read from the local profile whatever the call did to it.
  SendingProfiles().GetProfile(kAdminRole, profile);
  cells.DefaultProfileName = profile.GetName();
  const TSmtpAddress sender = SendingProfiles().GetSenderAddress(kAdminRole);
  cells.DefaultSenderAddress = GetSmtpAddressText(sender);
  cells.DefaultSenderName = sender.Name;
  // Looks the profile up on each call, so a renamed profile shows its new name. An ID that cannot
  // be loaded gives an empty name.
  cells.ProfileName = [](int ID) {
    TSendingProfile p;
    return SendingProfiles().LoadProfile(ID, p) ? p.GetName() : QString();
  };
  return s;
}

// Writes back the chart flags and the grid and panel sizes only. The group cell values, the
// unique-only choice, the export choice and the display options are read by LoadSettings but not
// stored, so a change the view made to them would be lost.
void StoreSettings(const TStatisticsSettings& s, TSettingsRecords& R) {
  TStatsChartSettings& c = R.StatsCharts;
  c.StatsChartsTimeScale = quint8(s.Flags.TimeScale);
  c.StatsChartsStyle = quint8(s.Flags.Style);
  c.StatsChartsPieStyle = quint8(s.Flags.PieStyle);
  c.StatsChartsVerticalLabels = s.Flags.VerticalLabels;
  c.StatsChartsShowLegends = s.Flags.ShowLegends;
  c.StatsChartsShowBounces = s.Flags.ShowBounces;
  c.StatsChartsShowAdminDeletes = s.Flags.ShowAdminDeletes;
  c.StatsChartsShowSendBounces = s.Flags.ShowSendBounces;
  c.StatsChartsShowSendResponses = s.Flags.ShowSendResponses;
  c.StatsChartsStackColumns = s.Flags.StackColumns;
  c.StatsChartsActivityGridHeight = s.ActivityGridHeight;
  c.StatsChartsSendingGridHeight = s.SendingGridHeight;
  c.StatsChartsGroupColumns = s.GroupColumns;
  c.StatsChartsGroupGraphHeight = s.GroupGraphHeight;
  c.StatsChartsGroupPanelWidth = s.GroupPanelWidth;
}

// The callbacks hold guarded pointers, as the view may call them while the window or panel is
// going away. With the window gone they answer with defaults, null or nothing. Panel may be null,
// as it is for a view made just for one report.
TStatisticsHost HostOf(Tfrmmain& Window, QPointer<TSidePanel> Panel) {
  QPointer<Tfrmmain> window(&Window);
  TStatisticsHost host;
  host.Database = [] { return OpenDatabase(); };
  host.LoadSettings = [window] { return window ? LoadSettings(window->Settings().Records()) : TStatisticsSettings(); };
  host.StoreSettings = [window](const TStatisticsSettings& S) {
    if (window) StoreSettings(S, window->Settings().Records());
  };
  host.Action = [window](const QString& Name) -> QAction* {
    if (!window) return nullptr;
    // The action list is asked first; actions that are only child objects of the window, such as
    // menu items named by NameMenuItems, may be found by object name after that.
    if (QAction* a = window->ActionList().Action(Name)) return a;
    return window->findChild<QAction*>(Name);
  };
  host.ApplyActions = [window](const TStatsActionChanges& Changes) {
    if (!window) return;
    // The view has its own change type, so it does not depend on the window's action list; the
    // fields are carried over one by one. A field added to one type must be copied here too.
    TActionChanges changes;
    for (auto it = Changes.begin(); it != Changes.end(); ++it) {
      TActionChange& c = changes[it.key()];
      c.Visible = it->Visible;
      c.Enabled = it->Enabled;
      c.Checked = it->Checked;
      c.Caption = it->Caption;
    }
    window->ActionList().Apply(changes);
  };
  host.ExecuteAction = [window](const QString& Name) {
    if (window) window->ActionList().Execute(Name);
  };
  host.SetPageTitle = [window, Panel](const QString& Title) {
    if (Panel) Panel->SetPageTitle(Title);
    // The caption is refreshed even when there is no panel to take the title.
    if (window) window->UpdateMainCaption();
  };
  host.EmailFile = [window](const QString& File, const QString& Subject) {
    TdmMailSend* module = window ? CreatedmMailSend(*window) : nullptr;
    // False when the window is gone or no mail module could be had, so the view can tell that the
    // file was not mailed.
    return module && module->EmailFiles(true, QString(), true, {File}, QString(), Subject);
  };
  host.OpenFile = [window](const QString& File) { ShellOpen(window, File); };
  host.GroupPropertiesShown = [window] {
    QAction* a = window ? window->ActionList().Action(QStringLiteral("actShowGroupProperties")) : nullptr;
    // Counts as shown unless a checkable action is there and unchecked. A missing action therefore
    // does not hide the properties.
    return !a || !a->isCheckable() || a->isChecked();
  };
  return host;
}

// Runs a command of the view; an error it raises is shown.
void Run(Tfrmmain& Window, const std::function<void(TfraStatistics&)>& Work) {
  // Without a view the command does nothing and shows no message. Errors stop here, since the
  // callers are action handlers with nobody above them to report to.
  TfraStatistics* frame = StatisticsFrame(Window);
  if (!frame) return;
  try {
    Work(*frame);
  } catch (const EError& e) {
    ShowUserMessage(TMessageKind::Error, e.MessageText());
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(e.what()));
  }
}

// A report runs on the panel shown, or on one made for it and freed after.
void Report(Tfrmmain& Window, const QString& Action, bool AllGroups) {
  int kind = Window.ActionList().Tag(Action);
  // Used only when the action list gives a negative tag. "actGroupReportEmail" then gives 2, a
  // name ending in "Save" 0, one ending in "Props" 10, and the preview commands 5.
  if (kind < 0)  // the tags the window gives the report commands
    kind = Action.endsWith(QLatin1String("Email")) ? 2 : Action.endsWith(QLatin1String("Save")) ? 0
           : Action.endsWith(QLatin1String("Props")) ? 10 : 5;
  TfraStatistics* frame = StatisticsFrame(Window);
  // Declared outside the block so that a view made here lives until the report is finished. It has
  // no parent, so this pointer alone frees it.
  std::unique_ptr<TfraStatistics> own;
  if (!frame) {
    own = std::make_unique<TfraStatistics>(HostOf(Window, nullptr), nullptr);
    frame = own.get();
  }
  QString group;
  // An empty name stands for all groups. For a single group the view's own choice comes first; the
  // group tree is asked only if that is empty and the window is not in a statistics mode. With no
  // node selected the name stays empty.
  if (!AllGroups) {
    group = frame->GetCurrentGroupName();
    if (group.isEmpty() && !IsStatisticsMode(Window.GetCurrentMode()))
      if (TXjvTreeNode* node = Window.GroupTree()->SelectedNode()) group = node->text(0);
  }
  try {
    frame->CreateGroupReport(group, kind);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(e.what()));
  }
}

void NameMenuItems(Tfrmmain& Window, const QString& Menu, const QStringList& Names) {
  QMenu* menu = Window.Ribbon().Menu(Menu);
  if (!menu) return;
  int i = 0;
  // Names are given by position, and separators use none up: an item, a separator and an item take
  // the first two names. The list must follow the order of the menu; surplus items stay unnamed
  // and surplus names are dropped.
  for (QAction* item : menu->actions())
    if (!item->isSeparator() && i < Names.size()) item->setObjectName(Names.at(i++));
}

}  // namespace

// Null while no statistics panel exists or it holds no view. The result belongs to the panel, so
// it is looked up anew and not stored.
TfraStatistics* StatisticsFrame(Tfrmmain& Window) {
  TSidePanel* panel = Window.SidePanels().StatisticsPanel();
  return panel ? panel->findChild<TfraStatistics*>() : nullptr;
}

// Needs the window's action list, ribbon and side panels to exist already. The handlers keep a
// reference to the window and so must not run after it is gone.
void InstallStatisticsServices(Tfrmmain& Window) {
  const int installation = ++gInstalledFor;
  SetStatisticsPanelHook([&Window](QWidget* Parent) {
    // Parent owns the view. If Parent is not a TSidePanel the cast gives null, and the view works
    // without a page title.
    auto* frame = new TfraStatistics(HostOf(Window, dynamic_cast<TSidePanel*>(Parent)), Parent);
    QPointer<TfraStatistics> f(frame);
    TSidePanelContent content;
    content.Widget = frame;
    // These callbacks are kept by the panel's side and can outlast the view, so each tests the
    // guarded pointer and falls back to doing nothing, null or an empty name.
    content.SetPage = [f](int Page) {
      if (f) f->ShowPage(Page);
    };
    content.Refresh = [f] {
      if (f) f->InvalidatePages(false);
    };
    content.CurrentGrid = [f]() -> QAbstractItemView* { return f ? f->GetCurrentGrid() : nullptr; };
    content.UpdateCommands = [f] {
      if (f) f->UpdateActions();
    };
    content.SelectedGroupName = [f] { return f ? f->GetCurrentGroupName() : QString(); };
    return content;
  });
  TActionList& actions = Window.ActionList();
  // Captures the window by reference but the work by value, as the function objects outlive this
  // call.
  const auto on = [&Window, &actions](const char* Name, std::function<void(TfraStatistics&)> Work) {
    actions.SetHandler(QLatin1String(Name), [&Window, Work] { Run(Window, Work); });
  };
  on("actStatisticsPrevious", [](TfraStatistics& f) { f.MovePeriod(false); });
  on("actStatisticsNext", [](TfraStatistics& f) { f.MovePeriod(true); });
  on("actPrintStatisticsGraph", [](TfraStatistics& f) { f.PrintCurrentChart(); });
  on("actPrintStatisticsGrid", [](TfraStatistics& f) { f.PrintCurrentGrid(); });
  on("actExportStatisticsGraph", [](TfraStatistics& f) { f.ExportCurrentChart(); });
  on("actExportStatisticsGrid", [](TfraStatistics& f) { f.ExportCurrentGrid(); });
  on("actStatisticsGroupColumns", [](TfraStatistics& f) { f.ShowGroupColumnsMenu(); });
  on("actStatisticsHideEmpty", [](TfraStatistics& f) { f.ToggleHideEmpty(); });
  // The chart commands change the home page while it shows.
  const auto chart = [&Window, &actions](const char* Name, THomeChartCommand Home,
                                         std::function<void(TfraStatistics&)> Work) {
    actions.SetHandler(QLatin1String(Name), [&Window, Home, Work] {
      // RunHomePageChartCommand answers true when it has dealt with the command; only otherwise
      // does the statistics view get it. One click thus never changes both.
      if (!RunHomePageChartCommand(Window, Home, 0)) Run(Window, Work);
    });
  };
  chart("actRotateLabels", THomeChartCommand::RotateLabels, [](TfraStatistics& f) { f.ToggleVerticalLabels(); });
  on("actStackColumns", [](TfraStatistics& f) { f.ToggleStackColumns(); });
  chart("actShowLegend", THomeChartCommand::ShowLegend, [](TfraStatistics& f) { f.ToggleLegends(); });
  on("actShowBounces", [](TfraStatistics& f) { f.ToggleBounces(); });
  on("actShowDeletes", [](TfraStatistics& f) { f.ToggleDeletes(); });
  on("actShowResponses", [](TfraStatistics& f) { f.ToggleResponses(); });
  // These two buttons only open their menu at the mouse pointer; the choice itself is handled by
  // the items set up below.
  for (const char* name : {"actTimeScale", "actChartStyle"}) {
    const QString menu = QLatin1String(name) == QLatin1String("actTimeScale") ? QStringLiteral("popTimeScale")
                                                                              : QStringLiteral("popChartStyle");
    actions.SetHandler(QLatin1String(name), [&Window, menu] {
      if (QMenu* m = Window.Ribbon().Menu(menu)) m->popup(QCursor::pos());
    });
  }
  // Must come after the ribbon has built its menus, since a menu that is not found is skipped
  // without a message.
  NameMenuItems(Window, QStringLiteral("popTimeScale"),
                {"tbiTimeDays", "tbiTimeWeeks", "tbiTimeMonths", "tbiTime3Months", "tbiTime12Months"});
  NameMenuItems(Window, QStringLiteral("popChartStyle"), {"tbiChart2D", "tbiChart3D", "tbiChart3DEnh"});
  // The position in the list is the value passed on, so the order matters: "Monthly" is item 2 and
  // calls SetTimeScale(2). The texts are also the keys by which the ribbon finds its items.
  const QStringList scales = {"Daily", "Weekly", "Monthly", "Quarterly", "Annually"};
  for (int i = 0; i < scales.size(); ++i)
    Window.Ribbon().SetItemHandler(scales.at(i), [&Window, i] {
      if (!RunHomePageChartCommand(Window, THomeChartCommand::TimeScale, i))
        Run(Window, [i](TfraStatistics& f) { f.SetTimeScale(i); });
    });
  // Same scheme as the time scales: "Offset 3D" sets chart style 2.
  const QStringList styles = {"Flat", "3D", "Offset 3D"};
  for (int i = 0; i < styles.size(); ++i)
    Window.Ribbon().SetItemHandler(styles.at(i), [&Window, i] {
      if (!RunHomePageChartCommand(Window, THomeChartCommand::ChartStyle, i))
        Run(Window, [i](TfraStatistics& f) { f.SetChartStyle(i); });
    });
  for (const char* name : {"actAllGroupsReportPreview", "actAllGroupsReportEmail", "actAllGroupsReportSave",
                           "actAllGroupsReportProps"}) {
    // Copied into a QString that the handler keeps, because Report works out the kind of report
    // from the action's name.
    const QString action = QLatin1String(name);
    actions.SetHandler(action, [&Window, action] { Report(Window, action, true); });
  }
  for (const char* name : {"actGroupReportPreview", "actGroupReportEmail", "actGroupReportSave", "actGroupReportProps"}) {
    const QString action = QLatin1String(name);
    actions.SetHandler(action, [&Window, action] { Report(Window, action, false); });
  }
  // "Graphs..." of the properties window: the statistics view.
  SetStatisticsGraphsHook([&Window] { Window.GoToMode(kGraphsMode); });
  InstallHomeChartMenu(Window);
  // Captures the number and not the window, which is already being destroyed when this runs. If
  // window 1 goes after window 2 was installed, 1 differs from 2 and the hooks of window 2 stay in
  // place.
  QObject::connect(&Window, &QObject::destroyed, [installation] {
    if (installation != gInstalledFor) return;
    SetStatisticsPanelHook({});
    SetStatisticsGraphsHook({});
  });
}
