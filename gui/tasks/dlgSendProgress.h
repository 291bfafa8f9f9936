#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// What the delivery shows in the progress window; each text reads
// "Preparing..." until it is filled.
struct TSendProgressValues {
  QString Task, Status, Progress, TimeTaken, Remaining, SendSpeed, Subject, SuccessRate;
  int Percent = 0;
};

// "Message Sending Progress": the progress of a run, with Pause and Abort
// (which act only through the send-cancel flag), the pin button over
// [Toolbox] DisableSendProgress, View Recipients and Show Log.
class TdlgSendProgress : public QDialog {
  Q_OBJECT
public:
  explicit TdlgSendProgress(QWidget* Parent = nullptr);
  ~TdlgSendProgress() override;

  void SetValues(const TSendProgressValues& Values);
  // The shared handler of Pause (Request 1) and Abort (2).
  void RequestStop(int Request);
  bool IsPausedState() const { return fPausedState; }

  QLabel* lblTask;
  QLabel* lblStatus;
  QLabel* lblProgress;
  QLabel* lblTimeTaken;
  QLabel* lblRemaining;
  QLabel* lblSendSpeed;
  QLabel* lblSubject;
  QLabel* lblSuccessRate;
  QProgressBar* pbProgress;
  QPushButton* btnPause;
  QPushButton* btnCancel;
  QPushButton* btnPin;
  QPushButton* btnViewRecipients;
  QPushButton* btnShowLog;

protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  void SetPausedState(bool Paused);
  void PinToggled(bool Down);

  bool fPausedState = false;
  bool fTitleSet = false;
};
