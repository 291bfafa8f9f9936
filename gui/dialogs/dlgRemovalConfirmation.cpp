#include "gui/dialogs/dlgRemovalConfirmation.h"

#include <QFontMetrics>
#include <QPushButton>

#include "ui_dlgRemovalConfirmation.h"

TdlgRemovalConfirmation::TdlgRemovalConfirmation(QWidget* Owner, int Count, bool Subscriptions,
                                                 const QString& MemberName, TRemovalSettings& Settings,
                                                 TRemovalAckHost Host)
    : QDialog(Owner), ui(std::make_unique<Ui::TdlgRemovalConfirmation>()), fCount(Count), fSettings(Settings),
      fHost(std::move(Host)) {
  ui->setupUi(this);
  for (int i = 0; i < 3; ++i) ui->cmbRemovalReason->addItem(RemovalReasonText(i));
  ui->cmbRemovalReason->setCurrentIndex(RemovalReasonIndex(Settings.DefaultAdminRemoveAction));
  const QString heading = RemovalHeading(Count, Subscriptions, MemberName);
  ui->lblHeading->setToolTip(heading);
  ui->lblHeading->setText(QFontMetrics(ui->lblHeading->font()).elidedText(heading, Qt::ElideRight, 420));
  ui->chkDontConfirmSingleRemovals->setChecked(!Settings.ConfirmSingleUserDeletion);
  connect(ui->cmbRemovalReason, &QComboBox::currentIndexChanged, this, [this] { ReasonChanged(); });
  connect(ui->btnYes, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnNo, &QPushButton::clicked, this, &QDialog::reject);
  // The remembered choices first; the reason then sets the enabling.
  if (fHost.SetupBoxes) {
    const TRemovalAckBoxes boxes = fHost.SetupBoxes(Action());
    ui->chkSendAcknowledgement->setChecked(boxes.AckChecked);
    ui->chkSendDoubleOptIn->setChecked(boxes.ConfirmChecked);
  }
  ReasonChanged();
}

TdlgRemovalConfirmation::~TdlgRemovalConfirmation() = default;

int TdlgRemovalConfirmation::Action() const { return RemovalActionOfIndex(ui->cmbRemovalReason->currentIndex()); }

void TdlgRemovalConfirmation::ReasonChanged() {
  const int action = Action();
  TRemovalAckBoxes boxes;
  if (fHost.SetupBoxes) boxes = fHost.SetupBoxes(action);
  ui->chkSendAcknowledgement->setEnabled(boxes.AckEnabled);
  ui->chkSendDoubleOptIn->setEnabled(boxes.ConfirmEnabled);
  if (!boxes.AckCaption.isEmpty()) ui->chkSendAcknowledgement->setText(boxes.AckCaption);
  if (!boxes.ConfirmCaption.isEmpty()) ui->chkSendDoubleOptIn->setText(boxes.ConfirmCaption);
  ui->chkDontConfirmSingleRemovals->setEnabled(RemovalNeverShowEnabled(fCount, action));
  ui->grpOptions->setEnabled(boxes.AckEnabled || boxes.ConfirmEnabled ||
                             ui->chkDontConfirmSingleRemovals->isEnabled());
  ui->lblNote->setText(RemovalNote(action, fCount, fSettings.UnsubscriberBlocking));
}

void TdlgRemovalConfirmation::accept() {
  if (ui->chkDontConfirmSingleRemovals->isEnabled())
    fSettings.ConfirmSingleUserDeletion = !ui->chkDontConfirmSingleRemovals->isChecked();
  if (fHost.SaveBoxes)
    fHost.SaveBoxes(ui->chkSendAcknowledgement->isChecked(), ui->chkSendDoubleOptIn->isChecked());
  fSettings.DefaultAdminRemoveAction = Action();
  QDialog::accept();
}

int ConfirmRemoval(QWidget* Owner, int Count, bool Subscriptions, const QString& MemberName,
                   TRemovalSettings& Settings, const TRemovalAckHost& Host) {
  if (RemovalSkipsWindow(Settings, Count)) return kRemovalAdminDelete;
  TdlgRemovalConfirmation dialog(Owner, Count, Subscriptions, MemberName, Settings, Host);
  return dialog.exec() == QDialog::Accepted ? dialog.Action() : kRemovalNo;
}
