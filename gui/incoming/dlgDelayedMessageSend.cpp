#include "gui/incoming/dlgDelayedMessageSend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "incoming/setup/DelayedSendRules.h"
#include "messages/DelayedMessages.h"
#include "platform/Clock.h"
#include "ui_dlgDelayedMessageSend.h"

TdlgDelayedMessageSend::~TdlgDelayedMessageSend() = default;

TdlgDelayedMessageSend::TdlgDelayedMessageSend(const QString& TaskFile, const QString& Section,
                                               const QString& MessageFolder, int RecipientCount, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgDelayedMessageSend>()) {
  ui->setupUi(this);
  edtMessageFile = ui->edtMessageFile;
  btnEditMessage = ui->btnEditMessage;
  rdbSendNow = ui->rdbSendNow;
  rdbSendAtDate = ui->rdbSendAtDate;
  spnDelay = ui->spnDelay;
  cmbDelayType = ui->cmbDelayType;
  chkResend = ui->chkResend;
  btnOK = ui->btnOK;
  btnCancel = ui->btnCancel;
  cmbDelayType->addItems(DelayUnitNames());
  ui->lblHeading->setText(
      QStringLiteral("Send follow-up message to %1 recipients?").arg(QLocale().toString(RecipientCount)));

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
