#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

// "Delaying Next Message...": counts the seconds to the next message down
// once a second and closes with 1 at 0; the buttons skip this delay (1),
// all later delays of the run (8), pause (111) or abort (2, also Esc).
class TdlgStagger : public QDialog {
  Q_OBJECT
public:
  explicit TdlgStagger(QWidget* Parent = nullptr);

  void SetCountdown(int Seconds, bool AllowSkip);
  int Countdown() const;
  // One tick of the timer.
  void TimerTick();

  QLabel* lblHeading;
  QSpinBox* spnCountdown;
  QPushButton* btnSkipDelay;
  QPushButton* btnSkipAll;
  QPushButton* btnPause;
  QPushButton* btnAbort;
  QTimer* tmrCountdown;

protected:
  void reject() override;
};

// Shows the dialog modally, placed on Owner's bottom edge when Owner is
// visible; the dialog's result.
int ShowStaggerDialog(QWidget* Owner, int Seconds, bool AllowSkip);
