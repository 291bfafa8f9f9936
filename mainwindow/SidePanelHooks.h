#pragma once

#include <QString>

#include <functional>

class QAbstractItemView;
class QWidget;

// The contents of the main window's side panels come from the subsystems
// that own them (help pages, sending tasks, history and log grids,
// statistics); each installs a hook that makes its content for a panel.

// What a subsystem puts into a side panel. Every member but Widget may be
// empty.
struct TSidePanelContent {
  QWidget* Widget = nullptr;  // made with the panel as its parent; freed with it
  // Shows the page of a mode (see the panels' page tables).
  std::function<void(int Page)> SetPage;
  // Reloads what the panel shows.
  std::function<void()> Refresh;
  // The grid the panel shows now; null when none.
  std::function<QAbstractItemView*()> CurrentGrid;
  // The grid showing a table of the member database (by its component name,
  // e.g. "tblErrors"); null when none.
  std::function<QAbstractItemView*(const QString& TableName)> GridForTable;
  // The panel's own update of the commands it decides.
  std::function<void()> UpdateCommands;
  // The group selected in the panel ('' none; statistics only).
  std::function<QString()> SelectedGroupName;
  // The main window's copy key in the panel's views (sending tasks only).
  std::function<void()> Copy;
};

enum class TSidePanelKind { Help, SendingTasks, HistoryLogs, Statistics };

using TSidePanelFactory = std::function<TSidePanelContent(QWidget* Parent)>;

// Installs the maker of a panel's content; an empty one restores the
// placeholder.
void SetHelpPanelHook(TSidePanelFactory Hook);
void SetSendTasksPanelHook(TSidePanelFactory Hook);
void SetHistoryGridsPanelHook(TSidePanelFactory Hook);
void SetStatisticsPanelHook(TSidePanelFactory Hook);

// The content of a panel made in Parent: the installed one, else a label
// saying the panel is not built yet (and the missing service logged).
TSidePanelContent CreateSidePanelContent(TSidePanelKind Kind, QWidget* Parent);
