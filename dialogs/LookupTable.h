#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TLORNEXTable;

// The installed lookup table "Lookup.dat" of the program's folder, opened
// shared and read-only through the data module's table component, and the
// country guess that rests on it. Kinds of row: 1 top-level domain to
// country, 2 country to language, 3 country to its other names (comma
// separated), 4 known top-level domain. A table that cannot be opened is
// reported once (debug log and a warning); the routines then give empty
// values and count every domain as known.

// Installs the table component the routines use (the data module's
// tblLookup); an empty function leaves them without a table, which they
// report once and treat as a table that cannot be opened.
void SetLookupTableComponentHook(std::function<TLORNEXTable*()> Hook);
// Forgets a failed opening and the remembered country pair, so the next
// call tries again (a new component or folder).
void ResetLookupTableState();

// Opens the table when it is not open. Never raises.
void CheckOpenLookupTable();
// The table is open.
bool LookupTableOpen();
// The Value of the row of that kind and key (case ignored); '' when there is
// none or on any error.
QString GetValueFromLookupTable(int Kind, const QString& Key);
// "USA" for "COM", else the country of the domain ('' when unknown).
QString GetCountryFromTLD(const QString& TLD);
// "English" for "USA", else the country's language.
QString GetLanguageFromCountry(const QString& Country);
// The country's further names, comma separated.
QString GetCountrySynonyms(const QString& Country);
// A and B are equal ignoring case, or B is one of A's further names. The
// answer for the same pair as the previous call comes from memory.
bool IsSameCountry(const QString& A, const QString& B);
// With GuessCountryFlag, Country becomes the country of the address's
// top-level domain; with GuessLanguage and a country, Language becomes its
// language; an address whose domain is in [Database]
// DontGuessCountryForDomains keeps its previous Country.
void GuessCountry(const QString& Address, bool GuessCountryFlag, QString& Country, bool GuessLanguage,
                  QString& Language);
// False only when the table is open and the text after the address's last
// "." is not empty and not a known top-level domain.
bool EmailAddressHasKnownTLD(const QString& Address);
// Replaces List by the known top-level domains in the table's order; with
// SkipInternational the "XN-" names are left out.
void GetTLDList(QStringList& List, bool SkipInternational);
