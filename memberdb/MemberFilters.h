#pragma once

#include <QString>
#include <QStringList>

#include "memberdb/dmML.h"

class TLORNEXTable;

// Group selections of the member table: the members of chosen groups are
// marked by writing a fresh marker into their GroupHit field with one
// statement, and tblMain is filtered on that marker.

// The filter marker counter, shared with the search filter's SearchHit
// markers: the stored [Settings] CurrentSearchFilterValue plus 1 at load,
// saved back with the settings.
int& CurrentSearchFilterValue();
// The next marker: the counter restarts at 1 above 2147483447, then grows
// by a pseudo-random step of 1 to 99.
int NextFilterMarker();
// The next marker, and above every value of MarkerField ("GroupHit" or
// "SearchHit") in the member table, so that no other copy of the program
// sharing the database is using it.
int NextFilterMarkerAbove(TdmML& DM, const QString& MarkerField);

// Marks the members of the groups in GroupIDs (a comma list of group IDs)
// and returns the marker written; -1 when the marking failed (after an
// error box) or was cancelled through its progress (Outcome tells which;
// a cancelled marking is undone). The marker lies above every GroupHit
// value in the table, so no other copy of the program sharing the database
// is using it. A marking that is done is recorded in the group-selection
// cache.
int GetContactsMatchingGroup(TdmML& DM, const QString& GroupIDs, TSqlResult* Outcome = nullptr);

// The marker of the cached group selection for GroupIDs in DM's database, or
// -1 (the cache is then dropped) when another selection, another database
// or a changed database state checksum makes it stale.
int CachedGroupSelectionMarker(TdmML& DM, const QString& GroupIDs);
// The state checksum recorded with the group-selection cache.
QString& GroupSelectionCacheChecksum();

// Filters tblMain to the members of the named groups (with Exclude, to the
// members outside them); an all-groups name switches the filter off. An
// unknown group list, a failed or a cancelled marking leave the filter as
// it was.
void FilterTblMainByGroups(TdmML& DM, const QString& Groups, bool Exclude, bool ShowError);
// Sets tblMain.Filtered only when it differs.
void SetMainFiltered(TdmML& DM, bool Value);
// "All Groups", "All Groups Except: a,b", "All Groups Except \"a\"",
// "Groups: a,b" or the one name.
QString DescribeGroupSelection(const QString& Groups, bool Exclude);
// Logs how far the engine optimises the filter of a filtered table.
void LogFilterOptimization(TLORNEXTable& Table);

// The check marks (Tagged) of the member grid. Each clears the duplicate
// search flag; False when the statement failed.
// Unchecks all members, or with OutsideFilterOnly those outside the current
// filter (True without a filter in force, nothing changed).
bool UncheckMembers(TdmML& DM, bool OutsideFilterOnly);
// Checks all members, or with InFilterOnly those of the current filter.
bool CheckMembers(TdmML& DM, bool InFilterOnly);
bool ToggleMemberChecks(TdmML& DM);
// The check marks hold the result of the duplicate-address search.
bool& ChecksHoldDuplicateSearch();

// Fills List with the addresses of the members in the domain of Address;
// True when it lists one. An address without a domain lists none.
bool GetAddressesOfDomain(TdmML& DM, const QString& Address, QStringList& List);
// The IDs, joined by ",", of at most MaxCount members whose address holds
// a word beginning with Text.
QString TextSearchOfMembers(TdmML& DM, const QString& Text, int MaxCount);
