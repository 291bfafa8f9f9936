#pragma once

#include <unordered_map>

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/MemberLookups.h"

class TdmML;

// The membership rows of "qvt_link.dat" and what every join and removal
// carries along: the member's group summary and history, the group's
// counters, the statistics and the removed-address list. Three-way results:
// 0 done, 1 nothing to do (or the user chose to go on after an error), 2 failed.

constexpr int mrDone = 0;
constexpr int mrNothingToDo = 1;
constexpr int mrFailed = 2;

// The member history code of a removal from one group by its kind: -9 1001,
// -1 11002, 9 2004, any other kind -1 (none).
int RemovalHistoryCode(int Kind);

// Positions tblMain on the member (its filter switched off); False when none.
bool LocateMemberRecord(TdmML& DM, int MemberID);

// Joins the member to the group. A membership that exists already gives 1
// and changes nothing. Date below 1 means now.
int AddUserToGroup(TdmML& DM, bool ByAdministrator, int MemberID, int GroupID, TDateTime Date,
                   const QString& InsertionInfo, bool Interactive, bool RecordStatistics, bool SendWelcome,
                   const QString& SubscribeMessageFile, bool UpdateMemberSummary, bool UpdateGroupCounts);
// Removes the member from the group (1 when it is not in it). With
// DeleteIfOrphan a member left without a group is deleted.
int RemoveUserFromGroup(TdmML& DM, int MemberID, int GroupID, int Kind, TDateTime Date, bool Interactive,
                        bool AddToRemovedList, bool RecordStatistics, bool DeleteIfOrphan, bool UpdateMemberSummary,
                        bool UpdateGroupCounts);
// Removes the current member of tblMain and all its memberships in one
// transaction: when a membership cannot be deleted nothing is deleted.
bool RemoveCurrentMemberAndSubbedGroups(TdmML& DM, int Kind, const QString& Reason, bool Interactive, TDateTime Date,
                                        int HistoryCode, bool RecordStatistics);
// Deletes the current member record, its custom values and pending
// requests (its memberships must be gone), with history HistoryCode when 0
// or more and, with AddToRemovedList, a removal record of the kind.
void DeleteCurrentMemberRecord(TdmML& DM, int HistoryCode, int Kind, const QString& Reason, TDateTime Date,
                               const QString& GroupsText, bool AddToRemovedList);
void DeleteOrphanMember(TdmML& DM, int MemberID, int HistoryCode, bool AddToRemovedList);
void DeleteMemberIfOrphan(TdmML& DM, int MemberID, int HistoryCode, bool AddToRemovedList);
// Brings a member's summary up to date after a group was deleted; a member
// left without a group is deleted and entered into the removed list.
void UpdateMemberAfterGroupChange(TdmML& DM, int MemberID, int HistoryCode, int DetailID);
// Mode 0 joined, 1 left, 2 recount; MemberID -999 is the current member.
void UpdateMemberGroupSummary(TdmML& DM, int MemberID, int Mode, int GroupID, int HistoryCode, TDateTime Date,
                              int Delta);
// The member's number of memberships and one of its groups (-1 when none);
// -1 on failure.
int GetMemberGroupCountAndLast(TdmML& DM, int MemberID, int& LastGroupID);
// What GetMemberGroupCountAndLast gives for every member with a membership,
// by member ID, read in one pass over the links (for recounts of all members).
struct TMemberGroupCount {
  int Count = 0;
  int Last = -1;
};
std::unordered_map<int, TMemberGroupCount> GetAllMemberGroupCounts(TdmML& DM);
// The recount of the current member from its counted memberships: a changed
// count or last group is stored with a history row 1000; the ModifyDate is
// set in any case. Count -1 (the count failed) changes only the ModifyDate.
void SetCurrentMemberGroupCount(TdmML& DM, int Count, int Last, TDateTime Date);

TDateTime GetMemberGroupJoinDateByID(TdmML& DM, int MemberID, int GroupID);
TDateTime GetMemberGroupJoinDate(TdmML& DM, int MemberID, const QString& GroupName);
// Raises "Unable to locate group record for member" when there is no row.
void SetMemberGroupJoinDate(TdmML& DM, int MemberID, int GroupID, TDateTime Date);
bool IsMemberInGroups(TdmML& DM, int MemberID, const QString& GroupText);
// The member's group IDs joined by "," (added to List instead when given).
QString GetMemberGroupIDs(TdmML& DM, int MemberID, QStringList* List = nullptr);
// The member's group names, sorted, joined by ",".
QString GetMemberGroupNames(TdmML& DM, int MemberID);
QString GetCurrentMemberGroupsText(TdmML& DM);
int GetMemberFirstGroupID(TdmML& DM, int MemberID);
int GetCurrentMemberFirstGroupID(TdmML& DM);
int CurrentMemberID(TdmML& DM);
TSmtpAddress CurrentMemberAddress(TdmML& DM);

// The member ID of a "UID" text ("UID" in any case and the ID); -1 when S
// is no such text (IsUIDAddress is in foundation/MemberAddressLookup.h).
int MemberIDFromUID(const QString& S);

// The number of rows of SQL and, when there are any, the first column of
// the last row as LastValue; -1 (logged) when the query fails.
int PerformSQLCountWithLastValue(TdmML& DM, const QString& SQL, int& LastValue);

// The member of the address belongs to one of the groups (a name, a comma
// list, or all groups); False when no member has the address.
bool IsAddressInGroups(TdmML& DM, const TSmtpAddress& Address, const QString& GroupText);
// GetCurrentMemberGroupsText of the address's member, which tblMain then
// stands on; '' when no member has it.
QString GetMemberGroupsTextByAddress(TdmML& DM, const TSmtpAddress& Address);
// A member's address: its sending tasks are deleted and the result is True.
// Any other address: the tasks sent to that one address alone (their
// DisplayRecipients, ignoring case) are deleted and the result is False.
bool DeletePendingTasksOfAddress(TdmML& DM, const TSmtpAddress& Address);

// Deletes the member's pending sending tasks (of one group).
void DeleteMemberTasks(TdmML& DM, int MemberID);
void DeleteMemberTasksInGroup(TdmML& DM, int MemberID, int GroupID);
