#include "gui/sending/fraAmazonSettings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/LinkLabel.h"
#include "sending/AmazonSes.h"
#include "sending/AmazonSettingsChecks.h"
#include "sending/SendingLimits.h"

namespace {

constexpr int kMaxPerSecond = 10000;
constexpr int kMaxPerDay = 10000000;

QSpinBox* LimitBox(QWidget* Parent, const QString& Name, int Maximum) {
  auto* box = new QSpinBox(Parent);
  box->setObjectName(Name);
  box->setRange(1, Maximum);
  box->setGroupSeparatorShown(true);
  return box;
}

QLineEdit* Field(QWidget* Parent, const QString& Name) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  return edit;
}

// One numbered instruction; Link '' for none.
QWidget* Step(QWidget* Parent, const QString& Text, const QString& Link, const QString& Name) {
  if (Link.isEmpty()) {
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    return label;
  }
  auto* label = new TLinkLabel(Parent);
  label->setObjectName(Name);
  label->setText(Text);
  label->SetLink(Link);
  return label;
}

}  // namespace

TfraAmazonSettings::TfraAmazonSettings(TAmazonLimits& Limits, const TAmazonSettingsLinks& Links, QWidget* Parent)
    : QWidget(Parent), fLimits(Limits) {
  setObjectName(QStringLiteral("fraAmazonSettings"));
  auto* steps = new QVBoxLayout();
  steps->addWidget(Step(this, QStringLiteral("1. Sign up for Amazon SES"), Links.SignUp, QStringLiteral("lblStep1")));
  steps->addWidget(
      Step(this, QStringLiteral("2. Get your AWS Access Identifiers"), Links.Console, QStringLiteral("lblStep2")));
  steps->addWidget(Step(this, QStringLiteral("3. Verify your Sending Address"), QString(), QStringLiteral("lblStep3")));
  steps->addWidget(
      Step(this, QStringLiteral("4. Request full sending access"), Links.AccessRequest, QStringLiteral("lblStep4")));
  steps->addWidget(Step(this, QStringLiteral("5. Set your Sending Limits"), QString(), QStringLiteral("lblStep5")));

  edtAccessKeyId = Field(this, QStringLiteral("edtAccessKeyId"));
  edtSecretAccessKey = Field(this, QStringLiteral("edtSecretAccessKey"));
  // Masked for good: no reveal, no context menu, no copy or drag out of it.
  edtSecretAccessKey->setEchoMode(QLineEdit::Password);
  edtSecretAccessKey->setContextMenuPolicy(Qt::NoContextMenu);
  edtSecretAccessKey->setDragEnabled(false);
  edtVerifiedAddress = Field(this, QStringLiteral("edtVerifiedAddress"));
  edtVerifiedAddress->setReadOnly(true);
  edtVerifiedAddress->setText(AmazonVerifiedAddressText(QString()));
  btnVerifyAddress = new QPushButton(QStringLiteral("Verify Address..."), this);
  btnVerifyAddress->setObjectName(QStringLiteral("btnVerifyAddress"));
  edtMaxRecipPerSecond = LimitBox(this, QStringLiteral("edtMaxRecipPerSecond"), kMaxPerSecond);
  edtMaxRecipientsPerDay = LimitBox(this, QStringLiteral("edtMaxRecipientsPerDay"), kMaxPerDay);
  btnCheckLimits = new QPushButton(QStringLiteral("Check Sending Limits..."), this);
  btnCheckLimits->setObjectName(QStringLiteral("btnCheckLimits"));

  auto* verified = new QHBoxLayout();
  verified->addWidget(edtVerifiedAddress, 1);
  verified->addWidget(btnVerifyAddress);
  auto* form = new QFormLayout();
  form->addRow(QStringLiteral("Access Key ID:"), edtAccessKeyId);
  form->addRow(QStringLiteral("Secret Access Key:"), edtSecretAccessKey);
  form->addRow(QStringLiteral("Verified Address:"), verified);
  form->addRow(QStringLiteral("Max Emails per Second:"), edtMaxRecipPerSecond);
  form->addRow(QStringLiteral("Max Emails per Day:"), edtMaxRecipientsPerDay);
  form->addRow(QString(), btnCheckLimits);
  auto* top = new QVBoxLayout(this);
  top->addLayout(steps);
  top->addLayout(form);
  top->addStretch(1);

  edtMaxRecipPerSecond->setValue(fLimits.RecipientsPerSecond);
  edtMaxRecipientsPerDay->setValue(fLimits.RecipientsPerDay);
  connect(btnVerifyAddress, &QPushButton::clicked, this, [this] { btnVerifyAddressClick(); });
  connect(btnCheckLimits, &QPushButton::clicked, this, [this] { btnCheckLimitsClick(); });
}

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
