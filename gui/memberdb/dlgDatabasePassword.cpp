#include "gui/memberdb/dlgDatabasePassword.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "gui/memberdb/DatabaseDialogRules.h"
#include "gui/memberdb/DialogButtons.h"
#include "gui/memberdb/dlgAskPassword.h"

TdlgDatabasePassword::TdlgDatabasePassword(QWidget* Parent)
    : QDialog(Parent),
      chkPassword(new QCheckBox(QStringLiteral("Encrypt mailing list with password"), this)),
      lblPassword(new QLabel(QStringLiteral("Password:"), this)),
      lblEncryption(new QLabel(QStringLiteral("Encryption:"), this)),
      edtDatabasePassword(new QLineEdit(this)),
      edtEncryption(new QLineEdit(DatabaseCipherName(), this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName("dlgDatabasePassword");
  setWindowTitle(QStringLiteral("Mailing List Encryption"));
  chkPassword->setObjectName("chkPassword");
  edtDatabasePassword->setObjectName("edtDatabasePassword");
  edtDatabasePassword->setEchoMode(QLineEdit::Password);
  edtEncryption->setObjectName("edtEncryption");
  edtEncryption->setReadOnly(true);
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);
  auto* form = new QFormLayout;
  form->addRow(lblPassword, edtDatabasePassword);
  form->addRow(lblEncryption, edtEncryption);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(chkPassword);
  layout->addLayout(form);
  layout->addStretch();
  layout->addLayout(RightButtonRow({btnOK, btnCancel}));
  resize(420, 160);
  AskConfirmation = [this](QString& Password) { return ShowAskPasswordDialog(this, Password, 1); };
  connect(chkPassword, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  connect(btnOK, &QPushButton::clicked, this, &TdlgDatabasePassword::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  UpdateEnabled();
}

void TdlgDatabasePassword::SetCurrentPassword(const QString& Password) {
  fCurrentPassword = Password;
  chkPassword->setChecked(!Password.isEmpty());
  edtDatabasePassword->setText(Password);
  UpdateEnabled();
}

void TdlgDatabasePassword::UpdateEnabled() {
  const bool on = chkPassword->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lblPassword), static_cast<QWidget*>(edtDatabasePassword),
                     static_cast<QWidget*>(lblEncryption), static_cast<QWidget*>(edtEncryption)})
    w->setEnabled(on);
}

void TdlgDatabasePassword::btnOKClick() {
  QString password, message;
  switch (PasswordChangeStep(chkPassword->isChecked(), edtDatabasePassword->text(), fCurrentPassword, password, message)) {
    case TPasswordStep::Refuse:
      ShowUserMessage(TMessageKind::Warning, message, TMessageButtons::OK, this);
      return;
    case TPasswordStep::Unchanged:
      return;
    case TPasswordStep::Confirm: {
      QString confirmation;
      if (!AskConfirmation || !AskConfirmation(confirmation)) return;
      const QString refusal = ConfirmationRefusal(password, confirmation);
      if (!refusal.isEmpty()) {
        ShowUserMessage(TMessageKind::Warning, refusal, TMessageButtons::OK, this);
        return;
      }
      break;
    }
    case TPasswordStep::Remove:
      break;
  }
  fNewPassword = password;
  accept();
}

bool ShowDatabasePasswordDialog(QWidget* Owner, const QString& CurrentPassword, QString& NewPassword) {
  TdlgDatabasePassword dlg(Owner);
  dlg.SetCurrentPassword(CurrentPassword);
  if (dlg.exec() != QDialog::Accepted) return false;
  NewPassword = dlg.NewPassword();
  return true;
}
