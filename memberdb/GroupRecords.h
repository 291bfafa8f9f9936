#pragma once

#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"

class TdmML;

// The group rows of "qvt_grps.dat": creating, changing and deleting groups
// (a deleted group keeps its row, marked, locked and renamed with
// " (Deleted)", so its ID, history and statistics survive), the default and
// repair groups, flags, counts and sub-groups. Most routines move tblGroups.

// What CreateGroup and ModifyGroup write besides the name.
struct TGroupProperties {
  QString Description;
  TSmtpAddress ReplyAddress;  // the e-mail is stored only when it holds "@"
  int SendingProfileID = 0;
  bool MembersCanSend = true;
  bool Locked = false;
  // Message choices: 0 the list's default, 1 the group's own file, 2 none.
  int SubscribeAck = 0, UnsubscribeAck = 0, Welcome = 0, Reminder = 0, DoubleOptIn = 0, DoubleOptOut = 0;
};

// Outcomes of the flag setters.
constexpr int gfAlreadySo = 5;
constexpr int gfChanged = 6;
constexpr int gfFailed = 7;

// Creates a group and returns its ID, or -1 (the reason in LastGroupError).
// Without Interactive the first character is upper-cased. A live group of
// the name (any case) is returned unchanged, with "Group, %s, already exists"
// as the last group error; a deleted one is taken over, keeping its ID.
int CreateGroup(TdmML& DM, bool Interactive, const QString& Name, const TGroupProperties& Properties,
                int ParentID = -1);
// Writes name and properties to the group tblGroups stands on; the parent,
// dates and counters stay. The name is not validated here.
void ModifyGroup(TdmML& DM, const QString& Name, const TGroupProperties& Properties);
// Marks the group deleted; its members move to TargetGroupID (each once) or,
// with -1, lose the membership, and members left without a group are
// deleted. False when the member pass failed or was cancelled (the group
// stays deleted); errors before that pass are raised.
bool DeleteGroup(TdmML& DM, int GroupID, int TargetGroupID, bool RefreshLists);
// DeleteGroup by names (empty TargetName: remove the members); True at once
// when both names are equal.
bool DeleteGroupByName(TdmML& DM, const QString& Name, const QString& TargetName, bool RefreshLists);

// The default group: the configured one, else "General", created when missing.
int GetDefaultGroupID(TdmML& DM);
QString GetDefaultGroupName(TdmML& DM);
// "Orphaned_Members", created when missing.
int GetOrphanedMembersGroupID(TdmML& DM);

// IDs of a comma list of names as text ("-1" when none); unknown names are
// skipped, or created with CreateMissing; locked groups dropped with SkipLocked.
QString GetGroupIDList(TdmML& DM, const QString& Names, bool ShowError, bool CreateMissing, bool SkipLocked);
// False for an unknown group.
bool IsGroupLocked(TdmML& DM, int GroupID);
int SetGroupLocked(TdmML& DM, const QString& Name, bool Locked);
int SetGroupMemberSending(TdmML& DM, const QString& Name, bool Allowed);
bool SetGroupParent(TdmML& DM, const QString& Name, int ParentID);
bool SetGroupParentByName(TdmML& DM, const QString& Name, const QString& ParentName);

// Changes the counters of a live group (see UpdateGroupCounters of
// GroupCounters.h), recounting for GroupRecountDelta, and invalidates its
// cached display information.
void UpdateGroupCounters(TdmML& DM, int GroupID, int Delta, int Kind);
// MemberCount of the group, or with Recount its membership rows.
int GetGroupMemberCount(TdmML& DM, int GroupID, bool Recount);
// Recounts every live group; False when the user cancelled. Raises "Cannot
// generate group membership counts" when the counts cannot be read.
bool UpdateMembershipCountsForAllGroups(TdmML& DM);
// Counts a message sent to one group, a comma list or all groups.
void RecordGroupMessageSent(TdmML& DM, const QString& GroupText, bool ByMember);

// Filters tblGroups to live groups, ordered by name or by member count.
void FilterGroupsTableToActive(TdmML& DM, bool ByMemberCount);
// Fills List with the names of the rows of tblGroups as it is filtered and
// ordered, empty names skipped.
void RebuildGroupNameList(TdmML& DM, QStringList& List);
// The names of the live groups in name order, "All Groups" first with
// AddAllGroups; their count is stored as the database's Groups. The list
// is kept until the groups change in count or name.
QStringList GetGroupNameList(TdmML& DM, bool AddAllGroups);
// The names with every descendant, each once, breadth first (only with AllowSubGroups).
QStringList ExpandSubGroups(TdmML& DM, const QString& GroupNames);
QString ExpandGroupListWithSubGroups(TdmML& DM, const QString& GroupNames);
// The live group's sending profile when above 0, else Default.
int GetGroupSendingProfileID(TdmML& DM, const QString& GroupName, int Default);
// The live group's reply address; empty unless its e-mail holds "@".
TSmtpAddress GetGroupReplyAddress(TdmML& DM, const QString& GroupName);

// The data module's group-change notice: drops the group name list and,
// with Rebuild, reloads the group tree; deferred while the display is off.
void GroupsChanged(TdmML& DM, bool Rebuild);
// The grids stop and resume following the cursors during bulk work; a group
// refresh asked for meanwhile is delivered by EnableDisplay.
void DisableDisplay(TdmML& DM);
void EnableDisplay(TdmML& DM);
bool DisplayEnabled(TdmML& DM);
