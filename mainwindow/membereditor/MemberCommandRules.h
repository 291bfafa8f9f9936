#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// The rules of the member commands, apart from widgets: which path a
// selection takes, the questions asked and the vacation end date check.

// A command on the selected members: nothing (no selection), the
// single-member routine, or the batch operation.
enum class TSelectionPath { None, Single, Batch };
TSelectionPath SelectionPathFor(int Selected);

// n written with the locale's thousands separators.
QString SelectionCountText(int Selected);

// "Are you sure you want to enable/disable vacation mode for ...?"
QString VacationQuestion(bool Enable, int Selected, const QString& Caption);
// The question before moving members (Domain: their domains) to the
// blocked list; Caption the current member's caption, Email its address.
QString BlockQuestion(bool Domain, int Selected, const QString& Caption, const QString& Email);
// The blocked-list entry of one member: its address, or "*@" + its domain.
QString BlockedEntryFor(bool Domain, const QString& Email);
// The question of "Capitalize Names...".
QString CapitalizeQuestion(int Selected);
// The heading of the add-history dialog for the selection.
QString AddHistoryHeading(int Selected);

// The whole days from today to End, for a vacation that ends then. An end
// date of today or earlier is refused (false, Error the message): it would
// otherwise become a vacation without end.
bool VacationDaysUntil(TDateTime End, TDateTime Now, int& Days, QString& Error);

// The text of a command whose dialog or engine this version does not hold.
QString NotAvailableText(const QString& Command);

// The message of EditMemberByAddress for an address of no member.
QString MemberNotFoundText(const QString& DisplayAddress);

// Whether "Group Membership..." collects the selection's member IDs: not
// for more than 4000 rows while GrayForLarge is on (every group then starts
// grayed).
bool CollectIDsForGroupDialog(int Selected, bool GrayForLarge);
// The heading of the group dialog for the selection.
QString GroupMembershipHeading(int Selected, const QString& Caption);

// The question of ControlHasValidEmailAddress for an address the
// validation refused with Reason.
QString InvalidAddressQuestion(const QString& Address, const QString& Reason);

struct TSettingsRecords;
// Manual entries are acknowledged (AckManualEntries and an acknowledgement
// on) or confirmed (DoubleOptInManualEntries and double opt-in on).
bool ManualEntriesNeedMailSend(const TSettingsRecords& Records);
