/*
 * Translates between two-letter language codes and language names by searching one constant table
 * from top to bottom. A pair found by a search goes into a one-entry cache, which both directions
 * ask before they search. RememberLanguage overwrites that entry too, so a caller can have a pair
 * answered that the table does not hold.
 */
#include "foundation/LanguageCodes.h"

#include <iterator>

#include "foundation/AsciiCase.h"

namespace {

// Codes must stay in lower case, because a look-up lowers the code it is given and then compares
// exactly. The row order is what FillLanguageList hands out.
constexpr TLanguageRecord kLanguages[] = {
    {"af", "Afrikaans"},  {"sq", "Albanian"},   {"ar", "Arabic"},     {"am", "Armenian"},   {"eu", "Basque"},
    {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"bu", "Burmese"},    {"cm", "Cambodian"},  {"ca", "Catalan"},
    {"zh", "Chinese"},    {"hr", "Croatian"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},    {"et", "Estonian"},   {"fo", "Faeroese"},   {"fa", "Farsi"},      {"fi", "Finnish"},
    {"fp", "Flilipino"},  {"fr", "French"},     {"gd", "Gaelic"},     {"ge", "Georgian"},   {"de", "German"},
    {"el", "Greek"},      {"he", "Hebrew"},     {"hi", "Hindi"},      {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ka", "Kazak"},      {"ko", "Korean"},
    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"mk", "Macedonian"}, {"ms", "Malaysian"},  {"mt", "Maltese"},
    {"mo", "Mongolian"},  {"ne", "Nepali"},     {"no", "Norwegian"},  {"pe", "Persian"},    {"pl", "Polish"},
    {"pt", "Portuguese"}, {"rm", "Rhaeto-Romanic"}, {"ro", "Romanian"}, {"ru", "Russian"},  {"sz", "Sami"},
    {"sr", "Serbian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sb", "Sorbian"},    {"es", "Spanish"},
    {"sx", "Sutu"},       {"sv", "Swedish"},    {"th", "Thai"},       {"to", "Tongan"},     {"ts", "Tsonga"},
    {"tn", "Tswana"},     {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"ur", "Urdu"},       {"ve", "Venda"},
    {"vi", "Vietnamese"}, {"xh", "Xhosa"},      {"ji", "Yiddish"},    {"zu", "Zulu"},
};
static_assert(std::size(kLanguages) == 69);

struct TLanguageCache {
  QString Code;
  QString Name;
};

TLanguageCache& Cache() {
  static TLanguageCache cache;
  return cache;
}

}  // namespace

void RememberLanguage(const QString& Code, const QString& Name) {
  Cache().Code = Code;
  Cache().Name = Name;
}

QString LanguageCodeToName(const QString& Code) {
  const QString code = Code.left(2);
  if (code.isEmpty()) return QString();
  // The comparison is exact, so "FR" misses a remembered "fr" and goes on to the search. An empty
  // code has already returned and cannot match a cache that is still empty.
  if (code == Cache().Code) return Cache().Name;
  const QString lower = AsciiLower(code);
  for (const auto& row : kLanguages) {
    if (lower == QLatin1String(row.Code)) {
      const QString name = QLatin1String(row.Name);
      RememberLanguage(lower, name);
      return name;
    }
  }
  return QString();
}

QString LanguageNameToCode(const QString& Name, const QString& Default) {
  const QString code = Default.left(2);
  // Length decides before any look-up: "xx" comes back as "xx" although no row has it. With
  // "en-GB" as Default, an unknown longer name gives "en".
  if (Name.size() == 2) return Name;
  if (Name.size() < 2) return code;
  if (Name == Cache().Name) return Cache().Code;
  for (const auto& row : kLanguages) {
    if (SameText(Name, QLatin1String(row.Name))) {
      RememberLanguage(QLatin1String(row.Code), Name);
      return QLatin1String(row.Code);
    }
  }
  return code;
}

void FillLanguageList(QStringList& List, bool Codes) {
  List.clear();
  List.reserve(qsizetype(std::size(kLanguages)));
  for (const auto& row : kLanguages) List << QLatin1String(Codes ? row.Code : row.Name);
}
