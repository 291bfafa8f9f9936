// Writes the program's address data into a folder: the lookup table
// "Lookup.dat", the country list "Countries.ddt" and, given a file of
// region calling codes ("REGION<TAB>CODE" lines), the list of the SMS
// options "CountryCallingCodes.ddt" ("Name (+code)", the same names).
//
//   qvt_addressdata ISO_3166_1_JSON PUBLIC_SUFFIX_LIST OUTPUT_FOLDER [CALLING_CODES]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <exception>
#include <iostream>

#include "tools/addressdata/AddressDataSources.h"
#include "tools/addressdata/LookupTableWriter.h"

namespace {

// Sorts its own copy, so the caller's list keeps its order. QSaveFile puts the new file in place
// only at commit(), so a failed write leaves an existing file as it was. The text ends with a line
// break, and an empty list gives just that.
void WriteLines(const QString& FileName, QStringList names) {
  names.sort(Qt::CaseInsensitive);
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + FileName.toStdString());
  const QByteArray text = (names.join(u'\n') + u'\n').toUtf8();
  if (file.write(text) != text.size() || !file.commit())
    throw std::runtime_error("cannot write " + FileName.toStdString());
}

void WriteCountryList(const QString& FileName, const QList<TCountryEntry>& Countries) {
  QStringList names;
  for (const TCountryEntry& c : Countries) names << c.Name;
  WriteLines(FileName, names);
}

// Each country with a calling code, by its ISO code.
void WriteCallingCodes(const QString& FileName, const QString& CodesFile, const QList<TCountryEntry>& Countries) {
  QFile in(CodesFile);
  if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + CodesFile.toStdString());
  QHash<QString, QString> codes;
  // Lines without exactly one inner tab, blank ones included, are passed over. Trimming also
  // removes the carriage return of Windows line ends. When a region occurs twice, the later line
  // wins.
  for (const QByteArray& line : in.readAll().split('\n')) {
    const QList<QByteArray> parts = line.trimmed().split('\t');
    if (parts.size() == 2) codes.insert(QString::fromLatin1(parts[0]).toUpper(), QString::fromLatin1(parts[1]));
  }
  QStringList entries;
  // The lookup uses the country's code as it stands, against keys put in upper case above. A
  // country named "France" with the calling code 33 becomes "France (+33)"; one without a calling
  // code is left out.
  for (const TCountryEntry& c : Countries)
    if (codes.contains(c.Code)) entries << QStringLiteral("%1 (+%2)").arg(c.Name, codes.value(c.Code));
  // When no country matches, this stops before the output file is touched.
  if (entries.isEmpty()) throw std::runtime_error("no calling codes in " + CodesFile.toStdString());
  WriteLines(FileName, entries);
}

// Puts four kinds of row into one list, told apart by the leading number: 1 maps a domain to its
// country, 2 a country to its language, 3 a country to its other names joined by commas, and 4
// lists every domain with the value "1". Countries lacking a language or other names get no row of
// that kind.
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

// Returns 0 on success, 1 when an exception stops the work and 2 for a wrong number of arguments.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // The program's own name counts as the first argument, so 4 and 5 mean three or four given by
  // the user.
  if (args.size() != 4 && args.size() != 5) {
    std::cerr << "usage: qvt_addressdata ISO_3166_1_JSON PUBLIC_SUFFIX_LIST OUTPUT_FOLDER [CALLING_CODES]\n";
    return 2;
  }
  try {
    // Both sources are read before anything is written, so an exception from either leaves the
    // output folder as it was. A failure further down keeps the files already written.
    const QList<TCountryEntry> countries = ReadCountries(args[1]);
    const QStringList domains = ReadTopLevelDomains(args[2]);
    const QString folder = args[3];
    WriteLookupTable(folder, LookupRows(countries, domains));
    WriteCountryList(QDir(folder).filePath(QStringLiteral("Countries.ddt")), countries);
    if (args.size() == 5)
      WriteCallingCodes(QDir(folder).filePath(QStringLiteral("CountryCallingCodes.ddt")), args[4], countries);
    std::cout << countries.size() << " countries, " << domains.size() << " top-level domains\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "qvt_addressdata: " << e.what() << "\n";
    return 1;
  }
}
