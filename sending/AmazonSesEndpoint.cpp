#include "sending/AmazonSesEndpoint.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

TAmazonSesEndpoint Defaults() {
  TAmazonSesEndpoint e;
  e.Url = QStringLiteral("https://email.us-east-1.amazonaws.com");
  e.Region = QStringLiteral("us-east-1");
  e.SmtpDomainFragment = QStringLiteral("amazonaws.com");
  e.InformationPage = QStringLiteral("https://console.aws.amazon.com/ses/home#verified-senders-email:");
  return e;
}

}  // namespace

TAmazonSesEndpoint& AmazonSesEndpoint() {
  static TAmazonSesEndpoint endpoint = Defaults();
  return endpoint;
}

void ResetAmazonSesEndpoint() { AmazonSesEndpoint() = Defaults(); }

void SetAmazonSesEndpointUrl(const QString& Url) {
  const QString url = Url.trimmed();
  if (url.isEmpty()) return;
  AmazonSesEndpoint().Url = url;
  static const QRegularExpression regionHost(QStringLiteral("^email\\.([a-z0-9-]+)\\.amazonaws\\.com$"));
  const QRegularExpressionMatch m = regionHost.match(QUrl(url).host().toLower());
  if (m.hasMatch()) AmazonSesEndpoint().Region = m.captured(1);
}

QString GetAmazonSesEndpoint() { return AmazonSesEndpoint().Url; }

QString GetAmazonSesSmtpHost() {
  const TAmazonSesEndpoint& e = AmazonSesEndpoint();
  if (!e.SmtpHost.trimmed().isEmpty()) return e.SmtpHost.trimmed();
  return QStringLiteral("email-smtp.%1.amazonaws.com").arg(e.Region);
}
