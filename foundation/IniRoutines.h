#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ColorRoutines.h"
#include "foundation/DateRoutines.h"
#include "foundation/IniFile.h"

// Typed values, long values and lists in INI files, in the text forms every
// settings file uses. The readers never raise on bad stored text.

// The stored text; Default when it is missing or empty.
QString ReadIniString(TCustomIniFile& Ini, const QString& Section, const QString& Ident, const QString& Default);
// The stored text as an integer / boolean ("True", "Yes", "-1" / "False",
// "No", "0") / colour / locale date-time / locale float; Default when missing
// or not convertible.
int ReadIniInteger(TCustomIniFile& Ini, const QString& Section, const QString& Ident, int Default);
bool ReadIniBool(TCustomIniFile& Ini, const QString& Section, const QString& Ident, bool Default);
TColor ReadIniColor(TCustomIniFile& Ini, const QString& Section, const QString& Ident, TColor Default);
TDateTime ReadIniDateTime(TCustomIniFile& Ini, const QString& Section, const QString& Ident, TDateTime Default);
double ReadIniFloat(TCustomIniFile& Ini, const QString& Section, const QString& Ident, double Default);
// Writes the decimal text / "True" or "False" / the colour's name or "$" and
// eight hex digits / the locale's general date-time text.
void WriteIniInteger(TCustomIniFile& Ini, const QString& Section, const QString& Ident, int Value);
void WriteIniBool(TCustomIniFile& Ini, const QString& Section, const QString& Ident, bool Value);
void WriteIniColor(TCustomIniFile& Ini, const QString& Section, const QString& Ident, TColor Value);
void WriteIniDateTime(TCustomIniFile& Ini, const QString& Section, const QString& Ident, TDateTime Value);
// Writes Value with characters of code 32 or less removed at both ends.
void WriteIniTrimmed(TCustomIniFile& Ini, const QString& Section, const QString& Ident, const QString& Value);

// A value of any length over Ident, Ident_2, ...: pieces of 1000 characters
// wrapped in "~" (so blanks and quotes at their ends survive), then "E~N~D"
// under the next key.
void WriteIniLongString(TCustomIniFile& Ini, const QString& Section, const QString& Ident, const QString& Value);
QString ReadIniLongString(TCustomIniFile& Ini, const QString& Section, const QString& Ident);
// Multi-line text over Ident, Ident_2, ...: line breaks stored as "/-/",
// pieces of 600 characters wrapped in "~", the last one ending in "/!/". Line
// breaks read back as CR LF (a lone CR or LF is stored as a line break too).
void WriteIniLongText(TCustomIniFile& Ini, const QString& Section, const QString& Ident, const QString& Text);
QString ReadIniLongText(TCustomIniFile& Ini, const QString& Section, const QString& Ident);

// Clears List and adds each key's value of Section in file order ("name=value"
// with AsNameValue); empty values only with KeepEmpty.
void ReadIniSectionToList(QStringList& List, TCustomIniFile& Ini, const QString& Section, bool KeepEmpty,
                          bool AsNameValue);
// Erases Section and writes List into it (none: it stays empty): with
// AsNameValue each item's name with the list's first value for that name,
// otherwise item n (from 1) under KeyPrefix + "_" + n.
void WriteListToIniSection(const QStringList* List, TCustomIniFile& Ini, const QString& Section, bool AsNameValue,
                           const QString& KeyPrefix);
// S fit for a key name: CR, LF, blanks, "/", "[" and "]" stripped from both
// ends, every remaining CR, LF, "/", "[" and "]" replaced by "_".
QString MakeIniKeyName(const QString& S);

// The protected value under Ident (a name ending in "X"); when that gives '',
// the plain value under LegacyIdent, which is then written back protected
// under Ident and removed (the file being written at once for a direct INI
// file, with the owner's next UpdateFile for an in-memory one).
QString ReadIniProtected(TCustomIniFile& Ini, const QString& Section, const QString& Ident,
                         const QString& LegacyIdent = QString());
// Writes Value in the protected form under Ident, bound to Section and Ident
// (ScrambleStr), removes a plain LegacyIdent and marks the file as private to
// the user (mode 0600). Both raise EError when the protection key file is
// missing or wrong (ScrambleStr, UnscrambleStr).
void WriteIniProtected(TCustomIniFile& Ini, const QString& Section, const QString& Ident, const QString& Value,
                       const QString& LegacyIdent = QString());

// One-call routines on a file name; they swallow every failure.

// The stored text or Default.
QString ReadIniFileString(const QString& FileName, const QString& Section, const QString& Ident,
                          const QString& Default);
// The stored text converted; Default when missing or not convertible.
int ReadIniFileInteger(const QString& FileName, const QString& Section, const QString& Ident, int Default);
bool ReadIniFileBool(const QString& FileName, const QString& Section, const QString& Ident, bool Default);
// Writes one value; failures are ignored.
void WriteIniFileString(const QString& FileName, const QString& Section, const QString& Ident, const QString& Value);
void WriteIniFileInteger(const QString& FileName, const QString& Section, const QString& Ident, int Value);
void WriteIniFileBool(const QString& FileName, const QString& Section, const QString& Ident, bool Value);
// The non-empty values of Section in List; False on any failure.
bool ReadIniFileSectionToList(QStringList& List, const QString& FileName, const QString& Section);
// The section names of the file in List; False on any failure.
bool ReadIniFileSections(QStringList& List, const QString& FileName);
