#include "sending/AmazonSettingsChecks.h"

#include <QLocale>

namespace {

constexpr int kShortestKey = 12;  // the service's keys are longer than 11 characters
const QString kNoAddress = QStringLiteral("None");

QString Grouped(int N) {
  QLocale locale;
  locale.setNumberOptions(QLocale::DefaultNumberOptions);  // thousands separators also in the C locale
  return locale.toString(N);
}

}  // namespace

const QString kAmazonVerifyQuestion = QStringLiteral(
    "You have not verified your current reply address. Click the \"Verify\" button and then check your email "
    "software to complete verification. Do you want to do this now?");

TAmazonKeyCheck CheckAmazonKeys(const TAmazonApiSettings& Keys) {
  if (Keys.AccessKeyId.size() < kShortestKey) return TAmazonKeyCheck::AccessKeyTooShort;
  if (Keys.SecretAccessKey.size() < kShortestKey) return TAmazonKeyCheck::SecretKeyTooShort;
  return TAmazonKeyCheck::Valid;
}

QString AmazonKeyCheckMessage(TAmazonKeyCheck Check) {
  switch (Check) {
    case TAmazonKeyCheck::AccessKeyTooShort:
      return QStringLiteral("You do not appear to have specified a valid Access Key ID.  Log into your AWS account "
                            "and check your access credentials.");
    case TAmazonKeyCheck::SecretKeyTooShort:
      return QStringLiteral("You do not appear to have specified a valid Secret Access Key.  Log into your AWS "
                            "account and check your access credentials.");
    case TAmazonKeyCheck::Valid:
      break;
  }
  return QString();
}

QString AmazonVerifiedAddressText(const QString& Stored) {
  return Stored.contains(QLatin1Char('@')) ? Stored : kNoAddress;
}

QString AmazonVerifiedAddressOf(const QString& Shown) { return Shown == kNoAddress ? QString() : Shown; }

QString AmazonRestrictionsQuestion(const TAmazonQuota& Quota) {
  return QStringLiteral("Your Amazon SES Sending Restrictions:\n\n") +
         QStringLiteral("Daily Sending Limit: %1 recipients (Sent: %2)\n")
             .arg(Grouped(Quota.Max24HourSend), Grouped(Quota.SentLast24Hours)) +
         QStringLiteral("Max Sending Rate: %1 / Second\n").arg(Grouped(Quota.MaxSendRate)) +
         QStringLiteral("Verified Sending Addresses: %1\n\n").arg(Quota.VerifiedAddresses) +
         QStringLiteral("Do you want use the sending limits?");
}
