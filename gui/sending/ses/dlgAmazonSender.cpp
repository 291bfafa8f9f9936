#include "gui/sending/ses/dlgAmazonSender.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "foundation/DebugLogHook.h"
#include "foundation/Hourglass.h"
#include "gui/sending/mailsend/SendLogWindow.h"
#include "sending/mailsend/dmMailSend.h"
#include "sending/ses/AmazonSender.h"
#include "ui_dlgAmazonSender.h"

TdlgAmazonSender::TdlgAmazonSender(TdmMailSend& MailSend, TBatchDelivery* Batch, TdmML* DM, QWidget* Parent)
    : QDialog(Parent),
      ui(std::make_unique<Ui::TdlgAmazonSender>()),
      fSender(std::make_unique<TAmazonSender>(MailSend, Batch, DM)),
      fMailSend(MailSend),
      fStart(new QTimer(this)) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgAmazonSender"));
  fStart->setObjectName(QStringLiteral("tmrStart"));
  fStart->setInterval(250);
  fStart->setSingleShot(true);
  connect(fStart, &QTimer::timeout, this, &TdlgAmazonSender::tmrStartTimer);
  connect(ui->btnPauseSending, &QPushButton::clicked, this, [this] { btnAbortClick(true); });
  connect(ui->btnAbort, &QPushButton::clicked, this, [this] { btnAbortClick(false); });
  connect(ui->lnkLog, &QLabel::linkActivated, this, [this] { ShowSendLog(fMailSend, this); });
  connect(ui->lnkShowRecipients, &QLabel::linkActivated, this, [] {
    AddToDebugLog(QStringLiteral("dlgAmazonSender"), QStringLiteral("The sending-task window is not available"));
  });
  ui->lvwProcessing->header()->setStretchLastSection(true);
  ui->lvwProcessing->setColumnWidth(0, 260);

  TAmazonSender& s = *fSender;
  s.Owner = this;
  s.OnAddLine = [this](const QString& Caption) {
    auto* item = new QTreeWidgetItem(ui->lvwProcessing, QStringList{Caption, QString()});
    ui->lvwProcessing->scrollToItem(item);
    return ui->lvwProcessing->topLevelItemCount() - 1;
  };
  s.OnLineStatus = [this](int Line, const QString& Status) {
    if (QTreeWidgetItem* item = ui->lvwProcessing->topLevelItem(Line)) item->setText(1, Status);
  };
  s.OnProgress = [this](const TAmazonSenderProgress& P) {
    ui->lblSendCount->setText(P.SendCount);
    ui->pbrSendProgress->setValue(P.Position);
    if (!fTerminating) ui->lblTask->setText(P.Task);
    ui->lblText->setText(P.Subject);
    if (!P.SuccessRate.isEmpty()) ui->lblSuccessRate->setText(P.SuccessRate);
    ui->lblTimeTaken->setText(P.TimeTaken);
    if (!P.SendSpeed.isEmpty()) ui->lblSendSpeed->setText(P.SendSpeed);
    if (!P.TimeRemaining.isEmpty()) ui->lblTimeRemaining->setText(P.TimeRemaining);
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvant (Sending - %1%)").arg(P.Position));
  };
  s.OnPausedLook = [this](bool Paused) {
    ui->pbrSendProgress->setProperty("paused", Paused);
    ui->pbrSendProgress->setStyleSheet(Paused ? QStringLiteral("QProgressBar::chunk { background: #d9a400; }")
                                              : QString());
  };
  s.OnCaption = [this](const QString& Caption) {
    fTerminating = true;
    ui->lblTask->setText(Caption);
  };
  s.ProcessMessages = [] { QCoreApplication::processEvents(); };
}

TdlgAmazonSender::~TdlgAmazonSender() = default;

bool TdlgAmazonSender::Failed() const { return fSender->Failed(); }
int TdlgAmazonSender::TakenCount() const { return fSender->TakenCount(); }

void TdlgAmazonSender::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fRunning || fDone) return;
  fSavedTitle = QApplication::applicationDisplayName();
  QApplication::setApplicationDisplayName(QStringLiteral("Quorvant (Preparing to Send)"));
  ui->btnPauseSending->setEnabled(fMailSend.PauseAllowed);
  fStart->start();
}

void TdlgAmazonSender::tmrStartTimer() {
  fStart->stop();
  fRunning = true;
  {
    const THourglass hourglass = ShowHourglass();
    fSender->Start();
  }
  fRunning = false;
  fDone = true;
  QApplication::setApplicationDisplayName(fSavedTitle);
  done(fSender->Failed() ? QDialog::Rejected : QDialog::Accepted);
}

void TdlgAmazonSender::btnAbortClick(bool PauseButton) { fSender->StopRequested(PauseButton); }

void TdlgAmazonSender::reject() {
  // While sending, Esc and the close box act as Abort; the loop closes the window.
  if (fRunning) {
    btnAbortClick(false);
    return;
  }
  if (fStart->isActive()) QApplication::setApplicationDisplayName(fSavedTitle);
  fStart->stop();
  fDone = true;
  QDialog::reject();
}

void TdlgAmazonSender::closeEvent(QCloseEvent* Event) {
  if (fRunning) {
    Event->ignore();
    btnAbortClick(false);
    return;
  }
  QDialog::closeEvent(Event);
}
