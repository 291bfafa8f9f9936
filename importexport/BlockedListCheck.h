#pragma once

struct TImportContext;

// Unsubscribes from every group each member that a blocked-address entry
// matches (the address itself, or every member of a wildcard's domain):
// with All every entry counts, else only the entries not yet checked. When
// the check ran to its end (not cancelled), every entry is marked checked,
// also those that matched nobody. The table
// is left unfiltered on its index "ByEmail" however it ends; the number of
// entries handled, -1 on failure (told by the import).
int CheckMembersAgainstBlockedList(TImportContext& Context, bool All);
