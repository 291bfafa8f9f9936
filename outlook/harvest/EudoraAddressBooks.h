#pragma once

#include <QString>

#include "foundation/QVTAddress.h"
#include "outlook/harvest/HarvestSink.h"

class TRegistryStore;

// The address books of an old mail program: "NNdbase.txt" in its data
// folder and the "*.txt" files of its "Nickname" folder, lines of
// "alias <nickname> <addresses>" each optionally followed by
// "note <nickname> <fields>".

// One parsed line.
enum class TEudoraKind { Alias, Note, Other };
struct TEudoraRecord {
  TEudoraKind Kind = TEudoraKind::Other;
  QString Nickname, Value;
};
TEudoraRecord ParseEudoraLine(const QString& Line);
// The fields of a note ("<name:...><address:...>..."): the details and the
// full name; the postal address's character 3 becomes a line break.
void ParseEudoraNote(const QString& Note, TQVTAddress& Details, QString& FullName);

// The data folder: the program folder from the registry's command line
// (else the default one), whose "deudora.ini" names it in [Settings]
// DataFolder; "\" taken as "/". '' when none is named.
QString GetEudoraDataFolder(const TRegistryStore& Store);

// Reads one book: each alias goes to Sink with its name (the note's, else
// the first and last names, else the nickname), Book as category and the
// note's details; an alias of several addresses ("a, b") gives each
// without a name. A file that cannot be read gives a warning.
enum class TEudoraRead { Read, Unreadable, Cancelled };
TEudoraRead ReadEudoraFile(const QString& FileName, const QString& Book, const THarvestSink& Sink);
// The main book (no category) and then each nickname file (its base name as
// category). "Your Eudora address book could not be found." when the main
// book is missing. False then and when the user cancelled.
bool ReadEudoraAddressBooks(const QString& DataFolder, const THarvestSink& Sink);
