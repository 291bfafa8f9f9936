#include "gui/sending/direct/dlgEmailServer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "sending/direct/DirectDelivery.h"
#include "gui/sending/mailsend/SendLogWindow.h"
#include "sending/mailsend/dmMailSend.h"
#include "ui_dlgEmailServer.h"

namespace {

QIcon RowIcon(const QWidget& W, int Image) {
  switch (Image) {
    case DirectRowImage::Connecting: return W.style()->standardIcon(QStyle::SP_BrowserReload);
    case DirectRowImage::Sending: return W.style()->standardIcon(QStyle::SP_ArrowRight);
    case DirectRowImage::Done: return W.style()->standardIcon(QStyle::SP_DialogApplyButton);
    case DirectRowImage::Error: return W.style()->standardIcon(QStyle::SP_MessageBoxCritical);
    default: return QIcon();
  }
}

}  // namespace

TdlgEmailServer::TdlgEmailServer(TdmMailSend& MailSend, TdmML* DM, TBatchServices Services, QWidget* Parent)
    : QDialog(Parent),
      ui(std::make_unique<Ui::TdlgEmailServer>()),
      fDelivery(std::make_unique<TDirectDelivery>(MailSend, DM, Services)),
      fMailSend(MailSend),
      fServices(Services),
      fStart(new QTimer(this)),
      fUpdate(new QTimer(this)) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgEmailServer"));
  fStart->setObjectName(QStringLiteral("tmrStart"));
  fStart->setInterval(250);
  fStart->setSingleShot(true);
  fUpdate->setObjectName(QStringLiteral("tmrUpdateDisplay"));
  fUpdate->setInterval(1000);
  connect(fStart, &QTimer::timeout, this, &TdlgEmailServer::tmrStartTimer);
  connect(fUpdate, &QTimer::timeout, this, [this] { fDelivery->Tick(); });
  connect(ui->btnPauseSending, &QPushButton::clicked, this, [this] { btnAbortClick(true); });
  connect(ui->btnAbort, &QPushButton::clicked, this, [this] { btnAbortClick(false); });
  connect(ui->lnkLog, &QLabel::linkActivated, this, [this] { ShowSendLog(fMailSend, this); });
  connect(ui->lnkShowRecipients, &QLabel::linkActivated, this, [this] {
    if (OnShowRecipients) OnShowRecipients();
  });
  ui->lvwProcessing->addAction(ui->tbiKillThread);
  ui->lvwProcessing->addAction(ui->tbiSetTimeOut);
  const auto kill = [this] {
    if (QTreeWidgetItem* item = ui->lvwProcessing->currentItem())
      fDelivery->KillSlot(ui->lvwProcessing->indexOfTopLevelItem(item));
  };
  connect(ui->tbiKillThread, &QAction::triggered, this, kill);
  connect(ui->lvwProcessing, &QTreeWidget::itemDoubleClicked, this, kill);
  connect(ui->tbiSetTimeOut, &QAction::triggered, this, &TdlgEmailServer::tbiSetTimeOutClick);
  ui->lvwProcessing->setColumnWidth(0, 280);
  ui->lvwProcessing->setColumnWidth(1, 200);
  ui->lvwProcessing->setColumnWidth(2, 60);
  ui->lvwProcessing->header()->setStretchLastSection(false);
  ui->lvwProcessing->setColumnHidden(3, true);  // the RecordID column stays out of sight
  AskTimeOut = [this](QString& Value) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Time-Out"),
                                               QStringLiteral("Specify number of seconds before we give up connecting:"),
                                               QLineEdit::Normal, Value, &ok);
    if (ok) Value = text;
    return ok;
  };
  fDelivery->OnChanged = [this] { UpdateDisplay(); };
  fDelivery->OnFinished = [this](bool Success) { RunEnded(Success); };
}

TdlgEmailServer::~TdlgEmailServer() {
  fDelivery->OnChanged = nullptr;
  fDelivery->OnFinished = nullptr;
}

bool TdlgEmailServer::Failed() const {
  if (fDelivery->Validation()) return fStartFailed || !fViewValidated;
  return fStartFailed || fDelivery->Failed();
}

void TdlgEmailServer::SetVisibleRows(int Rows) {
  const int rowHeight = std::max(16, ui->lvwProcessing->fontMetrics().height() + 6);
  ui->lvwProcessing->setMinimumHeight(rowHeight * (Rows + 1) + 4);
}

void TdlgEmailServer::SetValidationMode(bool Validation) {
  fDelivery->SetValidationMode(Validation);
  if (!Validation) return;
  setWindowTitle(QStringLiteral("Address Validation Progress"));
  ui->lblSendProgress2->setText(QStringLiteral("Validation Progress:"));
  ui->lblTimePerMessageDesc->setText(QStringLiteral("Check Speed:"));
  ui->btnPauseSending->hide();
  ui->lnkShowRecipients->hide();
}

void TdlgEmailServer::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fStarted) return;
  fStarted = true;
  fSavedTitle = QApplication::applicationDisplayName();
  QApplication::setApplicationDisplayName(QStringLiteral("Quorvant (Preparing to Send)"));
  ui->btnPauseSending->setEnabled(fDelivery->TaskMode() && fMailSend.PauseAllowed);
  ui->lnkShowRecipients->setEnabled(fDelivery->TaskMode() && bool(OnShowRecipients));
  fStart->start();
}

void TdlgEmailServer::tmrStartTimer() {
  fStart->stop();
  try {
    fDelivery->StartSending();
    fUpdate->start();
    UpdateDisplay();
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    fMailSend.SetLastError(text);
    fMailSend.AddToSendLog(QStringLiteral("Commence Sending Error: ") + text);
    ShowUserMessage(TMessageKind::Error,
                    text == QLatin1String("No message recipients")
                        ? QStringLiteral("SENDING ERROR: no recipients specified for message")
                        : text,
                    TMessageButtons::OK, this);
    fStartFailed = true;
    fClosed = true;
    QApplication::setApplicationDisplayName(fSavedTitle);
    done(QDialog::Rejected);
  }
}

void TdlgEmailServer::UpdateDisplay() {
  const std::vector<TDirectDeliveryRow>& rows = fDelivery->Rows();
  QTreeWidget& list = *ui->lvwProcessing;
  while (list.topLevelItemCount() < static_cast<int>(rows.size())) new QTreeWidgetItem(&list);
  while (list.topLevelItemCount() > static_cast<int>(rows.size())) delete list.takeTopLevelItem(list.topLevelItemCount() - 1);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    QTreeWidgetItem* item = list.topLevelItem(i);
    const TDirectDeliveryRow& r = rows[static_cast<size_t>(i)];
    item->setText(0, r.Caption);
    item->setText(1, r.Status);
    item->setText(2, r.Time);
    item->setText(3, r.RecordID ? QString::number(r.RecordID) : QString());
    item->setData(0, Qt::UserRole, r.Image);
    item->setIcon(0, RowIcon(*this, r.Image));
  }
  const TDirectDelivery::TTexts t = fDelivery->Texts();
  ui->lblSendCount->setText(t.SendCount);
  ui->pbrSendProgress->setValue(t.Percent);
  if (!fTerminating) ui->lblTask->setText(t.Task);
  ui->lblSubjectdesc->setText(t.SubjectDesc);
  ui->lblSubject->setText(t.Subject);
  if (!t.SuccessRate.isEmpty()) ui->lblSuccessRate->setText(t.SuccessRate);
  ui->lblTimeTaken->setText(t.TimeTaken);
  if (!t.SendSpeed.isEmpty()) ui->lblSendSpeed->setText(t.SendSpeed);
  if (!t.TimeRemaining.isEmpty()) ui->lblTimeRemaining->setText(t.TimeRemaining);
  QApplication::setApplicationDisplayName(t.Title);
}

void TdlgEmailServer::btnAbortClick(bool PauseButton) {
  const int current = fServices.SendCancel ? fServices.SendCancel() : 0;
  const bool pause = PauseButton && fDelivery->TaskMode() && !fDelivery->Validation();
  const int state = pause ? 1 : 2;
  ui->pbrSendProgress->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #d9a400; }"));
  const QString question =
      fDelivery->Validation() ? QStringLiteral("Are you sure you want to abort validation of your e-mail addresses?")
      : pause ? QStringLiteral("Are you sure you want to pause delivery of your messages?\n\nNote: You can restart the "
                             "task later in the Sending Tasks dialog")
            : QStringLiteral("Are you sure you want to cancel delivery of your messages?");
  if (state != current &&
      ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, this) == TMessageAnswer::Yes) {
    fTerminating = true;
    setWindowTitle(QStringLiteral("Terminating sending threads..."));
    ui->lblTask->setText(QStringLiteral("Terminating sending threads..."));
    fDelivery->SetState(state);
    return;
  }
  if (current == 0) ui->pbrSendProgress->setStyleSheet(QString());
}

void TdlgEmailServer::tbiSetTimeOutClick() {
  QString value = QString::number(fDelivery->ConnectTimeOut());
  if (!AskTimeOut || !AskTimeOut(value)) return;
  bool ok = false;
  const int seconds = value.trimmed().toInt(&ok);
  if (!ok) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("You did not specify a valid number."), TMessageButtons::OK,
                    this);
    return;
  }
  fDelivery->SetConnectTimeOut(seconds);
}

void TdlgEmailServer::RunEnded(bool Success) {
  Q_UNUSED(Success);
  fUpdate->stop();
  UpdateDisplay();
  TDirectDelivery& d = *fDelivery;
  const int counted = d.SuccessCount() + d.FailureCount();
  if (d.Validation() && !d.Aborted() && counted > 0) {
    const QString text =
        QStringLiteral("Validation has completed:\n\n%1 (%2%) addresses were validated\n%3 (%4%) addresses failed "
                       "validation\n\nDo you want to view the validated addresses?")
            .arg(d.SuccessCount())
            .arg(d.SuccessCount() * 100 / counted)
            .arg(d.FailureCount())
            .arg(d.FailureCount() * 100 / counted);
    fViewValidated =
        ShowUserMessage(TMessageKind::Question, text, TMessageButtons::YesNo, this) == TMessageAnswer::Yes;
  }
  fClosed = true;
  QApplication::setApplicationDisplayName(fSavedTitle);
  if (isVisible()) done(QDialog::Accepted);
}

void TdlgEmailServer::reject() {
  if (fDelivery->Running()) {
    btnAbortClick(false);
    return;
  }
  fStart->stop();
  fClosed = true;
  QDialog::reject();
}

void TdlgEmailServer::closeEvent(QCloseEvent* Event) {
  if (fDelivery->Running()) {
    Event->ignore();
    btnAbortClick(false);
    return;
  }
  QDialog::closeEvent(Event);
}
