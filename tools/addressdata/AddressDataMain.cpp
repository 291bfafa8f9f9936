// Writes the program's address data into a folder: the lookup table
// "Lookup.dat" and the country list "Countries.ddt".
//
//   qvt_addressdata ISO_3166_1_JSON PUBLIC_SUFFIX_LIST OUTPUT_FOLDER

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <exception>
#include <iostream>

#include "tools/addressdata/AddressDataSources.h"
#include "tools/addressdata/LookupTableWriter.h"

namespace {

void WriteCountryList(const QString& FileName, const QList<TCountryEntry>& Countries) {
  QStringList names;
  for (const TCountryEntry& c : Countries) names << c.Name;
  names.sort(Qt::CaseInsensitive);
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + FileName.toStdString());
  const QByteArray text = (names.join(u'\n') + u'\n').toUtf8();
  if (file.write(text) != text.size() || !file.commit())
    throw std::runtime_error("cannot write " + FileName.toStdString());
}

QList<TLookupRow> LookupRows(const QList<TCountryEntry>& Countries, const QStringList& Domains) {
  QList<TLookupRow> rows;
  for (const auto& [domain, country] : CountryDomains(Countries, Domains)) rows.append({1, domain, country});
  for (const TCountryEntry& c : Countries)
    if (!c.Language.isEmpty()) rows.append({2, c.Name, c.Language});
  for (const TCountryEntry& c : Countries)
    if (!c.OtherNames.isEmpty()) rows.append({3, c.Name, c.OtherNames.join(u',')});
  for (const QString& domain : Domains) rows.append({4, domain, QStringLiteral("1")});
  return rows;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4) {
    std::cerr << "usage: qvt_addressdata ISO_3166_1_JSON PUBLIC_SUFFIX_LIST OUTPUT_FOLDER\n";
    return 2;
  }
  try {
    const QList<TCountryEntry> countries = ReadCountries(args[1]);
    const QStringList domains = ReadTopLevelDomains(args[2]);
    const QString folder = args[3];
    WriteLookupTable(folder, LookupRows(countries, domains));
    WriteCountryList(QDir(folder).filePath(QStringLiteral("Countries.ddt")), countries);
    std::cout << countries.size() << " countries, " << domains.size() << " top-level domains\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "qvt_addressdata: " << e.what() << "\n";
    return 1;
  }
}
