#pragma once

#include <QString>
#include <QStringList>

// Personal names taken from mail headers and address books: re-casing,
// "Last, First" reordering and splitting into first and last name.
// Case tests and changes are ASCII-only.

// Surname particles ("van der", "de", ...), longest forms of "van" first.
extern const QStringList SurnameParticles;

// Titles removed from the front of a full name; trailing blanks belong to the words.
extern const QStringList NameTitleWords;

// S has letters, all of them lower case.
bool IsLowerCaseText(const QString& S);

// S has letters, all of them upper case.
bool IsUpperCaseText(const QString& S);

// S has letters, all of one case.
bool IsSingleCaseText(const QString& S);

// S trimmed with each word capitalised; a single-case text is lower-cased
// first, mixed case is kept («McDonald»).
QString FixNameCase(const QString& S);

// S trimmed, with the first letter of its last word upper-cased.
QString CapitalizeLastWord(const QString& S);

// A title, fixed as by FixNameCase.
QString FormatNameTitle(const QString& S);

// A first name, fixed as by FixNameCase.
QString FormatFirstName(const QString& S);

// A last name: a single-case text capitalised word by word, otherwise only its last word.
QString FormatLastName(const QString& S);

// A full name: all lower case, or all upper case and longer than 5
// characters, capitalised word by word; otherwise the first letter and the
// last word upper-cased (short upper-case names such as «ABC» stay).
QString FormatFullName(const QString& S);

// True when S begins with a surname particle followed by a blank.
bool HasNamePrefixWord(const QString& S);

// "Last, First" becomes "First Last". With KeepIfSpaced a comma after a
// first word («Berg Jr., Anna») is no separator. FormatCase re-cases a name
// that is not reordered; a reordered name is always re-cased.
QString ReorderCommaName(const QString& S, bool KeepIfSpaced, bool FormatCase);

// The formatted first and last name joined by a blank when both are non-empty.
QString JoinFirstAndLastName(const QString& FirstName, const QString& LastName);

// Splits a full name into first and last name: titles dropped, "Last, First"
// reordered, surname particles kept with the last name, names that are no
// person's name («The Group», «user_12») give empty parts. Initials are
// dropped from the first name unless KeepInitials.
void SplitFullName(const QString& FullName, QString& FirstName, QString& LastName,
                   bool KeepInitials);

// The first name of SplitFullName.
QString ExtractFirstName(const QString& FullName, bool KeepInitials);

// The last name of SplitFullName (initials kept).
QString ExtractLastName(const QString& FullName);
