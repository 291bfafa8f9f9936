#pragma once

#include <QString>
#include <QStringList>

// The column choices of a recipient file and the [SendMapping] section of
// "Mapping.ddt" that remembers them by column name.

// Message types of a recipient file.
constexpr int kRecipientEmail = 1;
constexpr int kRecipientSms = 2;
constexpr int kRecipientLetter = 3;

// 0-based positions in the file's column list; -1: none.
struct TRecipientColumns {
  int Address = -1;  // the e-mail or phone column
  int FullName = -1, FirstName = -1, LastName = -1;
  bool FullNameChecked = false, FirstNameChecked = false, LastNameChecked = false;
};

// The choices for a freshly loaded file: the stored mapping (column names
// not in Names are ignored, a missing "_Checked" reads as True), then
// detection by name and example, case-insensitively (address: a name holding
// "MAIL" or an example holding "@", such a column left out of the names;
// phone: "PHONE" or "MOBILE"; per column first name "FIRST", last name "LAST"
// or "SURNAME", full name "NAME", each ticking its box), then the defaults
// (address 0 but not for letters; full and first name 1 with two columns or
// more, last name 2 with three).
TRecipientColumns DetectRecipientColumns(const QString& MappingFile, int MessageType, const QStringList& Names,
                                         const QStringList& Examples);

// Writes the choices by column name in one update. False, with the reason
// in the debug log, when a choice is empty (nothing is written then) or the
// file cannot be written.
bool SaveSendMapping(const QString& MappingFile, int MessageType, const QStringList& Names,
                     const TRecipientColumns& Columns);

// A column as the combos offer it: "name  (e.g. example)", or the name alone.
QString RecipientColumnText(const QString& Name, const QString& Example);
