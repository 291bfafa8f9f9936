#pragma once

#include <QString>

#include <functional>
#include <memory>

// The progress window of a batch run, made by the sending tasks and filled
// by the batch delivery. Its Pause and Abort act through the send-cancel
// flag that the batch reads between recipients.
struct TBatchProgressValues {
  QString Task, Status, Progress, TimeTaken, Remaining, SendSpeed, Subject, SuccessRate;
  int Percent = 0;
};

class IBatchProgressWindow {
public:
  virtual ~IBatchProgressWindow() = default;
  virtual void Update(const TBatchProgressValues& Values) = 0;
  // The user closed the window (progress then shows in the status bar only).
  virtual bool ClosedByUser() const = 0;
};

// Installs the window's factory; empty restores the default, the main
// window's general progress window.
void SetBatchProgressWindowHook(std::function<std::unique_ptr<IBatchProgressWindow>()> Hook);
// A new window, or nullptr when no factory is installed.
std::unique_ptr<IBatchProgressWindow> CreateBatchProgressWindow();
