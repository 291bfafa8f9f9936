#include "gui/incoming/fraPOPSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

#include "gui/controls/LinkLabel.h"
#include "gui/incoming/RetrievalAccountControls.h"
#include "incoming/setup/PopSettingsRules.h"
#include "ui_fraPOPSettings.h"

TfraPOPSettings::~TfraPOPSettings() = default;

TfraPOPSettings::TfraPOPSettings(QWidget* Parent) : QWidget(Parent), ui(std::make_unique<Ui::TfraPOPSettings>()) {
  ui->setupUi(this);
  edtPOPServer = ui->edtPOPServer;
  spnPOPPort = ui->spnPOPPort;
  edtUsername = ui->edtUsername;
  // The form masks the password for good: no way to show it in clear or copy it out.
  edtPassword = ui->edtPassword;
  cmbSSL = ui->cmbSSL;
  cmbSSL->addItems(PopEncryptionNames());
  chkPOPShowErrors = ui->chkPOPShowErrors;
  spnPopTimeOut = ui->spnPopTimeOut;
  lblTimeOut = ui->lblTimeOut;
  lnkCopySettings = ui->lnkCopySettings;
  mnuCopySettings = new QMenu(this);
  mnuCopySettings->setObjectName(QStringLiteral("mnuCopySettings"));

  connect(cmbSSL, &QComboBox::currentIndexChanged, this, [this] { cmbSSLChange(); });
  connect(edtPOPServer, &QLineEdit::textEdited, this, [this] {
    if (OnServerChange) OnServerChange();
  });
  lnkCopySettings->OnClick = [this](QObject*) {
    mnuCopySettings->popup(lnkCopySettings->mapToGlobal(lnkCopySettings->rect().bottomLeft()));
  };
  lnkCopySettings->setVisible(false);
}

void TfraPOPSettings::GetSettings(TPopSettings& Settings) const {
  Settings.Host = edtPOPServer->text().trimmed();
  Settings.Port = spnPOPPort->value();
  Settings.Username = edtUsername->text();
  Settings.Password = edtPassword->text();
  Settings.SSLMethod = SSLMethodOf(TPopEncryption(cmbSSL->currentIndex()));
}

void TfraPOPSettings::SetSettings(const TPopSettings& Settings) {
  fFilling = true;
  edtPOPServer->setText(Settings.Host);
  spnPOPPort->setValue(Settings.Port);
  edtUsername->setText(Settings.Username);
  edtPassword->setText(Settings.Password);
  cmbSSL->setCurrentIndex(int(PopEncryptionOf(Settings.SSLMethod)));
  fFilling = false;
}

void TfraPOPSettings::LoadOptions(const TRetrievalAccounts& Accounts) {
  chkPOPShowErrors->setChecked(Accounts.POPShowConnectionErrors);
  fListTimeOut = Accounts.PopTimeOut;
  spnPopTimeOut->setValue(Accounts.PopTimeOut);
}

void TfraPOPSettings::SaveOptions(TRetrievalAccounts& Accounts) const {
  Accounts.POPShowConnectionErrors = chkPOPShowErrors->isChecked();
  if (fTimeOutShown) Accounts.PopTimeOut = spnPopTimeOut->value();
}

void TfraPOPSettings::FillCopyMenu(const TRetrievalAccounts& Accounts, int ExcludedID) {
  fCopySource = Accounts;
  FillMenu(fCopySource, mnuCopySettings, kPopAccount, ExcludedID, [this](int ID) { CopyFrom(ID); });
  lnkCopySettings->setVisible(!mnuCopySettings->isEmpty());
}

bool TfraPOPSettings::CheckSettings(bool AllowEmptyHost) const {
  TPopSettings settings;
  GetSettings(settings);
  return CheckPopSettings(settings, AllowEmptyHost);
}

int TfraPOPSettings::GetTimeOut() const { return fTimeOutShown ? spnPopTimeOut->value() : fListTimeOut; }

void TfraPOPSettings::SetTimeOutShown(bool Shown) {
  fTimeOutShown = Shown;
  spnPopTimeOut->setVisible(Shown);
  lblTimeOut->setVisible(Shown);
  ui->lblSeconds->setVisible(Shown);
}

void TfraPOPSettings::cmbSSLChange() {
  if (fFilling) return;
  spnPOPPort->setValue(PortAfterEncryptionChange(TPopEncryption(cmbSSL->currentIndex()), spnPOPPort->value()));
}

void TfraPOPSettings::CopyFrom(int ID) {
  TRetrievalAccount account;
  if (fCopySource.FindByID(ID, account)) SetSettings(account.Pop);
}
