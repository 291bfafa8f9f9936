#pragma once

#include <QDialog>

#include "sending/mailsend/MailSendHooks.h"

class QLabel;
class QPushButton;

// The summary of a finished task: a window of its own (not modal, freed
// when closed) with its result, the re-attempt of the failed recipients,
// Delete Task and the sending log.
class TdlgSendSummary : public QDialog {
  Q_OBJECT
public:
  explicit TdlgSendSummary(const TSendingSummaryWindow& Summary);

  void btnYesClick();
  void btnDeleteTaskClick();
  void lnkLogFileClick();
  const TSendingSummaryWindow& Summary() const { return fSummary; }

  QLabel* lblHeading;
  QLabel* lblTaskCaption;
  QLabel* lblTask;
  QLabel* lblSuccessRate;
  QLabel* lblCreated;
  QLabel* lblRecipients;
  QLabel* lblProfile;
  QLabel* lblLogFileCaption;
  QLabel* lnkLogFile;
  QLabel* lblReattempt;
  QPushButton* btnYes;
  QPushButton* btnDeleteTask;
  QPushButton* btnClose;

private:
  TSendingSummaryWindow fSummary;
};

// Creates, fills and shows the window, brought to the front; the window.
TdlgSendSummary* ShowSendingSummaryDialog(const TSendingSummaryWindow& Summary);
