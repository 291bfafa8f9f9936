#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "sending/batch/BatchServices.h"

class QTimer;
class TdmMailSend;
class TdmML;
class TSmsDelivery;
struct TSmsProgress;

namespace Ui {
class TdlgSmsSender;
}

// "SMS Delivery Progress": the modal window through which every SMS leaves
// the program. The sending module initializes it (settings, recipients,
// message) and shows it; 250 ms after showing it runs the delivery loop of
// TSmsDelivery and closes itself. Accepted when something was sent and the
// run was not paused or aborted.
class TdlgSmsSender : public QDialog {
  Q_OBJECT
public:
  TdlgSmsSender(TdmMailSend& MailSend, TdmML* DM, TBatchServices Services, QWidget* Parent = nullptr);
  ~TdlgSmsSender() override;

  void InitializeSettings(const QString& URL, const QStringList& Template, int ErrorMode, int RecipientsPerPost,
                          bool AddPlus, const QString& DefaultPrefix, const QString& Sender);
  void InitializeRecipients(bool FromSendList, const QStringList& NumberList, int MaxSendCount, int RecipientCount);
  void InitializeMessage(const QString& Text, bool Personalize);

  // The window's result: nothing sent, paused, aborted or failed.
  bool Failed() const;
  TSmsDelivery& Delivery() { return *fDelivery; }
  // "View Recipients": the recipients of the task being sent (empty: not available).
  std::function<void()> OnShowRecipients;

  // Pause (Pause True, when pausing is allowed) or Abort, after the user's Yes.
  void btnAbortClick(bool Pause);

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void reject() override;
  void done(int Result) override;

private:
  void tmrStartTimer();
  void UpdateProgress(const TSmsProgress& Progress);
  void AddProcessingLine(const QString& Recipient, bool Success, const QString& Status);

  std::unique_ptr<Ui::TdlgSmsSender> ui;
  TdmMailSend& fMailSend;
  TBatchServices fServices;
  std::unique_ptr<TSmsDelivery> fDelivery;
  QTimer* tmrStart = nullptr;
  bool fShown = false, fRunning = false;
  QString fSavedTitle;  // the application title before sending
};
