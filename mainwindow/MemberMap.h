#pragma once

#include <QString>
#include <QUrl>

// The member's postal address on a web map. The map service is a setting:
// an address template holding "%s" where the URL-encoded address goes and
// optionally "%z" for the zoom level; nothing of a service is built in.

struct TMapAddressParts {
  QString Address, City, State, ZIP, Country;
};

// An address, or a city with a state or a country.
bool HasMapLocation(const TMapAddressParts& Parts);
// The address lines joined by ",", then city, state, ZIP and country; each
// part trimmed, empty parts skipped.
QString MapLocationText(const TMapAddressParts& Parts);
// [Defaults] MapZoomLevel, where a value under 2 means 15.
int GetMapZoomLevel(int MapZoomLevel);
// The map address of AddressText (trimmed, CR and LF each a blank),
// percent-encoded into Template. An invalid URL, or one that is not http or
// https, when the template is empty or names another scheme.
QUrl MemberMapUrl(const QString& Template, const QString& AddressText, int Zoom);
// Opens the map of AddressText in the desktop's browser. EError "You have
// not specified an address" for an empty text, and "No map service has
// been set up" for a template that gives no web address.
void ShowMemberMap(const QString& Template, const QString& AddressText, int Zoom);
