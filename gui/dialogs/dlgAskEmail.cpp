/*
 * Asks for one name and e-mail address and checks them in two stages. The dialog's accept() deals
 * with empty and doubtful addresses while the window is still open, so the user can correct them.
 * AskEmailAddress tests for a restricted address after the window has closed, so that refusal ends
 * the request. The caller's address is changed only on full success.
 */
#include "gui/dialogs/dlgAskEmail.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"

TdlgAskEmail::TdlgAskEmail(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("TdlgAskEmail"));
  setWindowTitle(QStringLiteral("Specify E-mail Address"));
  lblMessage = new QLabel(this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setWordWrap(true);
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setPlaceholderText(QStringLiteral("(Optional)"));
  edtEmail = new QLineEdit(this);
  edtEmail->setObjectName(QStringLiteral("edtEmail"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name:"), edtName);
  form->addRow(QStringLiteral("E-mail:"), edtEmail);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  // OK goes to the override rather than to QDialog, so the checks run before the window can close.
  connect(buttons, &QDialogButtonBox::accepted, this, &TdlgAskEmail::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMessage);
  layout->addLayout(form);
  layout->addWidget(buttons);
  resize(420, sizeHint().height());
}

void TdlgAskEmail::SetMessage(const QString& Message) { lblMessage->setText(Message); }

void TdlgAskEmail::SetAddress(const TSmtpAddress& Address) {
  edtName->setText(Address.Name);
  edtEmail->setText(Address.Email.trimmed());
}

TSmtpAddress TdlgAskEmail::Address() const {
  return TSmtpAddress{edtName->text().trimmed(), edtEmail->text().trimmed()};
}

void TdlgAskEmail::accept() {
  const TSmtpAddress address = Address();
  // The address arrives trimmed, so an entry of blanks counts as empty. The name may be empty.
  if (address.Email.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not specified an e-mail address."),
                    TMessageButtons::OK, this);
    edtEmail->setFocus();
    return;
  }
  // The tests run in this order so that the question appears only when needed. Text with
  // personalization fields skips the validity check, as it is not yet a finished address. An
  // answer other than Yes returns to the field.
  if (!HasPersonalizationFields(address.Email) && !IsAcceptableAddress(address) &&
      ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("The e-mail address that you specified does not appear to be valid. Are you "
                                     "sure you want to use it?"),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes) {
    edtEmail->setFocus();
    return;
  }
  QDialog::accept();
}

bool IsAcceptableAddress(const TSmtpAddress& Address) {
  // The settings are fetched on each call, so a change to them applies to the next address
  // checked.
  return TAddressValidation(nullptr, DialogHostServices::AddressValidationSettings())
      .CheckEmailAddress(Address, false, QString(), QString());
}

bool AskEmailAddress(QWidget* Owner, const QString& Message, TSmtpAddress& Address) {
  TdlgAskEmail dlg(Owner);
  dlg.SetMessage(Message);
  dlg.SetAddress(Address);
  if (dlg.exec() != QDialog::Accepted) return false;
  const TSmtpAddress typed = dlg.Address();
  // The typed address is tested before it is copied, so after a refusal Address still holds what
  // the caller passed in.
  if (DialogHostServices::IsRestrictedAddress(typed.Email)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("You have specified a restricted address."),
                    TMessageButtons::OK, Owner);
    return false;
  }
  Address = typed;
  return true;
}
