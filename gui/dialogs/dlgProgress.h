#pragma once

#include <QDialog>
#include <memory>

#include "dialogs/PumpThrottle.h"
#include "foundation/ProgressWindow.h"

namespace Ui {
class TdlgProgress;
}

// "Processing...": the progress dialog that the main window's progress
// services show during long batch work. Cancel (also Esc and the title
// bar's close) pauses the bar and asks whether to cancel; only a Yes sets
// the cancel request, and the window closes only once it is set.
class TdlgProgress : public QDialog, public TProgressWindow {
  Q_OBJECT
public:
  explicit TdlgProgress(QWidget* Parent = nullptr);
  ~TdlgProgress() override;

  void SetHeading(const QString& Heading);
  void SetDetail(const QString& Detail);
  // Percent, clamped to 0..100; moves the bar.
  void SetPosition(int Percent) override;
  void SetBarState(TState State);
  TState BarState() const { return fState; }
  int Position() const { return fPosition; }
  // Processes pending window messages when the last pump is more than
  // 2,500 ms ago; true when it did.
  bool PumpThrottled();
  void PumpNow();
  // The user confirmed the cancel question.
  bool CancelRequested() const { return fCancelRequested; }
  // The Cancel button's work: the question, and on Yes the cancel request.
  void CancelClicked();

  // TProgressWindow.
  void Prepare(bool AllowCancel) override;
  bool IsShown() const override { return isVisible(); }
  void Show() override;
  void SetTitle(const QString& Title) override { SetHeading(Title); }
  void SetText(const QString& Text) override { SetDetail(Text); }
  void SetState(TState State) override { SetBarState(State); }

public slots:
  void reject() override;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  void RefreshCaptions();

  std::unique_ptr<Ui::TdlgProgress> ui;
  QString fHeading;
  QString fDetail;
  int fPosition = 0;
  TState fState = psNormal;
  bool fCancelRequested = false;
  TPumpThrottle fThrottle;
};
