/*
 * Builds a web map address from a member's postal parts and opens it on the desktop. The parts are
 * first joined into one text, which is then encoded into the template along with the zoom level.
 * Whatever does not end up as a web address becomes an invalid QUrl, which ShowMemberMap reports
 * as an error.
 */
#include "mainwindow/MemberMap.h"

#include <QStringList>

#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"

namespace {

QString MapAddressText(QString Text) {
  Text = Text.trimmed();
  Text.replace(u'\r', u' ');
  Text.replace(u'\n', u' ');
  return Text;
}

}  // namespace

bool HasMapLocation(const TMapAddressParts& P) {
  const auto has = [](const QString& S) { return !S.trimmed().isEmpty(); };
  return has(P.Address) || (has(P.City) && has(P.State)) || (has(P.City) && has(P.Country));
}

QString MapLocationText(const TMapAddressParts& P) {
  QString address = P.Address;
  address.replace(QStringLiteral("\r\n"), QStringLiteral(","));
  address.replace(u'\r', u',');
  address.replace(u'\n', u',');
  QStringList parts;
  // Address lines and the other fields share one filter: "1 High St\r\nFlat 2" with city Leeds and
  // no more gives "1 High St,Flat 2,Leeds".
  for (const QString& part : address.split(u',') + QStringList{P.City, P.State, P.ZIP, P.Country}) {
    const QString trimmed = part.trimmed();
    if (!trimmed.isEmpty()) parts << trimmed;
  }
  return parts.join(u',');
}

int GetMapZoomLevel(int MapZoomLevel) { return MapZoomLevel < 2 ? 15 : MapZoomLevel; }

QUrl MemberMapUrl(const QString& Template, const QString& AddressText, int Zoom) {
  const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(MapAddressText(AddressText)));
  QString text = Template.trimmed();
  text.replace(QStringLiteral("%z"), QString::number(Zoom));
  text.replace(QStringLiteral("%s"), encoded);
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // A host is required too, since a URL can parse with the right scheme and still name no server.
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
    return QUrl();
  return url;
}

void ShowMemberMap(const QString& Template, const QString& AddressText, int Zoom) {
  // The address is tested first, so its message wins when the template is unusable as well.
  if (MapAddressText(AddressText).isEmpty()) throw EError(QStringLiteral("You have not specified an address"));
  const QUrl url = MemberMapUrl(Template, AddressText, Zoom);
  if (!url.isValid()) throw EError(QStringLiteral("No map service has been set up"));
  OpenWithDesktop(url);
}
