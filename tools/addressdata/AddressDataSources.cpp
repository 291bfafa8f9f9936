/*
 * Parses a JSON country list and a public suffix list and joins the two into pairs of domain and
 * country name. ReadCountries gives each country a display name, further names and a main language
 * scored from Qt's locale data, while ReadTopLevelDomains cuts each suffix rule down to its last
 * label. CountryDomains takes both results and matches them by exact string, which works because
 * both readers upper-case what they return. The readers hold the whole file in memory and throw
 * when it cannot be opened.
 */
#include "tools/addressdata/AddressDataSources.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QUrl>

#include <stdexcept>

namespace {

QByteArray ReadAll(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + FileName.toStdString());
  return file.readAll();
}

// Main languages where the rule below picks a regional one: Qt's locale
// data lists the languages of a territory but not which is the main one.
const QHash<QString, QLocale::Language> kMainLanguageCorrections = {
    {"AT", QLocale::German},   {"AU", QLocale::English}, {"BE", QLocale::Dutch},   {"CA", QLocale::English},
    {"GB", QLocale::English},  {"IE", QLocale::English}, {"IN", QLocale::Hindi},   {"KE", QLocale::Swahili},
    {"NG", QLocale::English},  {"NO", QLocale::NorwegianBokmal}, {"NZ", QLocale::English},
    {"PH", QLocale::Filipino}, {"PK", QLocale::Urdu},    {"TW", QLocale::Chinese}, {"ZA", QLocale::English},
};

// The English name of the main language of the territory with the code: a
// language of the territory whose own home territory it is, else the one
// spoken in the most territories.
QString MainLanguage(const QString& Code) {
  const QLocale::Territory territory = QLocale::codeToTerritory(Code);
  if (territory == QLocale::AnyTerritory) return QString();
  // A correction wins over the scoring below, but only for a code that Qt knows as a territory.
  if (kMainLanguageCorrections.contains(Code)) return QLocale::languageToString(kMainLanguageCorrections[Code]);
  // Built once, on the first call. It counts locales, not territories, so a language written in
  // two scripts in one territory adds two.
  static const QHash<int, int> spread = [] {
    QHash<int, int> count;
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
      ++count[l.language()];
    return count;
  }();
  QLocale::Language best = QLocale::AnyLanguage;
  int bestScore = -1;
  for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, territory)) {
    // The bonus is far above any count of locales, so a language at home in the territory beats a
    // merely widespread one. For DE, German scores 100000 plus its count, while other languages
    // there score their count alone.
    const int score = (QLocale(l.language()).territory() == territory ? 100000 : 0) + spread.value(l.language());
    // On a tie the language that Qt lists first stays.
    if (score > bestScore) {
      bestScore = score;
      best = l.language();
    }
  }
  // Empty when Qt has no locale for the territory, or only the C locale.
  return best == QLocale::AnyLanguage || best == QLocale::C ? QString() : QLocale::languageToString(best);
}

}  // namespace

QList<TCountryEntry> ReadCountries(const QString& Iso3166Json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(ReadAll(Iso3166Json), &error);
  // Catches broken JSON only; valid JSON without the "3166-1" array gives an empty loop and ends
  // in the last check of this function.
  if (doc.isNull()) throw std::runtime_error("cannot parse " + Iso3166Json.toStdString());
  QList<TCountryEntry> countries;
  for (const QJsonValue& value : doc.object().value(QStringLiteral("3166-1")).toArray()) {
    const QJsonObject o = value.toObject();
    TCountryEntry entry;
    entry.Code = o.value(QStringLiteral("alpha_2")).toString().toUpper();
    const QString name = o.value(QStringLiteral("name")).toString();
    const QString common = o.value(QStringLiteral("common_name")).toString();
    const QString official = o.value(QStringLiteral("official_name")).toString();
    // A missing key reads as an empty string, so an incomplete entry is skipped here without an
    // error.
    if (entry.Code.size() != 2 || name.isEmpty()) continue;
    // The common name is preferred to the formal one. With the name "Bolivia, Plurinational State
    // of" and the common name "Bolivia", Name becomes "Bolivia"; the formal name is then kept out
    // of OtherNames by its comma.
    entry.Name = entry.Code == QLatin1String("US") ? QStringLiteral("USA") : common.isEmpty() ? name : common;
    for (const QString& other : {name, common, official})
      if (!other.isEmpty() && !other.contains(u',') && other.compare(entry.Name, Qt::CaseInsensitive) != 0 &&
          !entry.OtherNames.contains(other, Qt::CaseInsensitive))
        entry.OtherNames << other;
    entry.Language = MainLanguage(entry.Code);
    countries << entry;
  }
  if (countries.isEmpty()) throw std::runtime_error("no countries in " + Iso3166Json.toStdString());
  return countries;
}

QStringList ReadTopLevelDomains(const QString& PublicSuffixList) {
  QSet<QString> domains;
  for (QByteArray line : ReadAll(PublicSuffixList).split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith("//")) continue;
    // A rule is its first word; "*." and "!" mark wildcards and exceptions.
    const QString rule = QString::fromUtf8(line.split(' ').first());
    // The last label is the top-level domain: "co.uk" gives "uk" and "*.ck" gives "ck". A rule
    // that is just "*" names no domain and is skipped.
    const QString last = rule.section(u'.', -1);
    if (last.isEmpty() || last == QLatin1String("*")) continue;
    // An exception mark is still there only when the rule has a single label; otherwise it went
    // with the first label. A label that cannot be converted comes back empty and is dropped.
    const QByteArray ace = QUrl::toAce(last.startsWith(u'!') ? last.mid(1) : last);
    if (!ace.isEmpty()) domains.insert(QString::fromLatin1(ace).toUpper());
  }
  // The set has no fixed order, so sorting is what makes the result the same on each run.
  QStringList sorted(domains.begin(), domains.end());
  sorted.sort();
  return sorted;
}

QList<QPair<QString, QString>> CountryDomains(const QList<TCountryEntry>& Countries, const QStringList& Domains) {
  // Country codes whose domain is another name.
  static const QList<QPair<QString, QString>> kOtherDomains = {{QStringLiteral("UK"), QStringLiteral("GB")}};
  const QSet<QString> known(Domains.begin(), Domains.end());
  QList<QPair<QString, QString>> pairs;
  for (const TCountryEntry& c : Countries) {
    // A country gives up to two pairs. With both domains known, GB yields "GB" and then "UK", each
    // with the same country name; a country with no known domain yields nothing.
    if (known.contains(c.Code)) pairs.append({c.Code, c.Name});
    for (const auto& [domain, code] : kOtherDomains)
      if (code == c.Code && known.contains(domain)) pairs.append({domain, c.Name});
  }
  return pairs;
}
