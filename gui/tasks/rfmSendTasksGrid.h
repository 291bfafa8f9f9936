#pragma once

#include <QList>
#include <QWidget>

#include <functional>

#include "tasks/SendTaskProperties.h"
#include "tasks/SendTasksGridCommands.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class TSendTasksGridModel;
class TXDataGrid;
class TdmML;

// What the grid asks of the main window.
struct TSendTasksGridServices {
  std::function<TdmML*()> Database;         // the open member database, null when none
  std::function<int()> Mode;                // the main window's mode: 8..11 the task views
  std::function<int()> ActiveTaskID;        // the task being sent, 0 none
  std::function<int()> LivePercent;         // its live percentage
  std::function<QString()> LiveText;        // its live progress text
  std::function<int()> AwaitingRecipients;  // the scheduler's count, -1 none
  std::function<QString()> SchedulerNote;   // the scheduler's note
  std::function<QString()> SmsGatewayName;
  std::function<int()> ArchiveKeepCount;    // [Database] WhenArchiveKeepRecipientsMaxCount
  std::function<void(const QString&)> SetCountText;
  std::function<void(bool LastStartSucceeded)> CommenceTimer;  // re-arms the timers as a user start
  std::function<void()> TasksChanged;       // the properties panel and the commands follow
  // The task window on tblSendTasks' task with a launch (TSendTaskWindowLaunch).
  std::function<void(int TaskIndex, int Launch)> ShowTaskProperties;
  // The grid's enabling table applied to the main window's actions.
  std::function<void(const QList<TSendTasksCommandState>&)> ApplyCommands;
  std::function<QAction*(const QString& Name)> Action;    // a main window action, null none
  std::function<void(const QString& Name)> RunCommand;    // runs an action when it is enabled
  std::function<bool()> LimitsSet;           // sending hours set or a period count limit active
  std::function<void(const QString& Tag)> ReportActivity;  // user activity by its tag
  std::function<TSendTaskPropertySettings()> PropertySettings;  // of the exported rows
  std::function<void(TXDataGrid* Grid)> ShowColumnSelector;     // shows or hides the column chooser
};

// "Message Sending Tasks": the task views' grid over tblSendTasks_Display,
// filtered by the view and the filter box, and the commands on the selected
// tasks, each walked from the last to the first.
class TrfmSendTasksGrid : public QWidget {
  Q_OBJECT
public:
  TrfmSendTasksGrid(QWidget* Parent, TSendTasksGridServices Services);
  ~TrfmSendTasksGrid() override;

  // Applies the view's filter and the text filter and reads the rows.
  void Refresh();
  TXDataGrid* Grid() const { return fGrid; }
  TSendTasksGridModel* Model() const { return fModel; }
  // The Indexes of the selected tasks, in the grid's order.
  QList<int> SelectedTaskIndexes() const;
  // Selects the task's row; false when it is not shown.
  bool SelectTask(int Index);

  // The commands on the selected tasks; false when nothing was done.
  bool SendNow();
  bool SendToAll();
  bool RestartSending();
  bool PauseSending();
  bool DeleteTasks();
  bool ArchiveTasks();
  bool UnarchiveTasks();
  // Task Properties... (also double-click and Enter) on the focused task;
  // refused for the task being sent.
  bool OpenTaskProperties();
  // The task window on the focused task with Launch (TSendTaskWindowLaunch):
  // Print Message... and the sending report opened, e-mailed or saved;
  // refused alike.
  bool LaunchTaskWindow(int Launch);
  // tblSendTasks on the focused task, refused for the task being sent; false
  // when refused.
  bool PositionOnFocusedTask() { return PositionFocusedTask() != nullptr; }
  // Edit Schedule... and Edit Message... on the focused task, refused alike.
  bool EditSchedule();
  bool EditMessage();
  // Asks about overriding the sending limits; on Yes sets the one-time
  // override and runs Send Now.
  bool SendWithoutISPLimits();
  // Asks for the minutes to pause all sending (0 clears the pause); false
  // when cancelled.
  bool PauseAllUntil();
  // Export Sending Tasks...: the selected tasks' property rows as CSV in the
  // file chosen; false when cancelled or not written.
  bool ExportTasks();
  // Writes the captions line and one line per task to FileName.
  bool ExportTasksToFile(const QList<int>& TaskIndexes, const QString& FileName);
  // The recipients of the selected tasks on the clipboard, one task a line.
  bool CopyRecipients();
  // The first task whose name, subject or body holds Text (ignoring case)
  // becomes current and is opened; false when none does.
  bool FindTask(const QString& Text);

  // The grid's enabling table, given to ApplyCommands.
  void UpdateCommands();
  TSendTasksSelection Selection() const;
  // Sorts by Column: an unsorted column descending, a sorted one ascending.
  void SortByColumn(int Column);
  // The stored layout of the view, or the default columns and order.
  void LoadLayout();
  void SaveLayout();
  QMenu* RowMenu() const { return fRowMenu; }
  QMenu* HeaderMenu() const { return fHeaderMenu; }
  // Opens the task menu (a row) or the header menu at Pos of the viewport
  // or header; the menu shown, null none.
  QMenu* ShowRowMenu(const QPoint& Pos);
  QMenu* ShowHeaderMenu(const QPoint& Pos);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  int View() const;
  // tblSendTasks on the focused task, refused for the task being sent; the
  // database, null when refused.
  TdmML* PositionFocusedTask();
  // Runs Step on every selected task from the last to the first, with
  // tblSendTasks on it; Step's false stops the walk. The number done.
  int Walk(const std::function<bool(TdmML& DM, bool Single)>& Step);
  bool Start(bool ClearBatchSize, bool AllowResend);
  void AfterCommand(bool Restart, bool LastStart);
  void SyncDisplayToFocus();
  void BuildMenus();
  void ApplySort(int Column, Qt::SortOrder Order);
  void Activity(const char* Tag);

  TSendTasksGridServices fServices;
  QLabel* fHeading;
  QLineEdit* fFilter;
  TXDataGrid* fGrid;
  TSendTasksGridModel* fModel;
  QMenu* fRowMenu;
  QMenu* fHeaderMenu;
  int fHeaderColumn = -1;      // the column the header menu is for
  QString fLayoutName;         // the layout applied, '' none yet
  bool fRefreshing = false;
};
