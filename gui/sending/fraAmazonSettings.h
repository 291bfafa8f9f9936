#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "foundation/SmtpAddress.h"
#include "sending/AmazonApiSettings.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
struct TAmazonLimits;

namespace Ui {
class TfraAmazonSettings;
}

// The web pages behind the frame's instructions.
struct TAmazonSettingsLinks {
  QString SignUp = QStringLiteral("https://aws.amazon.com/ses/");
  QString Console = QStringLiteral("https://console.aws.amazon.com/iam/home#/security_credentials");
  QString AccessRequest = QStringLiteral("https://console.aws.amazon.com/ses/home#/account");
};

// The credentials of the cloud mail service's query interface, the sender's
// verification, the account's quota and the program-wide sending limits.
// The secret key is masked and cannot be copied out of its field.
class TfraAmazonSettings : public QWidget {
  Q_OBJECT
public:
  // Limits: the program-wide limits the two boxes show and GetApiSettings stores.
  explicit TfraAmazonSettings(TAmazonLimits& Limits, const TAmazonSettingsLinks& Links = {},
                              QWidget* Parent = nullptr);
  ~TfraAmazonSettings() override;

  // The keys and verified address shown ('' for "None"); stores the two limits.
  void GetApiSettings(TAmazonApiSettings& Settings);
  // Shows the keys, the verified address (when it holds "@") and the limits.
  void SetApiSettings(const TAmazonApiSettings& Settings);
  // The profile's sender; a verified address of another sender shows "None".
  void SetSenderAddress(const TSmtpAddress& Address);
  // The key lengths, and with AskVerify the sender's verification: when the
  // sender is not the verified address the user is asked; Yes runs
  // "Verify Address..." and passes when a sender is set, No fails.
  bool ValidateApiSettings(bool AskVerify);
  // "Verify Address...": true when the sender is (now being) verified.
  bool btnVerifyAddressClick();
  // "Check Sending Limits...".
  void btnCheckLimitsClick();
  // The height the frame needs.
  int NeededHeight() const { return sizeHint().height(); }

  QLineEdit* edtAccessKeyId;
  QLineEdit* edtSecretAccessKey;
  QLineEdit* edtVerifiedAddress;
  QSpinBox* edtMaxRecipPerSecond;
  QSpinBox* edtMaxRecipientsPerDay;
  QPushButton* btnVerifyAddress;
  QPushButton* btnCheckLimits;

private:
  TAmazonApiSettings Keys() const;

  std::unique_ptr<Ui::TfraAmazonSettings> ui;
  TAmazonLimits& fLimits;
  TSmtpAddress fSenderAddress;
};
