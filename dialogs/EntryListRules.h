#pragma once

#include <QString>
#include <QStringList>

// The rules EditEntryList applies to the entries of its box: flags added
// together, applied to every entry in the order keep-order, commands,
// commas, blanks or break characters, lower case, upper case, domain
// wildcard, top-level wildcard. The questions go through ShowUserMessage.
enum TEntryListFlag : int {
  elfLowerCase = 1,
  elfUpperCase = 2,
  elfBlanksToUnderscore = 4,
  elfCommasToUnderscore = 8,
  elfNoCommandStrings = 16,
  elfDomainWildcard = 32,
  elfTopLevelWildcard = 64,
  elfNoBreakChars = 128,  // only without elfBlanksToUnderscore
  elfKeepOrder = 256,
};

// S in upper case begins with a list command word (SUBSCRIBE, UNSUBSCRIBE,
// JOIN, REMOVE, CHANGE or MODIFY).
bool IsCommandString(const QString& S);

// The entries that survive Flags, from Lines (blank lines are skipped).
// Without elfKeepOrder entries are trimmed, sorted without regard to case
// and duplicates dropped.
QStringList ApplyEntryListFlags(const QStringList& Lines, int Flags);

// A comma list as entries, and entries as a comma list.
QStringList SplitCommaList(const QString& Text);
QString JoinCommaList(const QStringList& Entries);
