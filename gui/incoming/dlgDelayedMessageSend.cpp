#include "gui/incoming/dlgDelayedMessageSend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "gui/memberdb/DialogButtons.h"
#include "incoming/setup/DelayedSendRules.h"
#include "messages/DelayedMessages.h"
#include "platform/Clock.h"

namespace {
constexpr int kMaxDelay = 9999;
}  // namespace

TdlgDelayedMessageSend::TdlgDelayedMessageSend(const QString& TaskFile, const QString& Section,
                                               const QString& MessageFolder, int RecipientCount, QWidget* Parent)
    : QDialog(Parent) {
  setObjectName(QStringLiteral("TdlgDelayedMessageSend"));
  setWindowTitle(QStringLiteral("Create Delayed Message"));
  edtMessageFile = new QLineEdit(this);
  edtMessageFile->setObjectName(QStringLiteral("edtMessageFile"));
  edtMessageFile->setReadOnly(true);
  btnEditMessage = new QPushButton(QStringLiteral("Edit..."), this);
  btnEditMessage->setObjectName(QStringLiteral("btnEditMessage"));
  rdbSendNow = new QRadioButton(QStringLiteral("Send message now"), this);
  rdbSendNow->setObjectName(QStringLiteral("rdbSendNow"));
  rdbSendAtDate = new QRadioButton(QStringLiteral("Send message after"), this);
  rdbSendAtDate->setObjectName(QStringLiteral("rdbSendAtDate"));
  spnDelay = new QSpinBox(this);
  spnDelay->setObjectName(QStringLiteral("spnDelay"));
  spnDelay->setRange(0, kMaxDelay);
  cmbDelayType = new QComboBox(this);
  cmbDelayType->setObjectName(QStringLiteral("cmbDelayType"));
  cmbDelayType->addItems(DelayUnitNames());
  chkResend = new QCheckBox(this);
  chkResend->setObjectName(QStringLiteral("chkResend"));
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* g = new QGridLayout;
  g->addWidget(new QLabel(QStringLiteral("Message:"), this), 0, 0);
  g->addWidget(edtMessageFile, 0, 1, 1, 2);
  g->addWidget(btnEditMessage, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("Schedule:"), this), 1, 0);
  g->addWidget(rdbSendNow, 1, 1, 1, 3);
  g->addWidget(rdbSendAtDate, 2, 1);
  g->addWidget(spnDelay, 2, 2);
  g->addWidget(cmbDelayType, 2, 3);
  g->addWidget(chkResend, 3, 1, 1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      QStringLiteral("Send follow-up message to %1 recipients?").arg(QLocale().toString(RecipientCount)), this));
  layout->addLayout(g);
  layout->addLayout(RightButtonRow({btnOK, btnCancel}));

  int hours = 0, resendDays = 0;
  QString messageFile;
  LoadDelayedMessageTask(TaskFile, Section, hours, false, messageFile, resendDays);
  if (messageFile.isEmpty() || !QFileInfo::exists(messageFile))
    messageFile = MakeUniqueFileName(IncludeTrailingSlash(MessageFolder) + MakeValidFileName(Section, true, 0) +
                                         QStringLiteral(".qvt"),
                                     QStringLiteral("_"), 0);
  edtMessageFile->setText(messageFile);
  const TDelayDisplay delay = DelayDisplayOf(hours);
  spnDelay->setValue(delay.Count);
  cmbDelayType->setCurrentIndex(delay.Unit);
  // The entry's own delay is the natural choice; "now" stays one click away.
  rdbSendAtDate->setChecked(true);
  chkResend->setText(ResendCaption(resendDays));
  chkResend->setChecked(resendDays > 0);
  chkResend->setEnabled(resendDays > 0);

  const auto update = [this] {
    spnDelay->setEnabled(rdbSendAtDate->isChecked());
    cmbDelayType->setEnabled(rdbSendAtDate->isChecked());
  };
  update();
  connect(rdbSendAtDate, &QRadioButton::toggled, this, update);
  connect(btnEditMessage, &QPushButton::clicked, this, [this] {
    EditSetupMessageFile(this, edtMessageFile->text(), QStringLiteral("Edit Delayed Message"));
  });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgDelayedMessageSend::btnOKClick() {
  if (!QFileInfo::exists(edtMessageFile->text())) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("Your message could not be found."), TMessageButtons::OK, this);
    return;
  }
  accept();
}

TDateTime TdlgDelayedMessageSend::SendAt(TDateTime Now) const {
  TDelayDisplay d;
  d.Count = spnDelay->value();
  d.Unit = cmbDelayType->currentIndex();
  return DelayedSendTime(Now, rdbSendNow->isChecked(), d);
}

bool TdlgDelayedMessageSend::Resend() const { return chkResend->isChecked(); }

bool AskDelayedMessageSend(QWidget* Owner, const QString& TaskFile, const QString& Section,
                           const QString& MessageFolder, int RecipientCount, bool& Resend, TDateTime& SendAt) {
  TdlgDelayedMessageSend dialog(TaskFile, Section, MessageFolder, RecipientCount, Owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  Resend = dialog.Resend();
  SendAt = dialog.SendAt(QDateTimeToDateTime(GetClock().Now()));
  return true;
}
