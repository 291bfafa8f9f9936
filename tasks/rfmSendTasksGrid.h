#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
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
  std::function<void(int TaskIndex)> ShowTaskProperties;  // the task window on tblSendTasks' task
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

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  int View() const;
  // Runs Step on every selected task from the last to the first, with
  // tblSendTasks on it; Step's false stops the walk. The number done.
  int Walk(const std::function<bool(TdmML& DM, bool Single)>& Step);
  bool Start(bool ClearBatchSize, bool AllowResend);
  void AfterCommand(bool Restart, bool LastStart);
  void SyncDisplayToFocus();

  TSendTasksGridServices fServices;
  QLabel* fHeading;
  QLineEdit* fFilter;
  TXDataGrid* fGrid;
  TSendTasksGridModel* fModel;
  bool fRefreshing = false;
};
