#pragma once

#include <QString>
#include <functional>

// What the member database needs of the main window: its progress window and
// status-bar progress, its cancel flags and window captions. The main window
// installs the hooks; an empty hook gives the default named beside it. Debug
// entries go through foundation/DebugLogHook.
struct TMainWindowServices {
  // Shows or advances the progress window; false once the user cancelled
  // (default: true, nothing shown).
  std::function<bool(const QString& Caption, const QString& Text, int Position, int Max, bool PumpEveryCall,
                     bool AllowCancel)>
      ShowProgress;
  std::function<void(bool Beep)> HideProgress;                                  // default: nothing
  std::function<void()> ShowProgressError;                                      // default: nothing
  std::function<void(int Position, int Max, bool Visible, bool Sending)> ShowStatusProgress;  // default: nothing
  std::function<void()> HideStatusProgress;                                     // default: nothing
  // A progress window is open, and its title (defaults: none, nothing).
  std::function<bool()> IsProgressShown;
  std::function<void(const QString&)> SetProgressTitle;
  // The caption of the active window (defaults: '', nothing).
  std::function<QString()> ActiveWindowCaption;
  std::function<void(const QString&)> SetActiveWindowCaption;
  // The main window's caption (default: nothing).
  std::function<void(const QString&)> SetMainCaption;
  // The main window's progress-cancelled flag (default: a flag kept here).
  std::function<bool()> OperationCancelled;
  std::function<void(bool)> SetOperationCancelled;
  // Tfrmmain.SetSearchCancelled (default: nothing).
  std::function<void(bool)> SetSearchCancelled;
  // Processes pending window messages (default: the Qt event loop's).
  std::function<void()> ProcessMessages;
};

// The installed services; fields may be empty.
TMainWindowServices& MainWindowServices();

// The services with their defaults, named as the main window names them.
namespace MainWindow {
bool ShowProgress(const QString& Caption, const QString& Text, int Position, int Max, bool PumpEveryCall,
                  bool AllowCancel);
void HideProgress(bool Beep);
void ShowProgressError();
void ShowStatusProgress(int Position, int Max, bool Visible, bool Sending);
void HideStatusProgress();
bool IsProgressShown();
void SetProgressTitle(const QString& Title);
QString ActiveWindowCaption();
void SetActiveWindowCaption(const QString& Caption);
void SetMainCaption(const QString& Caption);
bool OperationCancelled();
void SetOperationCancelled(bool Value);
void SetSearchCancelled(bool Value);
void ProcessMessages();
}  // namespace MainWindow
