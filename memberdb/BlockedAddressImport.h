#pragma once

#include <QString>
#include <QStringList>

class TdmML;

// The one-time takeover of an older list of addresses never to be added
// ("Never.txt") into the blocked-address table of the open database.

// The blocked-address entry of one line as AddItemToBlockedList stores it;
// '' for a line that makes no entry (blank, too short, without a ".").
QString BlockedEntryOfLine(const QString& Line);
// Stores the entry of every line through AddItemToBlockedList (quietly);
// lines that make no entry are skipped, an entry the table holds already
// (in any case) is stored once. Raises when no database is open or a row
// cannot be written; the number of rows added.
int ImportBlockedAddresses(TdmML& Module, const QStringList& Lines);
