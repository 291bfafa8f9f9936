#pragma once

#include <QString>
#include <QStringList>

class TdmML;

// The one-time takeover of an older list of addresses never to be added
// ("Never.txt") into the blocked-address table of the open database.

// The blocked-address entry of one line: an address as it stands, a bare
// domain as "*@" + domain; '' for a blank line.
QString BlockedEntryOfLine(const QString& Line);
// Stores the entry of every line in the blocked-address table; an entry the
// table holds already (in any case), or a line that repeats one, is stored
// once. Raises when no database is open or a row cannot be written; the
// number of rows added.
int ImportBlockedAddresses(TdmML& Module, const QStringList& Lines);
// Sets Checked on every blocked-address row. Raises on failure.
void MarkBlockedAddressesChecked(TdmML& Module);
