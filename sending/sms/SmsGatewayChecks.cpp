#include "sending/sms/SmsGatewayChecks.h"

#include <QHostAddress>
#include <QUrl>


namespace {

const QString kRecipientField = QStringLiteral("%Recipient%");
const QString kTextField = QStringLiteral("%Text%");
const QString kSenderField = QStringLiteral("%Sender%");

bool IsLoopbackHost(const QString& Host) {
  if (Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(Host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

bool IsAllowedSmsGatewayUrl(const QUrl& Url) {
  if (!Url.isValid() || Url.host().isEmpty()) return false;
  const QString scheme = Url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  return scheme == QLatin1String("http") && IsLoopbackHost(Url.host());
}

bool SmsTemplateHasField(const QStringList& Template, const QString& Field) {
  for (const QString& line : Template)
    if (line.contains(Field, Qt::CaseInsensitive)) return true;
  return false;
}

TSmsSettingsRefusal CheckSmsHostSettings(const QString& URL, const QStringList& Template, const QString& Sender) {
  const QString url = URL.trimmed();
  if (url.isEmpty()) return TSmsSettingsRefusal::NoUrl;
  if (!IsAllowedSmsGatewayUrl(QUrl(url, QUrl::StrictMode))) return TSmsSettingsRefusal::InvalidUrl;
  if (!SmsTemplateHasField(Template, kRecipientField) || !SmsTemplateHasField(Template, kTextField))
    return TSmsSettingsRefusal::NoFields;
  if (SmsTemplateHasField(Template, kSenderField) && Sender.trimmed().isEmpty())
    return TSmsSettingsRefusal::NoPhoneNumber;
  return TSmsSettingsRefusal::None;
}

QString SmsSettingsRefusalText(TSmsSettingsRefusal Refusal) {
  switch (Refusal) {
    case TSmsSettingsRefusal::None: return QString();
    case TSmsSettingsRefusal::NoUrl: return QStringLiteral("You have not specified your post URL");
    case TSmsSettingsRefusal::InvalidUrl:
      return QStringLiteral("You have not specified a valid post URL.  It must be a URL with the prefix, \"HTTPS://\"");
    case TSmsSettingsRefusal::NoFields:
      return QStringLiteral("You have not provided valid sending parameters.  You must specify the fields %1 and %2.")
          .arg(kRecipientField, kTextField);
    case TSmsSettingsRefusal::NoPhoneNumber: return QStringLiteral("You have not specified your Phone Number");
  }
  return QString();
}

QStringList StoredSmsParameters(const QStringList& Lines) {
  QStringList out = Lines;
  while (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
  return out;
}

int DefaultCountryPrefixIndex(const QStringList& Entries, const QString& Stored) {
  if (Entries.isEmpty()) return -1;
  if (!Stored.isEmpty()) {
    const qsizetype at = Entries.indexOf(Stored);
    if (at >= 0) return int(at);
  }
  for (qsizetype i = 0; i < Entries.size(); ++i)
    if (Entries[i].contains(QLatin1String("United States")) || Entries[i].contains(QLatin1String("USA")))
      return int(i);
  return int(Entries.size() - 1);
}

bool IsOpenableSignUpUrl(const QString& Address) {
  const QUrl url(Address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

TSmsTestSettingsScope::TSmsTestSettingsScope(TSmsHostSettings& Target, const TSmsHostSettings& ForTest)
    : fTarget(Target), fSaved(Target) {
  fTarget = ForTest;
}

TSmsTestSettingsScope::~TSmsTestSettingsScope() {
  fTarget = fSaved;
}
