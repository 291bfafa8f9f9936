#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>

#include "mainwindow/UtilityCommands.h"

// The preparation of the main window's menus just before they open and the
// small layout and text rules of its ribbon and status bar, as plain
// functions of what the window shows.

// ---- quick-access toolbar

// The flags of a first start: the rows shown at first.
TQuickButtonFlags DefaultQuickButtonFlags();
// An item of popQuickToolbar: its row (also its tag), caption and check.
struct TQuickMenuItem {
  int Row = 0;
  QString Caption;
  bool Checked = false;
};
// One item per row, leaving out rows 2, 4, 5 and 17 while their action
// (actNewSMS, actAddFromOutlook, actSyncWithOutlook, actCloseToTray) is
// hidden.
QList<TQuickMenuItem> QuickToolbarMenuItems(const TQuickButtonFlags& Flags, const QStringList& HiddenActions);
// A quick-access button shows when its row is marked visible and its action
// is visible; a button that opens a menu follows its row alone.
bool QuickButtonShown(int Row, const TQuickButtonFlags& Flags, bool ActionVisible);

// ---- recent databases

// The recent folders a recent-database menu offers: all but the open one.
QStringList RecentDatabaseMenuFolders(const QStringList& Recent, const QString& OpenFolder);

// ---- ribbon

// The help topic of the ribbon's help button for the view.
QString ToolbarHelpTopic(int Mode);

// ---- status bar

struct TStatusPanelWidths {
  int Panel0 = 0, Panel1 = 100, Panel2 = 0;
};
// Panel 2 the smaller of 40 % of the bar and 300 pixels at Dpi; panel 0 the
// rest after panels 1 and 2 (never below 0).
TStatusPanelWidths StatusPanelWidths(int BarWidth, int Dpi);
// The hint over a status-bar panel: panel 2 the outbox label's hint, panel 1
// "Processing: " with the progress and "%", others their own hint.
QString StatusPanelHint(int Panel, int Progress, const QString& OutboxHint, const QString& OwnHint);
// A hint without a line break wrapped at 120 characters, breaking after
// blanks, commas, hyphens and full stops; one with a line break unchanged.
QString WrapHintText(const QString& Hint);

// ---- properties panels

// The panel flag that closing the properties panel clears in a view.
enum class TPropertiesFlag { None, Member, Task, Group };
TPropertiesFlag PropertiesFlagOfMode(int Mode);

// ---- popup menus

// What a menu's own items show: by caption.
struct TMenuItemState {
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
};
using TMenuItemStates = std::map<QString, TMenuItemState>;

// The member grid's popRightClick.
struct TRightClickState {
  bool CheckColumnShown = false;
  int SelectedRows = 0;
  bool FocusedChecked = false;  // the focused member's check box
  int Mode = 0;
  int CustomFilter = 0;         // the custom filter of the Other Filters view (49 and 50 excluded)
  bool ShowAdvancedMenuItems = false;
};
TMenuItemStates RightClickMenuRules(const TRightClickState& S);

// The mode tree's popDisplayMode.
struct TDisplayModeState {
  int DebugLevel = 0;  // 0 off, 1 normal, 2 detailed
  bool ConfirmAllAutomatedActions = false;
  int Mode = 0;
  bool SendNowEnabled = false;
};
TMenuItemStates DisplayModeMenuRules(const TDisplayModeState& S);

// popMainGraph: the chart items are enabled only with a chart.
TMenuItemStates MainGraphMenuRules(bool HasChart);

// ---- start-task menus

// The filter of the sending-task table to the startable e-mail tasks.
QString StartableTaskFilter();
// A task of the table that a start-task menu lists: its ID and display name.
struct TStartableTask {
  int TaskID = 0;
  QString Name;
  QString Hint;
};
// The items of a "Start Sending Task" menu: the tasks with a name, in order.
QList<TStartableTask> StartTaskMenuItems(const QList<TStartableTask>& Tasks);
