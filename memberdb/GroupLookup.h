#pragma once

#include <QString>

class TLORNEXTable;

// A one-entry cache of a group name and its ID, valid for one database folder.
struct TGroupNameCache {
  QString Name;
  int GroupID = -1;
  QString DatabaseFolder;
  void Clear() { *this = {}; }
};

// The lookup cache of GetGroupID and GetGroupName, and the main window's
// group selection cache (filled by the group panel).
TGroupNameCache& GroupLookupCache();
TGroupNameCache& GroupSelectionCache();
// Both caches, emptied after every post or delete on the group table.
void ClearGroupNameCaches();

// The suffix a deleted group's name ends in.
inline constexpr const char* DeletedGroupSuffix = " (Deleted)";

// The ID of the group of that name (ignoring case) on the group table, which
// then stands on it; -1 for an empty, all-groups or comma-holding name and
// when not found. A cache hit does not move the table. IncludeDeleted finds
// "name (Deleted)" too and leaves the table's filter off.
int GetGroupID(TLORNEXTable& Groups, const QString& Name, bool ShowError, bool UseCache, bool IncludeDeleted);
// The group's name without " (Deleted)"; empty when not found. Errors are
// swallowed. A filtered table that hides the group is left unfiltered.
QString GetGroupName(TLORNEXTable& Groups, int GroupID, bool UseCache);

// The name of a group ID text: "All Groups" for -1 with AllowAll, empty for
// other negative IDs and text that is no number, "Unknown" instead of an
// empty result with UnknownIfEmpty.
QString GroupIDTextToName(TLORNEXTable& Groups, const QString& IDText, bool AllowAll, bool UnknownIfEmpty);
// The names of a comma list of IDs joined by ", ", unknown IDs skipped.
QString GroupIDListToNames(TLORNEXTable& Groups, const QString& IDText, bool AllowAll, bool UnknownIfEmpty);
