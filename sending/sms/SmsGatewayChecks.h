#pragma once

#include <QString>
#include <QStringList>

#include "sending/sms/SmsHostSettings.h"

class QUrl;

// The checks of the gateway settings the SMS options dialog edits, and the
// rules of storing and showing them.

// Why the settings are refused, in the order they are checked.
enum class TSmsSettingsRefusal {
  None,
  NoUrl,          // "You have not specified your post URL"
  InvalidUrl,     // not https (http only to a loopback host)
  NoFields,       // the template lacks %Recipient% or %Text%
  NoPhoneNumber,  // %Sender% in the template without a reply number
};

// Gateway posts carry the account key: https, or http to a loopback host
// (127.0.0.0/8, ::1, "localhost") only.
bool IsAllowedSmsGatewayUrl(const QUrl& Url);
// The parameter template names Field ("%Recipient%", any case).
bool SmsTemplateHasField(const QStringList& Template, const QString& Field);
// The first refusal of URL, template and reply number, None when they pass.
TSmsSettingsRefusal CheckSmsHostSettings(const QString& URL, const QStringList& Template, const QString& Sender);
// The message of a refusal ('' for None).
QString SmsSettingsRefusalText(TSmsSettingsRefusal Refusal);

// The template as stored: without its trailing empty lines.
QStringList StoredSmsParameters(const QStringList& Lines);
// The prefix entry to select in the list of calling codes: the stored one,
// else the first naming "United States" or "USA", else the last (-1 for an
// empty list).
int DefaultCountryPrefixIndex(const QStringList& Entries, const QString& Stored);
// The sign-up page of a host file opens only for an http or https address.
bool IsOpenableSignUpUrl(const QString& Address);

// Applies gateway settings to the program's for a test send and puts the
// previous ones back when it goes out of scope, on every path.
class TSmsTestSettingsScope {
public:
  TSmsTestSettingsScope(TSmsHostSettings& Target, const TSmsHostSettings& ForTest);
  ~TSmsTestSettingsScope();
  TSmsTestSettingsScope(const TSmsTestSettingsScope&) = delete;
  TSmsTestSettingsScope& operator=(const TSmsTestSettingsScope&) = delete;

private:
  TSmsHostSettings& fTarget;
  TSmsHostSettings fSaved;  // the settings before the test
};
