#include "gui/dialogs/dlgOptionsOutlook.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "dialogs/DialogHost.h"
#include "dialogs/OutlookOptions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsRoutines.h"
#include "ui_dlgOptionsOutlook.h"

TdlgOptionsOutlook::TdlgOptionsOutlook(TOutlookSettings& Settings, int EmailSoftware, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgOptionsOutlook>()), fSettings(Settings) {
  ui->setupUi(this);
  ui->chkTriggerSendReceive->setChecked(Settings.TriggerSendReceiveAfterOLE);
  ui->chkCheckOutboxCount->setChecked(Settings.DelaySendingWhenOutboxFull);
  ui->chkAfterSendDelete->setChecked(Settings.OutlookDeleteMessageAfterSend);
  ui->cmbOutlookToolbar->setCurrentIndex(0);
  ui->cmbOutlookToolbar->setEnabled(false);
  ui->cmbOutlookToolbar->setToolTip(OutlookToolbarUnavailableHint());
  ui->chkUseRedemption->setChecked(ResolveUseExtendedMAPI(Settings));
  ui->chkUseRedemption->setEnabled(ExtendedMapiEnabled(EmailSoftware, OutlookIs64Bit()));
  ui->chkRetrieveExchangeAddresses->setChecked(Settings.RetrieveExchangeAddresses == 1);
  // Item 1 "Permanently delete" stands for True.
  ui->cmbOutlookDelete->setCurrentIndex(Settings.OutlookPermanentlyDeleteItems ? 1 : 0);
  connect(ui->chkUseRedemption, &QCheckBox::clicked, this, [this] { UpdateExchange(); });
  connect(ui->btnButtons, &QDialogButtonBox::helpRequested, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("Outlook_options.htm")); });
  UpdateExchange();
}

TdlgOptionsOutlook::~TdlgOptionsOutlook() = default;

void TdlgOptionsOutlook::UpdateExchange() {
  ui->chkRetrieveExchangeAddresses->setEnabled(
      ExchangeEnabled(ui->chkUseRedemption->isEnabled(), ui->chkUseRedemption->isChecked()));
}

void TdlgOptionsOutlook::accept() {
  TOutlookOptionsChoice c;
  c.ExchangeEnabled = ui->chkRetrieveExchangeAddresses->isEnabled();
  c.ExchangeChecked = ui->chkRetrieveExchangeAddresses->isChecked();
  c.UseExtendedMAPI = ui->chkUseRedemption->isChecked();
  c.PermanentlyDelete = ui->cmbOutlookDelete->currentIndex() == 1;
  c.TriggerSendReceive = ui->chkTriggerSendReceive->isChecked();
  c.DelayWhenOutboxFull = ui->chkCheckOutboxCount->isChecked();
  c.DeleteAfterSend = ui->chkAfterSendDelete->isChecked();
  ApplyOutlookOptions(fSettings, c);
  QDialog::accept();
}

bool ShowOutlookOptions(TOutlookSettings& Settings, int EmailSoftware, QWidget* Parent) {
  TdlgOptionsOutlook dialog(Settings, EmailSoftware, Parent);
  return dialog.exec() == QDialog::Accepted;
}
