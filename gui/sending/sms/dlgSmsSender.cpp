#include "gui/sending/sms/dlgSmsSender.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/sending/mailsend/SendLogWindow.h"
#include "sending/mailsend/dmMailSend.h"
#include "sending/sms/SmsDelivery.h"
#include "ui_dlgSmsSender.h"

TdlgSmsSender::TdlgSmsSender(TdmMailSend& MailSend, TdmML* DM, TBatchServices Services, QWidget* Parent)
    : QDialog(Parent),
      ui(std::make_unique<Ui::TdlgSmsSender>()),
      fMailSend(MailSend),
      fServices(Services),
      fDelivery(std::make_unique<TSmsDelivery>(MailSend, DM, std::move(Services))) {
  ui->setupUi(this);
  ui->lvwProcessing->header()->setStretchLastSection(true);
  ui->lvwProcessing->setColumnWidth(0, 220);
  ui->lnkShowRecipients->setVisible(false);
  tmrStart = new QTimer(this);
  tmrStart->setObjectName(QStringLiteral("tmrStart"));
  tmrStart->setInterval(250);
  tmrStart->setSingleShot(true);
  connect(tmrStart, &QTimer::timeout, this, &TdlgSmsSender::tmrStartTimer);
  connect(ui->btnPauseSending, &QPushButton::clicked, this, [this] { btnAbortClick(true); });
  connect(ui->btnAbort, &QPushButton::clicked, this, [this] { btnAbortClick(false); });
  connect(ui->lnkLog, &QLabel::linkActivated, this, [this] { ShowSendLog(fMailSend, this); });
  connect(ui->lnkShowRecipients, &QLabel::linkActivated, this, [this] {
    if (OnShowRecipients)
      OnShowRecipients();
    else
      AddToDebugLog(QStringLiteral("dlgSmsSend"), QStringLiteral("The task's recipient view is not available"));
  });
  fDelivery->OnRecipientResult = [this](const QString& Recipient, bool Success, const QString& Status) {
    AddProcessingLine(Recipient, Success, Status);
  };
  fDelivery->OnProgress = [this](const TSmsProgress& Progress) { UpdateProgress(Progress); };
}

TdlgSmsSender::~TdlgSmsSender() = default;

void TdlgSmsSender::InitializeSettings(const QString& URL, const QStringList& Template, int ErrorMode,
                                       int RecipientsPerPost, bool AddPlus, const QString& DefaultPrefix,
                                       const QString& Sender) {
  fDelivery->InitializeSettings(URL, Template, ErrorMode, RecipientsPerPost, AddPlus, DefaultPrefix, Sender);
}

void TdlgSmsSender::InitializeRecipients(bool FromSendList, const QStringList& NumberList, int MaxSendCount,
                                         int RecipientCount) {
  fDelivery->InitializeRecipients(FromSendList, NumberList, MaxSendCount, RecipientCount);
  ui->lnkShowRecipients->setVisible(FromSendList);
}

void TdlgSmsSender::InitializeMessage(const QString& Text, bool Personalize) {
  fDelivery->InitializeMessage(Text, Personalize);
  ui->lblText->setText(Text);
}

bool TdlgSmsSender::Failed() const { return fDelivery->Failed(); }

void TdlgSmsSender::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fShown) return;
  fShown = true;
  fSavedTitle = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvant (Preparing to Send)"));
  ui->btnPauseSending->setEnabled(fMailSend.PauseAllowed);
  tmrStart->start();
}

void TdlgSmsSender::tmrStartTimer() {
  tmrStart->stop();
  fRunning = true;
  try {
    if (fDelivery->RecipientCount() <= 0) throw EError(QStringLiteral("No message recipients"));
    AddToDebugLog(QStringLiteral("SmsSender"), QStringLiteral("calling StartSend"));
    fDelivery->StartSending();
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    fDelivery->SetFailed();
    fMailSend.AddToSendLog(QStringLiteral("Commence Sending Error: ") + text);
    fMailSend.SetLastError(text);
    if (fDelivery->ErrorMode() != 0)
      ShowUserMessage(TMessageKind::Error, fDelivery->RecipientCount() <= 0
                                               ? QStringLiteral("SENDING ERROR: no recipients specified for message")
                                               : QStringLiteral("SMS Sending Error: ") + text,
                      TMessageButtons::OK, this);
  }
  fRunning = false;
  done(fDelivery->Failed() ? QDialog::Rejected : QDialog::Accepted);
}

void TdlgSmsSender::UpdateProgress(const TSmsProgress& Progress) {
  const TSmsProgressTexts t = SmsProgressTexts(Progress);
  ui->pbrSendProgress->setMaximum(100);
  ui->pbrSendProgress->setValue(t.Percent);
  ui->lblSendCount->setText(t.SendCount);
  ui->lblTask->setText(t.Task);
  ui->lblText->setText(Progress.Text);
  ui->lblSuccessRate->setText(t.SuccessRate);
  ui->lblTimeTaken->setText(t.TimeTaken);
  if (Progress.Done > 0) {
    ui->lblSendSpeed->setText(t.SendSpeed);
    ui->lblTimeRemaining->setText(t.TimeRemaining);
  }
  QGuiApplication::setApplicationDisplayName(t.Title);
}

void TdlgSmsSender::AddProcessingLine(const QString& Recipient, bool Success, const QString& Status) {
  auto* item = new QTreeWidgetItem(ui->lvwProcessing, QStringList{Recipient, Status});
  item->setIcon(0, style()->standardIcon(Success ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical));
  ui->lvwProcessing->scrollToItem(item);
}

void TdlgSmsSender::btnAbortClick(bool Pause) {
  const bool pause = Pause && fMailSend.PauseAllowed;
  const int request = pause ? 1 : 2;
  const QString question =
      pause ? QStringLiteral("Are you sure you want to pause delivery?\n\nNote: You can restart the task later in the "
                             "Sending Tasks dialog")
            : QStringLiteral("Are you sure you want to cancel delivery?");
  const int current = fServices.SendCancel ? fServices.SendCancel() : 0;
  if (request != current &&
      ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, this) == TMessageAnswer::Yes) {
    ui->lblTask->setText(QStringLiteral("Terminating delivery..."));
    fDelivery->SetFailed();
    AddToDebugLog(QStringLiteral("dlgSmsSend.btnCancelClick"), QStringLiteral("New State=%1").arg(request));
    if (fServices.SetSendCancel) fServices.SetSendCancel(request);
    // Not yet sending: nothing to wait for.
    if (!fRunning) done(QDialog::Rejected);
  }
}

void TdlgSmsSender::closeEvent(QCloseEvent* Event) {
  // The loop ends the window itself; closing it meanwhile asks to abort.
  if (fRunning) {
    Event->ignore();
    btnAbortClick(false);
    return;
  }
  QDialog::closeEvent(Event);
}

void TdlgSmsSender::done(int Result) {
  tmrStart->stop();
  if (fShown) QGuiApplication::setApplicationDisplayName(fSavedTitle);
  QDialog::done(Result);
}

void TdlgSmsSender::reject() {
  if (fRunning) {
    btnAbortClick(false);
    return;
  }
  QDialog::reject();
}
