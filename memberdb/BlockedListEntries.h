#pragma once

#include <QString>
#include <QStringList>

class TdmML;

// The write side of the blocked-address table ("qvt_blok.dat"): one rule
// for what an entry is, adding and rewriting entries, importing lists and
// the short summary. Every routine removes the table's filter and sets the
// index "ByEmail" before it works.

// The Type of an entry.
enum TBlockedEntryType { btAddress = 0, btDomain = 1 };

// What an item of text becomes as an entry.
enum class TBlockedItemKind {
  Ignored,  // under 3 characters once cleaned: nothing to store
  NoDot,    // holds no ".": neither an address nor a domain
  Entry,    // a valid entry
};

// The entry of Item: cleaned (CleanEmailAddress), then "*@" in front of an
// item without "@", "*" in front of one that begins with "@". Entry and
// Type are set for TBlockedItemKind::Entry only; for NoDot Entry holds the
// cleaned item.
TBlockedItemKind BlockedEntryOfItem(const QString& Item, QString& Entry, TBlockedEntryType& Type);

// Normalizes Item and appends it as a new entry (AddNew), else rewrites the
// current entry with it when it differs in more than case (hits and mark
// cleared). An item under 3 characters and a duplicate of an entry (in any
// case) succeed without a write. False only when the item holds no "."
// (told unless Quiet) or the table failed (told with the error box).
bool AddItemToBlockedList(TdmML& DM, const QString& Item, bool Quiet, bool AddNew);

// Adds every line as a new entry, in order, until the first line that
// fails; with more than 30 lines each line advances the main window's
// progress display, where a cancel stops the import (lines done stay).
// True only when every line was handled.
bool ImportBlockedList(TdmML& DM, const QStringList& Items, bool Quiet);
// The lines of the text file imported with Quiet; an unreadable file is
// told with the error box. True when every line was handled.
bool ImportBlockedListFromFile(TdmML& DM, const QString& FileName);

// Sets Checked of every entry; false (logged) on failure.
bool MarkBlockedAddressesChecked(TdmML& DM, bool Checked = true);

// Under 11 entries their addresses joined with ", " ('' for none), else
// "%s blocked addresses and domains" with the count; '' (logged) on failure.
QString GetBlockedAddressesSummary(TdmML& DM);
