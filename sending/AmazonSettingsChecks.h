#pragma once

#include <QString>

#include "sending/AmazonApiSettings.h"

// The checks and texts of the settings frame of the cloud mail service's
// query interface, apart from its widgets.

enum class TAmazonKeyCheck { Valid, AccessKeyTooShort, SecretKeyTooShort };

// Keys of 11 characters or fewer are refused, the access key first.
TAmazonKeyCheck CheckAmazonKeys(const TAmazonApiSettings& Keys);
// The message of a refused check ('' for Valid).
QString AmazonKeyCheckMessage(TAmazonKeyCheck Check);

// The question after the sender was found unverified.
extern const QString kAmazonVerifyQuestion;
// The verified address shown for a stored one: it when it holds "@", else "None".
QString AmazonVerifiedAddressText(const QString& Stored);
// The verified address stored for a shown one ('' for "None").
QString AmazonVerifiedAddressOf(const QString& Shown);

// The account's quota, as the service reports it.
struct TAmazonQuota {
  int Max24HourSend = 0;
  int MaxSendRate = 0;
  int SentLast24Hours = 0;
  QString VerifiedAddresses;  // joined by ","
};
// "Your Amazon SES Sending Restrictions:" with the numbers (thousands
// separated) and "Do you want use the sending limits?".
QString AmazonRestrictionsQuestion(const TAmazonQuota& Quota);
