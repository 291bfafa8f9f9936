/*
 * Asks for confirmation before addresses are added back to the list, with two check boxes whose
 * ticks come from stored settings. fBoxes sits between the widgets and those settings: showEvent
 * loads it and copies it to the check boxes, and accept copies the ticks back and saves them.
 * Cancel goes past the saving step, so the settings keep their earlier values.
 */
#include "mainwindow/dlgReprocessingConfirmation.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Automated and OptIn are kept as references and written in accept, so both must outlive the
// dialog.
TdlgReprocessingConfirmation::TdlgReprocessingConfirmation(QWidget* Owner, const QString& GroupName, int Kind,
                                                           TAutomatedMessages& Automated, TDoubleOptInSettings& OptIn)
    : QDialog(Owner), fGroupName(GroupName), fKind(Kind), fAutomated(Automated), fOptIn(OptIn) {
  setObjectName(QStringLiteral("dlgReprocessingConfirmation"));
  setWindowTitle(QStringLiteral("Confirm Reprocessing"));
  auto* layout = new QVBoxLayout(this);
  lblHeading = new QLabel(
      QStringLiteral("Add the selected addresses back into your mailing list (by ignoring blocking rules)?"), this);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  lblHeading->setWordWrap(true);
  chkSendAcknowledgement = new QCheckBox(QStringLiteral("Send acknowledgement messages"), this);
  chkSendAcknowledgement->setObjectName(QStringLiteral("chkSendAcknowledgement"));
  chkSendDoubleOptIn = new QCheckBox(QStringLiteral("Require contacts to confirm via email"), this);
  chkSendDoubleOptIn->setObjectName(QStringLiteral("chkSendDoubleOptIn"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(lblHeading);
  layout->addWidget(chkSendAcknowledgement);
  layout->addWidget(chkSendDoubleOptIn);
  layout->addWidget(buttons);
}

void TdlgReprocessingConfirmation::SetHeading(const QString& Text) { lblHeading->setText(Text); }

void TdlgReprocessingConfirmation::showEvent(QShowEvent* Event) {
  // fBoxes is set up for the group and kind first, then loaded from the settings; the widgets are
  // filled from it last, so they are right before the window appears.
  fBoxes.SetupManualEntryAckCheckboxes(fGroupName, fKind, true);
  fBoxes.LoadManualEntryAckCheckboxes(fAutomated, fOptIn);
  chkSendAcknowledgement->setEnabled(fBoxes.Acknowledge.Enabled);
  chkSendAcknowledgement->setChecked(fBoxes.Acknowledge.Checked);
  chkSendDoubleOptIn->setEnabled(fBoxes.Confirm.Enabled);
  chkSendDoubleOptIn->setChecked(fBoxes.Confirm.Checked);
  // An empty caption means no special wording, and the text from the constructor stays.
  if (!fBoxes.ConfirmCaption.isEmpty()) chkSendDoubleOptIn->setText(fBoxes.ConfirmCaption);
  QDialog::showEvent(Event);
}

void TdlgReprocessingConfirmation::accept() {
  // The ticks must be back in fBoxes before the save, which reads them from there and not from the
  // widgets.
  fBoxes.Acknowledge.Checked = chkSendAcknowledgement->isChecked();
  fBoxes.Confirm.Checked = chkSendDoubleOptIn->isChecked();
  fBoxes.SaveManualEntryAckCheckboxes(fAutomated, fOptIn);
  QDialog::accept();
}

bool ShowReprocessingConfirmation(QWidget* Owner, const QString& GroupName, int Kind, const QString& Heading,
                                  TAutomatedMessages& Automated, TDoubleOptInSettings& OptIn) {
  TdlgReprocessingConfirmation dialog(Owner, GroupName, Kind, Automated, OptIn);
  // An empty Heading keeps the question set in the constructor.
  if (!Heading.isEmpty()) dialog.SetHeading(Heading);
  return dialog.exec() == QDialog::Accepted;
}
