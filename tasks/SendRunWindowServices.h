#pragma once

#include <QString>

#include <functional>

#include "foundation/ServiceRegistry.h"

class QWidget;
class TdmML;

// What the windows of a sending run need of the main window and the
// settings. The main window fills it at start-up; each empty member has the
// default named beside it.
struct TSendRunWindowServices {
  std::function<TdmML*()> Database;                 // default: none
  std::function<QWidget*()> MainForm;               // default: none
  std::function<bool()> IsMinimizedOrInTray;        // default: false
  // [Toolbox] DisableSendProgress (default 0) and its store (default: kept here).
  std::function<int()> DisableSendProgress;
  std::function<void(int Value)> SetDisableSendProgress;
  // The application title while sending, and back (defaults: the Qt
  // application name is set and put back).
  std::function<void(const QString& Title)> SetApplicationTitle;
  std::function<void()> RestoreApplicationTitle;
  // Tfrmmain.CommenceTimer and the tasks grid's refresh (defaults: nothing).
  std::function<void()> CommenceTimer;
  std::function<void()> RefreshTasksGrid;
  // The sending module allows pausing (a task run) (default: false), and
  // its live sending log (default: nothing, logged).
  std::function<bool()> AllowPause;
  std::function<void()> ShowSendLog;
};
TSendRunWindowServices& SendRunWindowServices();

// The calls with their defaults.
namespace SendRunWindow {
TdmML* Database();
QWidget* MainForm();
bool IsMinimizedOrInTray();
int DisableSendProgress();
void SetDisableSendProgress(int Value);
void SetApplicationTitle(const QString& Title);
void RestoreApplicationTitle();
void CommenceTimer();
void RefreshTasksGrid();
bool AllowPause();
void ShowSendLog();
}  // namespace SendRunWindow

// Services of later windows. Without a provider each reports the missing
// service and leaves things as they are.
// The recipients of the task being sent (the View Recipients buttons are
// disabled while none is installed).
extern TServiceHook<void(QWidget* Owner)> ShowActiveTaskRecipientsHook;
void SetShowActiveTaskRecipientsHook(std::function<void(QWidget* Owner)> Hook);
// A sending log in the sending-task window.
extern TServiceHook<void(const QString& LogFile)> ShowSendingLogFileHook;
void SetShowSendingLogFileHook(std::function<void(const QString& LogFile)> Hook);
// Deletes the task with that Index after its questions; true when deleted.
extern TServiceHook<bool(int TaskIndex)> DeleteSendingTaskHook;
void SetDeleteSendingTaskHook(std::function<bool(int TaskIndex)> Hook);
