#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QTimer;
class TAmazonSender;
class TBatchDelivery;
class TdmML;
class TdmMailSend;
namespace Ui {
class TdlgAmazonSender;
}

// "Email Delivery Progress": the modal window through which every message
// of the SES query interface leaves. It shows what its driver (Sender())
// reports, starts the run from tmrStart 250 ms after it is shown and hands
// Pause and Abort to the driver. The caller initializes the driver, shows
// the window modally and reads Failed() and TakenCount() afterwards.
class TdlgAmazonSender : public QDialog {
  Q_OBJECT
public:
  TdlgAmazonSender(TdmMailSend& MailSend, TBatchDelivery* Batch, TdmML* DM, QWidget* Parent = nullptr);
  ~TdlgAmazonSender() override;

  TAmazonSender& Sender() { return *fSender; }
  bool Failed() const;
  int TakenCount() const;
  QTimer& tmrStart() { return *fStart; }

protected:
  void showEvent(QShowEvent* Event) override;   // FormShow
  void closeEvent(QCloseEvent* Event) override;  // FormClose
  void reject() override;                        // Esc asks as Abort does

private:
  void tmrStartTimer();
  void btnAbortClick(bool PauseButton);

  std::unique_ptr<Ui::TdlgAmazonSender> ui;
  std::unique_ptr<TAmazonSender> fSender;
  TdmMailSend& fMailSend;
  QTimer* fStart;
  QString fSavedTitle;  // the application's title before the run
  bool fRunning = false;
  bool fDone = false;
  bool fTerminating = false;  // the task line says the run is ending
};
