/*
 * Passes progress, caption, cancel and message-pump calls on to hooks held in one shared object,
 * and falls back to a default where a hook is empty. A hook is looked up at the moment of the
 * call, so it can be installed or replaced at run time without telling the callers. Code that runs
 * with no main window therefore works unchanged and just shows nothing.
 */
#include "memberdb/MainWindowServices.h"

#include <QCoreApplication>

namespace {
bool gOperationCancelled = false;
}  // namespace

TMainWindowServices& MainWindowServices() {
  static TMainWindowServices services;
  return services;
}

namespace MainWindow {

bool ShowProgress(const QString& Caption, const QString& Text, int Position, int Max, bool PumpEveryCall,
                  bool AllowCancel) {
  const auto& hook = MainWindowServices().ShowProgress;
  // With no hook the answer is true, so a caller's loop goes on as if nobody had cancelled.
  return hook ? hook(Caption, Text, Position, Max, PumpEveryCall, AllowCancel) : true;
}

void HideProgress(bool Beep) {
  if (const auto& hook = MainWindowServices().HideProgress) hook(Beep);
}

void ShowProgressError() {
  if (const auto& hook = MainWindowServices().ShowProgressError) hook();
}

void ShowStatusProgress(int Position, int Max, bool Visible, bool Sending) {
  if (const auto& hook = MainWindowServices().ShowStatusProgress) hook(Position, Max, Visible, Sending);
}

void HideStatusProgress() {
  if (const auto& hook = MainWindowServices().HideStatusProgress) hook();
}

bool IsProgressShown() {
  const auto& hook = MainWindowServices().IsProgressShown;
  return hook && hook();
}

void SetProgressTitle(const QString& Title) {
  if (const auto& hook = MainWindowServices().SetProgressTitle) hook(Title);
}

QString ActiveWindowCaption() {
  const auto& hook = MainWindowServices().ActiveWindowCaption;
  return hook ? hook() : QString();
}

void SetActiveWindowCaption(const QString& Caption) {
  if (const auto& hook = MainWindowServices().SetActiveWindowCaption) hook(Caption);
}

void SetMainCaption(const QString& Caption) {
  if (const auto& hook = MainWindowServices().SetMainCaption) hook(Caption);
}

// Install this hook together with SetOperationCancelled; with just one of them, values are written
// to one place and read from another.
bool OperationCancelled() {
  const auto& hook = MainWindowServices().OperationCancelled;
  return hook ? hook() : gOperationCancelled;
}

void SetOperationCancelled(bool Value) {
  if (const auto& hook = MainWindowServices().SetOperationCancelled)
    hook(Value);
  else
    gOperationCancelled = Value;
}

void SetSearchCancelled(bool Value) {
  if (const auto& hook = MainWindowServices().SetSearchCancelled) hook(Value);
}

void ProcessMessages() {
  // The Qt default needs an application object; without one the call does nothing.
  if (const auto& hook = MainWindowServices().ProcessMessages)
    hook();
  else if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

}  // namespace MainWindow
