#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "sending/batch/BatchServices.h"

class QTimer;
class TDirectDelivery;
class TdmML;
class TdmMailSend;
namespace Ui {
class TdlgEmailServer;
}

// "Message Sending Progress": the direct-delivery window. It shows what its
// driver (Delivery()) reports, one row per connection slot, starts the run
// from tmrStart 250 ms after it is shown, ticks the driver's row clock from
// tmrUpdateDisplay every second and asks before handing Pause or Abort to
// the driver. It closes itself when the run ends; the caller then reads
// Failed() and the driver's counts.
class TdlgEmailServer : public QDialog {
  Q_OBJECT
public:
  TdlgEmailServer(TdmMailSend& MailSend, TdmML* DM, TBatchServices Services, QWidget* Parent = nullptr);
  ~TdlgEmailServer() override;

  TDirectDelivery& Delivery() { return *fDelivery; }
  // 3, 5 or 10 rows visible.
  void SetVisibleRows(int Rows);
  // Validation captions; Pause and the recipients link go, the log link stays.
  void SetValidationMode(bool Validation);
  // A validation succeeds when the user chose to view the validated addresses.
  bool Failed() const;
  bool Closed() const { return fClosed; }
  QTimer& tmrStart() { return *fStart; }
  QTimer& tmrUpdateDisplay() { return *fUpdate; }
  // Pause (PauseButton) or Abort, after the question.
  void btnAbortClick(bool PauseButton);
  // The time-out input; a non-number is refused with an error.
  void tbiSetTimeOutClick();

  // The recipients of the task being sent; empty: the link is disabled.
  std::function<void()> OnShowRecipients;
  // Asks for the connect time-out text (default: an input box).
  std::function<bool(QString& Value)> AskTimeOut;

protected:
  void showEvent(QShowEvent* Event) override;    // FormShow
  void closeEvent(QCloseEvent* Event) override;  // FormClose
  void reject() override;                        // Esc asks as Abort does

private:
  void tmrStartTimer();
  void UpdateDisplay();
  void RunEnded(bool Success);

  std::unique_ptr<Ui::TdlgEmailServer> ui;
  std::unique_ptr<TDirectDelivery> fDelivery;
  TdmMailSend& fMailSend;
  TBatchServices fServices;
  QTimer* fStart;
  QTimer* fUpdate;
  QString fSavedTitle;
  bool fStarted = false, fClosed = false, fStartFailed = false, fTerminating = false;
  bool fViewValidated = false;  // the answer Yes to the completion question of a validation
};
