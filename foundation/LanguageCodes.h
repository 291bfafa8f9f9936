#pragma once

#include <QString>
#include <QStringList>

// The program's own table of 69 member languages: two-letter codes as stored
// in member data and the names shown for them. Several codes differ from
// ISO 639-1 and must stay as they are. The last pair looked up in either
// direction is remembered and answered again without a search.

struct TLanguageRecord {
  const char* Code;
  const char* Name;
};

// The name of Code (only its first 2 characters count, any case); '' for an
// empty or unknown code.
QString LanguageCodeToName(const QString& Code);
// The code of a language name (any case). A Name of exactly 2 characters is
// taken as the code as it is; a shorter or unknown name gives the first 2
// characters of Default.
QString LanguageNameToCode(const QString& Name, const QString& Default);
// List becomes the 69 codes (Codes) or names in table order.
void FillLanguageList(QStringList& List, bool Codes);
// Stores the pair answered by the next look-up of either of them.
void RememberLanguage(const QString& Code, const QString& Name);
