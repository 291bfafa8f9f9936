#pragma once

#include <QString>

#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

class TdmML;
class TField;
class TLORNEXTable;

// Positioning the data module's cursors on a member, a group or a
// membership row. Searches match whole values, text ignoring case; True
// means the cursor now stands on the record asked for. Several searches
// switch a cursor's filter off when the filtered view hides the record and
// leave it off. Engine failures propagate unless a routine says otherwise.

// How LocateEmailAddress takes the display name into account; only while
// duplicate addresses are allowed and the address has a name.
enum TEmailLocateMode { elmEmailOnly = 0, elmNameOrNoName = 1, elmNameOrAny = 2 };

// Finds the member of Address's trimmed e-mail in EmailField's table; by
// mode also by FullNameField (the name, then an empty name, then any). With
// ClearFilter a filtered table that hides it is searched again unfiltered.
// An empty e-mail gives False at once.
bool LocateEmailAddress(TLORNEXTable& Table, TField& EmailField, TField& FullNameField, const TSmtpAddress& Address,
                        int Mode, bool ClearFilter);
// LocateEmailAddress on tblMain / on tblMain_LookUp.
bool LocateMemberByEmail(TdmML& DM, const TSmtpAddress& Address, int Mode, bool ClearFilter);
bool LocateLookupMemberByEmail(TdmML& DM, const TSmtpAddress& Address, int Mode, bool ClearFilter);
// The member of tblMain whose MobileRaw equals Mobile (the digits form).
bool LocateMobilePhone(TdmML& DM, const QString& Mobile, bool ClearFilter);
// The member with that ID on tblMain / tblMain_LookUp; the current record
// when it already is the one.
bool LocateMemberID(TdmML& DM, int MemberID, bool ClearFilter);
bool LocateLookupMemberID(TdmML& DM, int MemberID, bool ClearFilter);
// The member ID of a "UID" pseudo-address ("UID" in any case and a decimal
// number); -1 for any other text.
int MemberIDOfUID(const QString& UID);
// The member a "UID" pseudo-address names, on tblMain, filter cleared.
bool LocateMemberByUID(TdmML& DM, const QString& UID);
// The member on tblMain by full name and the company, the city (and
// address) or the name alone; the filter is cleared when that finds none.
bool LocateByFullNameAndDetails(TdmML& DM, const QString& FullName, const TQVTAddress& Details);
// The ID of the member of the address (tblMain_LookUp, mode 2); -1 when
// none or on any failure.
int GetMemberIDOfAddress(TdmML& DM, const TSmtpAddress& Address);
// The member's "UID" text; for a non-member with Fallback the e-mail with
// "@" as "%" and "." as "+", else ''. Failures count as not found.
QString GetMemberUIDOfAddress(TdmML& DM, const TSmtpAddress& Address, bool Fallback);
// "UID" and the Index of tblMain_LookUp's current record.
QString GetLookupMemberUID(TdmML& DM);

// The group of that name (ignoring case) on tblGroups, which then stands on
// it; deleted groups only with IncludeDeleted.
bool GroupExists(TdmML& DM, const QString& Name, bool IncludeDeleted);
// The same by group ID.
bool LocateGroupByID(TdmML& DM, int GroupID, bool IncludeDeleted);
// tblGroups on the group of tblGroups_Display's current record; an error
// message "Unable to locate the selected group" when it is not found.
bool LocateSelectedDisplayGroup(TdmML& DM);

// tblLinks on the member's row of the group / on the member's first row. A
// filter of tblLinks to exactly this member is kept: it shows all of the
// member's rows already.
bool LocateMemberGroupLink(TdmML& DM, int UserID, int GroupID);
bool LocateFirstLinkOfMember(TdmML& DM, int UserID);
// LocateMemberGroupLink for a group given by name; False for an unknown group.
bool LocateTblLinksUserIDGroup(TdmML& DM, int MemberID, const QString& GroupName);

// The filter texts of tblLinks for one member / one group: "\"UserID\"=%d".
QString MemberLinksFilterText(int UserID);
QString GroupLinksFilterText(int GroupID);
// Filters tblLinks to the group / the member and checks a sample of the
// filtered rows (for a member only with Check); False when anything failed,
// the filter may then be on.
bool FilterLinksToGroup(TdmML& DM, int GroupID);
bool FilterLinksToMember(TdmML& DM, int UserID, bool Check);
// tblLinks is filtered with exactly the member's filter text.
bool IsLinksFilteredToMember(TdmML& DM, int UserID);

// Resolves a "UID" pseudo-address to the member's name and e-mail through
// the look-up cursor of the module whose database is open; false for an
// unknown member and while none is open. The foundation's address routines
// reach it through their member lookup (InstallMemberDatabaseServices).
bool LookUpMemberAddress(const QString& UID, TSmtpAddress& Address);
// DM's database answers the lookups from now on, and the foundation's lookup
// is installed. OpenDatabase calls it; DM's destruction ends it again.
void InstallMemberAddressLookup(TdmML& DM);
// No database answers the lookups any more when DM's was the one.
void UninstallMemberAddressLookup(TdmML& DM);
