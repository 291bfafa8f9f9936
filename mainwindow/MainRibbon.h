#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "mainwindow/MenuRules.h"
#include "mainwindow/RibbonTables.h"
#include "mainwindow/UtilityCommands.h"

class QAction;
class QMainWindow;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TActionList;

// The main window's ribbon tmsToolbar with its pages and toolbars, the File
// button btnFileMenu and its menu tmsFileMenu, the quick-access toolbar
// tmsQuickToolBar and the form's popup menus, all built from RibbonTables.h
// and bound to the actions of the action list: every button and item takes
// its caption (unless the table gives one), hint, image and state from its
// action. The form's own menu items (captions without an action) run the
// handler the window gives them, and show as not available without one.
class TMainRibbon : public QObject {
  Q_OBJECT
public:
  // What the ribbon asks of the window.
  struct THost {
    std::function<QStringList()> RecentFolders;           // the recent-database list
    std::function<QString()> OpenFolder;                  // the open database's folder ('' none)
    std::function<void(const QString& Folder)> OpenRecent;  // opens a recent entry
    std::function<QList<TStartableTask>()> StartableTasks;
    std::function<void(int TaskID)> StartTask;
    std::function<void()> FileMenuShowing;                 // the File button's click
    std::function<void(const QString& Menu)> MenuShowing;  // a popup menu is about to show
    std::function<void()> HelpClicked;
    std::function<void()> SendingTaskOptionClicked;
    std::function<void()> GroupOptionClicked;
  };

  // Builds the widgets into Window (the ribbon above its central widget).
  // Flags are the window's quick-access flags.
  TMainRibbon(QMainWindow& Window, TActionList& Actions, TQuickButtonFlags& Flags, QMenu* TrayMenu, THost Host);
  ~TMainRibbon() override;

  QWidget* Host() const { return fHost; }
  QTabWidget* Toolbar() const { return tmsToolbar; }
  QToolButton* FileButton() const { return btnFileMenu; }
  QMenu* FileMenu() const { return tmsFileMenu; }
  QToolBar* QuickToolBar() const { return tmsQuickToolBar; }
  QMenu* Menu(const QString& Name) const { return fMenus.value(Name); }
  // The form's own items of that caption, in every menu.
  QList<QAction*> OwnItems(const QString& Caption) const { return fOwnItems.values(Caption); }
  // Gives the own items of that caption their work (enabling them).
  void SetItemHandler(const QString& Caption, std::function<void()> Handler);
  // Applies a menu's preparation rules to its own items.
  void ApplyMenuItemStates(const TMenuItemStates& States);

  // Quick-access buttons follow their row's flag and their action.
  void UpdateQuickButtons();
  QToolButton* QuickButton(int Row) const;
  bool QuickButtonVisible(int Row) const;

  // Fills the menus that are built when they open.
  void FillQuickToolbarMenu();
  void FillRecentDatabaseMenu(QMenu* Menu);
  // The startable tasks as items of Menu (hidden when there are none); with
  // PauseItem the start-task button's separator and pause entry follow.
  void FillStartTaskMenu(QMenu* Menu, bool PauseItem);
  void FillUIStyleMenu();

  // Styles: the style read back from the ribbon's styler; setting the
  // current one does nothing.
  int GetUIStyle() const;
  void SetUIStyle(int Style);
  bool RibbonMinimized() const { return fMinimized; }
  void SetRibbonMinimized(bool Minimized);

private:
  void BuildRibbon();
  void BuildFileMenu();
  void BuildQuickToolBar();
  void BuildPopupMenus(QMenu* TrayMenu);
  QMenu* NewMenu(const QString& Name);
  void AddEntries(QMenu* Menu, const QList<TMenuEntry>& Entries);
  QAction* OwnItem(QMenu* Menu, const TMenuEntry& Entry);
  QMenu* ActionSubMenu(QMenu* Parent, QAction* Source);
  void ApplyStyle(int Style);

  QMainWindow& fWindow;
  TActionList& fActions;
  TQuickButtonFlags& fFlags;
  THost fHostCalls;
  QWidget* fHost = nullptr;
  QTabWidget* tmsToolbar = nullptr;
  QToolButton* btnFileMenu = nullptr;
  QMenu* tmsFileMenu = nullptr;
  QToolBar* tmsQuickToolBar = nullptr;
  QMenu* fRecentSubMenu = nullptr;  // "Recent Mailing Lists" of the File menu
  QHash<QString, QMenu*> fMenus;
  QMultiHash<QString, QAction*> fOwnItems;
  QHash<QString, std::function<void()>> fItemHandlers;
  QList<QAction*> fQuickSlots;  // the toolbar's action of each row's button
  bool fMinimized = false;
  int fExpandedHeight = 0;
};
