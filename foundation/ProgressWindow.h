#pragma once

#include <QString>
#include <functional>
#include <memory>

// The progress dialog as the progress services drive it (one at a time,
// not modal): title, text, position in percent, state and cancel button.
class TProgressWindow {
public:
  enum TState { psNormal = 1, psError = 2, psPaused = 3 };

  virtual ~TProgressWindow() = default;
  // Enables the cancel button exactly when AllowCancel and readies the window.
  virtual void Prepare(bool AllowCancel) = 0;
  virtual bool IsShown() const = 0;
  virtual void Show() = 0;
  virtual void SetTitle(const QString& Title) = 0;
  virtual void SetText(const QString& Text) = 0;
  virtual void SetPosition(int Percent) = 0;
  virtual void SetState(TState State) = 0;

  // Called by the window when the user confirmed the cancel question.
  std::function<void()> OnCancel;
};

// The program's progress dialog, made by the dialog layer, which installs
// the factory at start-up; an empty factory removes it.
using TProgressWindowFactory = std::function<std::unique_ptr<TProgressWindow>()>;
void SetProgressWindowFactory(TProgressWindowFactory Factory);
bool ProgressWindowFactoryInstalled();
// A new window of the installed factory; none (after one debug-log line
// naming the missing service) when there is no factory.
std::unique_ptr<TProgressWindow> CreateInstalledProgressWindow();
