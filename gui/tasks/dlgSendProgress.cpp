#include "gui/tasks/dlgSendProgress.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "tasks/SendRunWindowServices.h"
#include "sending/SendingGuards.h"

namespace {
const QString kPreparing = QStringLiteral("Preparing...");
}  // namespace

TdlgSendProgress::TdlgSendProgress(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgSendProgress"));
  setWindowTitle(QStringLiteral("Message Sending Progress"));
  const auto value = [this](const char* Name) {
    auto* l = new QLabel(kPreparing, this);
    l->setObjectName(QString::fromLatin1(Name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
  };
  lblTask = value("lblTask");
  lblStatus = value("lblStatus");
  lblProgress = value("lblProgress");
  lblTimeTaken = value("lblTimeTaken");
  lblRemaining = value("lblRemaining");
  lblSendSpeed = value("lblSendSpeed");
  lblSubject = value("lblSubject");
  lblSuccessRate = value("lblSuccessRate");
  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  pbProgress->setRange(0, 100);
  const auto button = [this](const char* Name, const QString& Text) {
    auto* b = new QPushButton(Text, this);
    b->setObjectName(QString::fromLatin1(Name));
    b->setAutoDefault(false);
    return b;
  };
  btnPause = button("btnPause", QStringLiteral("Pause"));
  btnCancel = button("btnCancel", QStringLiteral("Abort"));
  btnPin = button("btnPin", QStringLiteral("Pin"));
  btnPin->setCheckable(true);
  btnPin->setToolTip(QStringLiteral("When down, progress will be displayed whenever sending. When up, progress will "
                                    "only be displayed in the status bar"));
  btnViewRecipients = button("btnViewRecipients", QStringLiteral("View Recipients"));
  btnShowLog = button("btnShowLog", QStringLiteral("Show Log"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Task:"), lblTask);
  form->addRow(QStringLiteral("Status:"), lblStatus);
  form->addRow(QStringLiteral("Progress"), lblProgress);
  form->addRow(pbProgress);
  form->addRow(QStringLiteral("Time Taken:"), lblTimeTaken);
  form->addRow(QStringLiteral("Remaining:"), lblRemaining);
  form->addRow(QStringLiteral("Send Speed:"), lblSendSpeed);
  form->addRow(QStringLiteral("Subject:"), lblSubject);
  form->addRow(QStringLiteral("Success Rate:"), lblSuccessRate);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnPin);
  buttons->addWidget(btnViewRecipients);
  buttons->addWidget(btnShowLog);
  buttons->addStretch();
  buttons->addWidget(btnPause);
  buttons->addWidget(btnCancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(form);
  main->addLayout(buttons);
  resize(520, sizeHint().height());

  btnPin->setChecked((SendRunWindow::DisableSendProgress() & 1) == 0);
  btnViewRecipients->setEnabled(ShowActiveTaskRecipientsHook.Installed());
  connect(btnPause, &QPushButton::clicked, this, [this] { RequestStop(scPause); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { RequestStop(scAbort); });
  connect(btnPin, &QPushButton::toggled, this, [this](bool Down) { PinToggled(Down); });
  connect(btnViewRecipients, &QPushButton::clicked, this, [this] {
    if (ShowActiveTaskRecipientsHook.Provided()) ShowActiveTaskRecipientsHook(this);
  });
  connect(btnShowLog, &QPushButton::clicked, this, [] { SendRunWindow::ShowSendLog(); });
}

TdlgSendProgress::~TdlgSendProgress() {
  if (fTitleSet) SendRunWindow::RestoreApplicationTitle();
}

void TdlgSendProgress::SetValues(const TSendProgressValues& V) {
  const auto set = [](QLabel* Label, const QString& Text) { Label->setText(Text.isEmpty() ? kPreparing : Text); };
  set(lblTask, V.Task);
  set(lblStatus, V.Status);
  set(lblProgress, V.Progress);
  set(lblTimeTaken, V.TimeTaken);
  set(lblRemaining, V.Remaining);
  set(lblSendSpeed, V.SendSpeed);
  set(lblSubject, V.Subject);
  set(lblSuccessRate, V.SuccessRate);
  pbProgress->setValue(qBound(0, V.Percent, 100));
}

void TdlgSendProgress::showEvent(QShowEvent* Event) {
  AddToDebugLog(QStringLiteral("TdlgSendProgress FormShow"), QStringLiteral("Start"));
  if (!fTitleSet) {
    SendRunWindow::SetApplicationTitle(QStringLiteral("Quorvant (Preparing to Send)"));
    fTitleSet = true;
  }
  btnPause->setEnabled(SendRunWindow::AllowPause());
  AddToDebugLog(QStringLiteral("TdlgSendProgress FormShow"), QStringLiteral("End"));
  QDialog::showEvent(Event);
}

void TdlgSendProgress::hideEvent(QHideEvent* Event) {
  if (fTitleSet) {
    SendRunWindow::RestoreApplicationTitle();
    fTitleSet = false;
  }
  QDialog::hideEvent(Event);
}

void TdlgSendProgress::SetPausedState(bool Paused) {
  fPausedState = Paused;
  pbProgress->setFormat(Paused ? QStringLiteral("Paused") : QStringLiteral("%p%"));
}

void TdlgSendProgress::RequestStop(int Request) {
  const bool pause = Request == scPause && SendRunWindow::AllowPause();
  const int request = pause ? scPause : scAbort;
  // A request already pending is not asked again.
  if (SendCancelFlag() == request) return;
  SetPausedState(true);
  const QString question =
      pause ? QStringLiteral("Are you sure you want to pause delivery of your messages?\r\n\r\nNote: You can restart "
                             "the task later in the Sending Tasks dialog")
            : QStringLiteral("Are you sure you want to cancel delivery of your messages?");
  if (ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, this) == TMessageAnswer::Yes) {
    AddToDebugLog(QStringLiteral("dlgSendProgress.btnCancelClick"), QStringLiteral("New State=%1").arg(request));
    SetSendCancelFlag(request);
  } else if (SendCancelFlag() == scGoOn) {
    SetPausedState(false);
  }
}

void TdlgSendProgress::PinToggled(bool Down) {
  if (!isVisible()) return;
  const int value = SendRunWindow::DisableSendProgress();
  SendRunWindow::SetDisableSendProgress(Down ? (value & ~1) : (value | 1));
  if (!Down) close();
}
