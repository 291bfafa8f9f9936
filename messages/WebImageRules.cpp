/*
 * Accepts http and https addresses that name a host and turns them into image tags.
 */
#include "messages/WebImageRules.h"

#include <QUrl>

#include "foundation/HtmlRoutines.h"

QString FirstWebImageAddress() { return QStringLiteral("http://"); }

bool IsWebImageAddress(const QString& Address) {
  const QUrl url(Address.trimmed(), QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

QString WebImageMarkup(const QString& Address) {
  if (!IsWebImageAddress(Address)) return QString();
  const QString escaped = EscapeHtmlText(Address.trimmed());
  return QStringLiteral("<img src=\"%1\" alt=\"%1\">").arg(escaped);
}
