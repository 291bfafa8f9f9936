#pragma once

#include <QString>

class TdmML;

// Single rows of the history table as the history views show and delete them.

// The display text of tblHistory's current row.
QString GetCurrentHistoryItemText(TdmML& DM, bool WithAddress);
// Deletes the row with this Index after the user's Yes; a row the filter
// hides is looked for with the filter off (it stays off). Beeps for an
// Index below 1; errors (a row kept by the table, one not found) are shown.
// True when a row was deleted.
bool DeleteHistoryItem(TdmML& DM, int Index);
