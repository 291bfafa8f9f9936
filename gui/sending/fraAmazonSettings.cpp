#include "gui/sending/fraAmazonSettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/LinkLabel.h"
#include "sending/AmazonSes.h"
#include "sending/AmazonSettingsChecks.h"
#include "sending/SendingLimits.h"
#include "ui_fraAmazonSettings.h"

TfraAmazonSettings::TfraAmazonSettings(TAmazonLimits& Limits, const TAmazonSettingsLinks& Links, QWidget* Parent)
    : QWidget(Parent), ui(std::make_unique<Ui::TfraAmazonSettings>()), fLimits(Limits) {
  ui->setupUi(this);
  edtAccessKeyId = ui->edtAccessKeyId;
  edtSecretAccessKey = ui->edtSecretAccessKey;
  edtVerifiedAddress = ui->edtVerifiedAddress;
  edtMaxRecipPerSecond = ui->edtMaxRecipPerSecond;
  edtMaxRecipientsPerDay = ui->edtMaxRecipientsPerDay;
  btnVerifyAddress = ui->btnVerifyAddress;
  btnCheckLimits = ui->btnCheckLimits;
  ui->lblStep1->SetLink(Links.SignUp);
  ui->lblStep2->SetLink(Links.Console);
  ui->lblStep4->SetLink(Links.AccessRequest);
  // The secret stays masked for good: no reveal, no context menu, no copy or drag out of it.
  edtSecretAccessKey->setEchoMode(QLineEdit::Password);
  edtSecretAccessKey->setContextMenuPolicy(Qt::NoContextMenu);
  edtSecretAccessKey->setDragEnabled(false);
  edtMaxRecipPerSecond->setGroupSeparatorShown(true);
  edtMaxRecipientsPerDay->setGroupSeparatorShown(true);
  edtVerifiedAddress->setText(AmazonVerifiedAddressText(QString()));
  edtMaxRecipPerSecond->setValue(fLimits.RecipientsPerSecond);
  edtMaxRecipientsPerDay->setValue(fLimits.RecipientsPerDay);
  connect(btnVerifyAddress, &QPushButton::clicked, this, [this] { btnVerifyAddressClick(); });
  connect(btnCheckLimits, &QPushButton::clicked, this, [this] { btnCheckLimitsClick(); });
}

TfraAmazonSettings::~TfraAmazonSettings() = default;

TAmazonApiSettings TfraAmazonSettings::Keys() const {
  TAmazonApiSettings keys;
  keys.AccessKeyId = edtAccessKeyId->text().trimmed();
  keys.SecretAccessKey = edtSecretAccessKey->text().trimmed();
  keys.LastVerifiedSenderAddress = AmazonVerifiedAddressOf(edtVerifiedAddress->text());
  return keys;
}

void TfraAmazonSettings::GetApiSettings(TAmazonApiSettings& Settings) {
  Settings = Keys();
  fLimits.RecipientsPerSecond = edtMaxRecipPerSecond->value();
  fLimits.RecipientsPerDay = edtMaxRecipientsPerDay->value();
}

void TfraAmazonSettings::SetApiSettings(const TAmazonApiSettings& Settings) {
  edtAccessKeyId->setText(Settings.AccessKeyId);
  edtSecretAccessKey->setText(Settings.SecretAccessKey);
  edtVerifiedAddress->setText(AmazonVerifiedAddressText(Settings.LastVerifiedSenderAddress));
  edtMaxRecipPerSecond->setValue(fLimits.RecipientsPerSecond);
  edtMaxRecipientsPerDay->setValue(fLimits.RecipientsPerDay);
}

void TfraAmazonSettings::SetSenderAddress(const TSmtpAddress& Address) {
  fSenderAddress = Address;
  if (!SameEmailAddress(edtVerifiedAddress->text(), Address.Email))
    edtVerifiedAddress->setText(AmazonVerifiedAddressText(QString()));
}

bool TfraAmazonSettings::ValidateApiSettings(bool AskVerify) {
  const TAmazonKeyCheck check = CheckAmazonKeys(Keys());
  if (check != TAmazonKeyCheck::Valid) {
    ShowUserMessage(TMessageKind::Warning, AmazonKeyCheckMessage(check), TMessageButtons::OK, this);
    return false;
  }
  if (!AskVerify || SameEmailAddress(edtVerifiedAddress->text(), fSenderAddress.Email)) return true;
  if (ShowUserMessage(TMessageKind::Question, kAmazonVerifyQuestion, TMessageButtons::YesNo, this) !=
      TMessageAnswer::Yes)
    return false;
  btnVerifyAddressClick();  // its failures are shown; the profile may still be kept
  return !fSenderAddress.Email.trimmed().isEmpty();
}

bool TfraAmazonSettings::btnVerifyAddressClick() {
  if (!ValidateApiSettings(false)) return false;
  const QString sender = fSenderAddress.Email.trimmed();
  if (sender.isEmpty()) return false;
  const TAmazonApiSettings keys = Keys();
  // The list is read here (as the verified check reads it), so that a failed
  // request, shown by the client, is told apart from an unverified address.
  QString verified, response;
  if (!SesGetVerifiedEmailAddressText(keys, true, verified, response)) return false;
  if (IsEmailInList(CleanEmailAddress(sender), verified)) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("The email address, %1, has been verified by Amazon.  You can now use it for your "
                                   "sending.")
                        .arg(sender),
                    TMessageButtons::OK, this);
    edtVerifiedAddress->setText(sender);
    return true;
  }
  if (!SesVerifyEmailAddress(keys, true, sender, response)) return false;
  ShowUserMessage(TMessageKind::Information,
                  QStringLiteral("Your sender address has now been sent to Amazon.  To complete verification you will "
                                 "need to check your email software and click the authorization link that it "
                                 "contains."),
                  TMessageButtons::OK, this);
  edtVerifiedAddress->setText(sender);
  return true;
}

void TfraAmazonSettings::btnCheckLimitsClick() {
  if (!ValidateApiSettings(false)) return;
  const TAmazonApiSettings keys = Keys();
  TAmazonQuota quota;
  QString response;
  if (!SesGetSendingQuota(keys, true, quota.Max24HourSend, quota.MaxSendRate, quota.SentLast24Hours, response))
    return;
  if (!SesGetVerifiedEmailAddressText(keys, true, quota.VerifiedAddresses, response)) return;
  if (ShowUserMessage(TMessageKind::Question, AmazonRestrictionsQuestion(quota), TMessageButtons::YesNo, this) !=
      TMessageAnswer::Yes)
    return;
  edtMaxRecipPerSecond->setValue(quota.MaxSendRate);
  edtMaxRecipientsPerDay->setValue(quota.Max24HourSend);
}
