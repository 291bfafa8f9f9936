/*
 * Feeds the caller's numbers to an editable box, dials what stands in it and reports the outcome
 * as a modal result. The dialog holds the caller's settings by reference, so they must outlive it.
 */
#include "gui/dialogs/phone/dlgPhoneCall.h"

#include "dialogs/phone/PhoneDialing.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ModalResults.h"
#include "ui_dlgPhoneCall.h"

TdlgPhoneCall::TdlgPhoneCall(const QStringList& Numbers, TPhoneCallSettings& Settings, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgPhoneCall>()), fSettings(Settings) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgPhoneCall"));
  ui->chkAddToHistory->setChecked(fSettings.AddHistory);
  ui->cmbPhoneNumber->addItems(Numbers);
  if (!Numbers.isEmpty()) ui->cmbPhoneNumber->setCurrentIndex(0);
  connect(ui->btnDial, &QPushButton::clicked, this, &TdlgPhoneCall::DialNumber);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header has
// just a forward declaration.
TdlgPhoneCall::~TdlgPhoneCall() = default;

void TdlgPhoneCall::DialNumber() {
  const QString number = ui->cmbPhoneNumber->currentText().trimmed();
  if (number.isEmpty()) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("You have not specified a telephone number."),
                    TMessageButtons::OK, this);
    return;
  }
  // Stored before the dial, so the new choice survives a failed attempt.
  fSettings.AddHistory = ui->chkAddToHistory->isChecked();
  if (!DialPhoneNumber(number, fSettings.Port, fSettings.Devices)) return;
  done(fSettings.AddHistory ? kPhoneCallAddHistory : mrOk);
}

int RunPhoneCall(const QStringList& Numbers, TPhoneCallSettings& Settings, QWidget* Parent) {
  TdlgPhoneCall dialog(Numbers, Settings, Parent);
  const int result = dialog.exec();
  // Closing without a dial gives QDialog::Rejected, which is folded into mrCancel.
  return result == kPhoneCallAddHistory || result == mrOk ? result : mrCancel;
}
