#include "mainwindow/ProgressServices.h"

#include <QScopeGuard>

#include <QApplication>
#include <QProgressBar>

#include <algorithm>

#include "foundation/NumberRoutines.h"
#include "foundation/ProgressWindow.h"
#include "foundation/ServiceHooks.h"
#include "platform/Clock.h"

namespace {

constexpr std::uint64_t kThrottleMs = 1000;
constexpr std::uint64_t kPumpIntervalMs = 2500;

// True when the update comes too soon after the last accepted one; else the
// tick is remembered.
bool Throttled(bool& haveTick, std::uint64_t& lastTick) {
  const std::uint64_t now = GetTickCount();
  if (haveTick && now > lastTick && now < lastTick + kThrottleMs) return true;
  haveTick = true;
  lastTick = now;
  return false;
}

}  // namespace

TProgressServices::TProgressServices(TProgressHost Host) : Host(std::move(Host)) {}

TProgressServices::~TProgressServices() = default;

bool TProgressServices::ShowProgress(const QString& Caption, const QString& Text, int Position, int Max,
                                     bool PumpEveryCall, bool AllowCancel) {
  UpdateProgress(true, Caption, Text, Position, Max, AllowCancel, PumpEveryCall);
  return !OperationCancelled;
}

void TProgressServices::UpdateProgress(bool Show, const QString& Caption, const QString& Text, int Position,
                                       int Max, bool AllowCancel, bool PumpEveryCall) {
  if (Show && Throttled(fHaveProgressTick, fProgressTick)) return;
  HideSplash();
  if (!Show) {
    if (fShowing) fHideWhenShown = true;
    else fWindow.reset();
    return;
  }
  if (Max == 1) return;
  Position = std::min(Position, Max);
  int percent = 0;
  if (Max > 0) {
    percent = static_cast<int>(qint64(Position) * 100 / Max);
    SetApplicationTitle(QStringLiteral("Quorvant (%1 - %2%)").arg(Caption).arg(percent));
  }
  try {
    if (!fWindow) {
      fWindow = Host.CreateProgressWindow ? Host.CreateProgressWindow() : CreateInstalledProgressWindow();
      if (fWindow) {
        fWindow->OnCancel = [this] { OperationCancelled = true; };
        fWindow->Prepare(AllowCancel);
        OperationCancelled = false;
      }
    }
    if (fWindow) {
      const bool hidden = Host.IsMinimizedOrInTray && Host.IsMinimizedOrInTray();
      if (!hidden && !fWindow->IsShown()) {
        fShowing = true;
        const auto shown = qScopeGuard([this] { fShowing = false; });
        fWindow->Show();
      }
      if (fHideWhenShown) {
        fHideWhenShown = false;
        fWindow.reset();
        return;
      }
      fWindow->SetTitle(Caption);
      fWindow->SetText(Text);
      if (Max != 0) fWindow->SetPosition(percent);
      fWindow->SetState(TProgressWindow::psNormal);
    }
    const std::uint64_t now = GetTickCount();
    if ((PumpEveryCall && AllowCancel) || now - fPumpTick > kPumpIntervalMs) {
      fPumpTick = now;
      ProcessMessages();
    }
  } catch (...) {
    // Errors of the window do not reach the long operation.
  }
}

void TProgressServices::HideProgress(bool Beep) {
  UpdateProgress(false, QString(), QString(), 0, 0, false, false);
  if (Host.RestoreApplicationTitle) Host.RestoreApplicationTitle();
  if (Beep) BeepIfEnabled();
}

void TProgressServices::ShowProgressError() {
  try {
    if (fWindow) fWindow->SetState(TProgressWindow::psError);
  } catch (...) {
  }
}

void TProgressServices::BeepIfEnabled() {
  if (!BeepOnCompletingSlowOperation) return;
  if (Host.Beep)
    Host.Beep();
  else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::beep();
}

void TProgressServices::ShowStatusProgress(int Position, int Max, bool Visible, bool Sending) {
  if (Host.IsDebugPanelVisible && Host.IsDebugPanelVisible()) Sending = false;
  if (Visible && Throttled(fHaveStatusTick, fStatusTick)) return;
  if (Max == 1) return;
  Position = std::min(Position, Max);
  const int percent = Max < 1 ? 0 : static_cast<int>(qint64(Position) * 100 / Max);
  if (!(Sending || Max < 1 || percent < 2 || percent != StatusProgressPosition())) return;
  try {
    if (Max > 0) SetStatusProgressPosition(percent);
    const QString searching = QStringLiteral("Searching - %1%").arg(StatusProgressPosition());
    if (!Sending) SetApplicationTitle("Quorvant (" + searching + ")");
    if (Visible != (StatusProgressPosition() > 0)) {
      if (!Visible) SetStatusProgressPosition(0);
      if (Sending || !Visible) {
        if (Host.ShowProcessingText) Host.ShowProcessingText();
      } else if (Host.ClearProcessingText) {
        Host.ClearProcessingText();
      }
    }
    if (Visible && Sending) {
      fSendingPercent = percent;
      fSendingText = QStringLiteral("Sending %1 of %2").arg(IntToStrSep(Position), IntToStrSep(Max));
      if (Host.SetProcessingText) Host.SetProcessingText(fSendingText);
    } else if (!Visible) {
      if (Host.SetStatusHint) Host.SetStatusHint(QString());
    } else if (Host.SetStatusHint) {
      Host.SetStatusHint(searching);
    }
    fStatusShown = Visible;
    if (fStatusBar) fStatusBar->setVisible(Visible);
  } catch (...) {
  }
}

void TProgressServices::HideStatusProgress() {
  fSendingPercent = -1;
  fSendingText.clear();
  ShowStatusProgress(0, 0, false, false);
  if (Host.RestoreApplicationTitle) Host.RestoreApplicationTitle();
}

int TProgressServices::StatusProgressPosition() const {
  return fStatusBar ? std::max(0, fStatusBar->value()) : fStatusPosition;
}

bool TProgressServices::StatusProgressShown() const { return fStatusShown; }

void TProgressServices::SetStatusProgressPosition(int Percent) {
  fStatusPosition = Percent;
  if (fStatusBar) fStatusBar->setValue(Percent);
}

void TProgressServices::SetApplicationTitle(const QString& Title) {
  if (Host.SetApplicationTitle)
    Host.SetApplicationTitle(Title);
  else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setApplicationDisplayName(Title);
}

void TProgressServices::ProcessMessages() {
  if (Host.ProcessMessages)
    Host.ProcessMessages();
  else if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}
