#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QProgressBar;
class TProgressWindow;

// What the progress services need of the main window and its status bar.
// An empty hook gives the default named beside it.
struct TProgressHost {
  // Makes the progress dialog (default: the program's installed progress
  // window, else none; progress is then only counted).
  std::function<std::unique_ptr<TProgressWindow>()> CreateProgressWindow;
  std::function<bool()> IsMinimizedOrInTray;               // default: not
  std::function<bool()> IsDebugPanelVisible;               // default: not
  std::function<void(const QString&)> SetApplicationTitle; // default: the application's display name
  std::function<void()> RestoreApplicationTitle;           // default: nothing
  std::function<void()> ProcessMessages;                   // default: the Qt event loop's pending events
  std::function<void()> Beep;                              // default: the system beep
  // Status bar panel 2 and panel 0 (defaults: nothing).
  std::function<void()> ShowProcessingText;
  std::function<void()> ClearProcessingText;
  std::function<void(const QString&)> SetProcessingText;
  std::function<void(const QString&)> SetStatusHint;
};

// The progress dialog with the application-title percentage and the
// status-bar progress that long operations call. Updates closer together
// than one second are dropped, so one call per record is cheap; pending
// window messages are processed at most every 2.5 s unless asked for.
// Times come from the program's clock. Nothing here raises.
class TProgressServices {
public:
  explicit TProgressServices(TProgressHost Host = {});
  ~TProgressServices();
  TProgressServices(const TProgressServices&) = delete;
  TProgressServices& operator=(const TProgressServices&) = delete;

  TProgressHost Host;
  // The user pressed Cancel in a progress window.
  bool OperationCancelled = false;
  // Setting BeepOnCompletingSlowOperation.
  bool BeepOnCompletingSlowOperation = false;
  // The progress bar of status panel 1 (none: its position is only kept).
  void SetStatusProgressBar(QProgressBar* Bar) { fStatusBar = Bar; }

  // Shows or advances the progress; false once the user has cancelled.
  bool ShowProgress(const QString& Caption, const QString& Text, int Position, int Max, bool PumpEveryCall,
                    bool AllowCancel);
  // The worker behind the other calls; Show false closes the window.
  void UpdateProgress(bool Show, const QString& Caption, const QString& Text, int Position, int Max,
                      bool AllowCancel, bool PumpEveryCall);
  // Closes the window, restores the application title, with Beep BeepIfEnabled.
  void HideProgress(bool Beep);
  // An open progress window goes to its error state.
  void ShowProgressError();
  void BeepIfEnabled();
  void ShowStatusProgress(int Position, int Max, bool Visible, bool Sending);
  void HideStatusProgress();

  TProgressWindow* ProgressWindow() const { return fWindow.get(); }
  // The status bar's progress position and whether the bar is shown.
  int StatusProgressPosition() const;
  bool StatusProgressShown() const;
  // The live progress of the task being sent: its percentage (-1 none) and
  // text ("Sending 40 of 100").
  int SendingPercent() const { return fSendingPercent; }
  QString SendingText() const { return fSendingText; }

private:
  void SetApplicationTitle(const QString& Title);
  void ProcessMessages();
  void SetStatusProgressPosition(int Percent);

  std::unique_ptr<TProgressWindow> fWindow;
  // Showing the window runs events; a hide asked for meanwhile waits until
  // Show has returned, so the window is never freed inside its own Show.
  bool fShowing = false;
  bool fHideWhenShown = false;
  QProgressBar* fStatusBar = nullptr;
  int fStatusPosition = 0;  // kept when there is no bar
  bool fStatusShown = false;
  bool fHaveProgressTick = false;
  std::uint64_t fProgressTick = 0;  // last accepted UpdateProgress
  bool fHaveStatusTick = false;
  std::uint64_t fStatusTick = 0;    // last accepted ShowStatusProgress
  std::uint64_t fPumpTick = 0;      // last processing of window messages
  int fSendingPercent = -1;
  QString fSendingText;
};
