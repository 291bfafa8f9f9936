#include "gui/incoming/dlgSimplePopSettings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/incoming/IncomingSetupServices.h"
#include "gui/incoming/fraPOPSettings.h"
#include "gui/memberdb/DialogButtons.h"
#include "incoming/RetrievalAccounts.h"
#include "incoming/setup/PopConnectionTest.h"

TdlgSimplePopSettings::TdlgSimplePopSettings(TRetrievalAccounts& Accounts, const TPopSettings& Settings,
                                             QWidget* Parent)
    : QDialog(Parent), fAccounts(Accounts) {
  setObjectName(QStringLiteral("TdlgSimplePopSettings"));
  setWindowTitle(QStringLiteral("POP Server Details"));
  POPSettings = new TfraPOPSettings(this);
  POPSettings->setObjectName(QStringLiteral("POPSettings"));
  btnTest = new QPushButton(QStringLiteral("Test Account..."), this);
  btnTest->setObjectName(QStringLiteral("btnTest"));
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = RightButtonRow({btnOK, btnCancel});
  buttons->insertWidget(0, btnTest);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(POPSettings);
  layout->addLayout(buttons);

  POPSettings->LoadOptions(Accounts);
  POPSettings->SetSettings(Settings);
  POPSettings->FillCopyMenu(Accounts, 0);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnTest, &QPushButton::clicked, this, [this] { btnTestClick(); });
}

TPopSettings TdlgSimplePopSettings::Settings() const {
  TPopSettings settings;
  POPSettings->GetSettings(settings);
  return settings;
}

void TdlgSimplePopSettings::btnOKClick() {
  if (!POPSettings->CheckSettings(false)) return;
  POPSettings->SaveOptions(fAccounts);
  accept();
}

void TdlgSimplePopSettings::btnTestClick() { RunPopConnectionTest(this, Settings(), POPSettings->GetTimeOut()); }

bool EditPopServerDetails(QWidget* Owner, TPopSettings& Settings) {
  TRetrievalAccounts& accounts = SetupRetrievalAccounts();
  TdlgSimplePopSettings dialog(accounts, Settings, Owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  Settings = dialog.Settings();
  SaveSetupRetrievalAccounts();
  return true;
}
