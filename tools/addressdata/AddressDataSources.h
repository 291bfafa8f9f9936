#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The address data read from Debian's iso-codes and publicsuffix files and
// Qt's locale data.

struct TCountryEntry {
  QString Code;      // ISO 3166 alpha-2, upper case
  QString Name;      // the name the program shows and stores
  QStringList OtherNames;  // further names (none holding a comma)
  QString Language;  // the main language's English name, '' when unknown
};

// The countries of the ISO 3166-1 file in its order. The United States is
// named "USA", with its ISO names as other names. Raises std::runtime_error
// when the file cannot be read or parsed.
QList<TCountryEntry> ReadCountries(const QString& Iso3166Json);

// The top-level domains named by the rules of the public suffix list, upper
// case, internationalized names in their ASCII form ("XN--..."), sorted,
// each once. Raises std::runtime_error when the file cannot be read.
QStringList ReadTopLevelDomains(const QString& PublicSuffixList);

// The country-code top-level domains: each country's code where the domain
// is known, plus the codes that differ from ISO 3166 ("UK" for the United
// Kingdom). Pairs of domain and country name.
QList<QPair<QString, QString>> CountryDomains(const QList<TCountryEntry>& Countries, const QStringList& Domains);
