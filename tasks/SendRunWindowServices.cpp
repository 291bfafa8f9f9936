#include "tasks/SendRunWindowServices.h"

#include <QGuiApplication>

#include "foundation/DebugLogHook.h"

TServiceHook<void(QWidget*)> ShowActiveTaskRecipientsHook{"SetShowActiveTaskRecipientsHook",
                                                          "the recipients of the task being sent"};
TServiceHook<void(const QString&)> ShowSendingLogFileHook{"SetShowSendingLogFileHook",
                                                          "the sending log in the sending-task window"};
TServiceHook<bool(int)> DeleteSendingTaskHook{"SetDeleteSendingTaskHook", "the deletion of a sending task"};

void SetShowActiveTaskRecipientsHook(std::function<void(QWidget*)> Hook) {
  ShowActiveTaskRecipientsHook.Set(std::move(Hook));
}
void SetShowSendingLogFileHook(std::function<void(const QString&)> Hook) { ShowSendingLogFileHook.Set(std::move(Hook)); }
void SetDeleteSendingTaskHook(std::function<bool(int)> Hook) { DeleteSendingTaskHook.Set(std::move(Hook)); }

TSendRunWindowServices& SendRunWindowServices() {
  static TSendRunWindowServices services;
  return services;
}

namespace SendRunWindow {
namespace {
int gDisableSendProgress = 0;
QString gSavedTitle;
}  // namespace

TdmML* Database() { return SendRunWindowServices().Database ? SendRunWindowServices().Database() : nullptr; }
QWidget* MainForm() { return SendRunWindowServices().MainForm ? SendRunWindowServices().MainForm() : nullptr; }
bool IsMinimizedOrInTray() {
  return SendRunWindowServices().IsMinimizedOrInTray && SendRunWindowServices().IsMinimizedOrInTray();
}
int DisableSendProgress() {
  return SendRunWindowServices().DisableSendProgress ? SendRunWindowServices().DisableSendProgress()
                                                     : gDisableSendProgress;
}
void SetDisableSendProgress(int Value) {
  if (SendRunWindowServices().SetDisableSendProgress)
    SendRunWindowServices().SetDisableSendProgress(Value);
  else
    gDisableSendProgress = Value;
}
void SetApplicationTitle(const QString& Title) {
  if (SendRunWindowServices().SetApplicationTitle) return SendRunWindowServices().SetApplicationTitle(Title);
  gSavedTitle = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName(Title);
}
void RestoreApplicationTitle() {
  if (SendRunWindowServices().RestoreApplicationTitle) return SendRunWindowServices().RestoreApplicationTitle();
  QGuiApplication::setApplicationDisplayName(gSavedTitle);
}
void CommenceTimer() {
  if (SendRunWindowServices().CommenceTimer) SendRunWindowServices().CommenceTimer();
}
void RefreshTasksGrid() {
  if (SendRunWindowServices().RefreshTasksGrid) SendRunWindowServices().RefreshTasksGrid();
}
bool AllowPause() { return SendRunWindowServices().AllowPause && SendRunWindowServices().AllowPause(); }
void ShowSendLog() {
  if (SendRunWindowServices().ShowSendLog)
    SendRunWindowServices().ShowSendLog();
  else
    AddToDebugLog(QStringLiteral("SendRunWindow"), QStringLiteral("Service not available: the live sending log"));
}
}  // namespace SendRunWindow
