#include "gui/incoming/fraPOPSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

#include "gui/controls/LinkLabel.h"
#include "gui/incoming/RetrievalAccountControls.h"
#include "incoming/setup/PopSettingsRules.h"

namespace {
constexpr int kMaxPort = 65535;
constexpr int kMaxTimeOut = 600;
}  // namespace

TfraPOPSettings::TfraPOPSettings(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("TfraPOPSettings"));
  edtPOPServer = new QLineEdit(this);
  edtPOPServer->setObjectName(QStringLiteral("edtPOPServer"));
  spnPOPPort = new QSpinBox(this);
  spnPOPPort->setObjectName(QStringLiteral("spnPOPPort"));
  spnPOPPort->setRange(0, kMaxPort);
  spnPOPPort->setValue(110);
  edtUsername = new QLineEdit(this);
  edtUsername->setObjectName(QStringLiteral("edtUsername"));
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  // Masked for good: no way to show the password in clear, nor to copy it out.
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setContextMenuPolicy(Qt::NoContextMenu);
  cmbSSL = new QComboBox(this);
  cmbSSL->setObjectName(QStringLiteral("cmbSSL"));
  cmbSSL->addItems(PopEncryptionNames());
  chkPOPShowErrors = new QCheckBox(QStringLiteral("Show connection errors"), this);
  chkPOPShowErrors->setObjectName(QStringLiteral("chkPOPShowErrors"));
  spnPopTimeOut = new QSpinBox(this);
  spnPopTimeOut->setObjectName(QStringLiteral("spnPopTimeOut"));
  spnPopTimeOut->setRange(0, kMaxTimeOut);
  lnkCopySettings = new TLinkLabel(this);
  lnkCopySettings->setObjectName(QStringLiteral("lnkCopySettings"));
  lnkCopySettings->setText(QStringLiteral("<a href=\"#\">Copy from...</a>"));
  mnuCopySettings = new QMenu(this);
  mnuCopySettings->setObjectName(QStringLiteral("mnuCopySettings"));

  auto* port = new QHBoxLayout;
  port->addWidget(spnPOPPort);
  port->addWidget(new QLabel(QStringLiteral("(Usually 110)"), this));
  port->addStretch();
  auto* timeOut = new QHBoxLayout;
  timeOut->addWidget(spnPopTimeOut);
  timeOut->addWidget(new QLabel(QStringLiteral("seconds"), this));
  timeOut->addStretch();
  lblTimeOut = new QLabel(QStringLiteral("Time Out:"), this);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("POP Server:"), edtPOPServer);
  form->addRow(QStringLiteral("Port:"), port);
  form->addRow(QStringLiteral("Username:"), edtUsername);
  form->addRow(QStringLiteral("Password:"), edtPassword);
  form->addRow(QStringLiteral("Encryption:"), cmbSSL);
  form->addRow(QString(), chkPOPShowErrors);
  form->addRow(lblTimeOut, timeOut);
  form->addRow(QString(), lnkCopySettings);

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
}

void TfraPOPSettings::cmbSSLChange() {
  if (fFilling) return;
  spnPOPPort->setValue(PortAfterEncryptionChange(TPopEncryption(cmbSSL->currentIndex()), spnPOPPort->value()));
}

void TfraPOPSettings::CopyFrom(int ID) {
  TRetrievalAccount account;
  if (fCopySource.FindByID(ID, account)) SetSettings(account.Pop);
}
