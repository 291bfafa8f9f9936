/*
 * Asks for one password in a modal dialog and hands it to the caller. OK passes through
 * btnOKClick, which closes the dialog only when PasswordRefusal has no objection, so an accepted
 * dialog holds a text that passed that check. ShowAskPasswordDialog sets the wording, runs the
 * dialog and copies the text out.
 */
#include "gui/memberdb/dlgAskPassword.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "gui/memberdb/DatabaseDialogRules.h"
#include "gui/memberdb/DialogButtons.h"

TdlgAskPassword::TdlgAskPassword(QWidget* Parent)
    : QDialog(Parent),
      lblPassword(new QLabel(QStringLiteral("Specify the password for this mailing list:"), this)),
      edtPassword(new QLineEdit(this)),
      SpeedButton1(new QToolButton(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName("dlgAskPassword");
  setWindowTitle(QStringLiteral("Specify Password"));
  lblPassword->setObjectName("lblPassword");
  edtPassword->setObjectName("edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setCheckable(true);
  SpeedButton1->setChecked(true);
  SpeedButton1->setText(QStringLiteral("Show"));
  SpeedButton1->setToolTip(QStringLiteral("Show or hide the typed characters"));
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addWidget(edtPassword, 1);
  row->addWidget(SpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblPassword);
  layout->addLayout(row);
  layout->addLayout(RightButtonRow({btnOK, btnCancel}));
  resize(360, 120);
  // Checked means masked, and the caption names what the next click does. The echo mode and
  // caption for the initial state are set by hand above, since setChecked ran before this
  // connection existed.
  connect(SpeedButton1, &QToolButton::toggled, this, [this](bool Masked) {
    edtPassword->setEchoMode(Masked ? QLineEdit::Password : QLineEdit::Normal);
    SpeedButton1->setText(Masked ? QStringLiteral("Show") : QStringLiteral("Hide"));
  });
  connect(btnOK, &QPushButton::clicked, this, &TdlgAskPassword::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Changes the wording only; comparing the two entries is left to the caller.
void TdlgAskPassword::SetConfirmMode(bool Confirm) {
  setWindowTitle(Confirm ? QStringLiteral("Confirm Password") : QStringLiteral("Specify Password"));
  lblPassword->setText(Confirm ? QStringLiteral("Confirm the password for this mailing list:")
                               : QStringLiteral("Specify the password for this mailing list:"));
}

QString TdlgAskPassword::Password() const { return edtPassword->text(); }

// A refusal is shown and the dialog stays open with the text kept for correction. Enter takes this
// way too, as OK is the default button.
void TdlgAskPassword::btnOKClick() {
  const QString refusal = PasswordRefusal(Password());
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Warning, refusal, TMessageButtons::OK, this);
    return;
  }
  accept();
}

bool ShowAskPasswordDialog(QWidget* Owner, QString& Password, int Mode) {
  TdlgAskPassword dlg(Owner);
  dlg.SetConfirmMode(Mode == 1);
  // On any other end than OK the caller's Password keeps its old value.
  if (dlg.exec() != QDialog::Accepted) return false;
  Password = dlg.Password();
  return true;
}
