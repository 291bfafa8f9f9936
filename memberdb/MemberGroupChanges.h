#pragma once

#include <QString>
#include <QStringList>

class TdmML;

// A member's groups changed in one step, built on the joins and removals of
// GroupMembership.h: set, add or remove a list of groups (list commands,
// remote administration, the modify command), and the additions and
// removals of the member properties and batch operations. All work on the
// current member of tblMain.

// ChangeCurrentMemberGroups modes.
constexpr int gcSetExactly = 0;
constexpr int gcAdd = 1;
constexpr int gcRemove = 2;
// The CreateMode that creates missing groups.
constexpr int gcCreateMissing = 3;

// The settings the batch path reads.
struct TGroupChangeOptions {
  bool Interactive = false;  // errors are asked about (go on or stop)
  bool AddImportedEntriesToStatistics = false;  // [Database] AddImportedEntriesToStatistics
  bool AddGroupChangesToRemovedList = false;  // [Database] AddGroupChangesToRemovedList
};

// Sets (0), adds (1) or removes (2) the groups of GroupNames (a comma list;
// unknown names skipped, or created with CreateMode 3; locked groups only
// with IncludeLocked; none named means the default group). A member left
// without a group is deleted. With WriteHistory a change is recorded as
// history 10007. False when a join or removal failed; the walk stops there.
bool ChangeCurrentMemberGroups(TdmML& DM, int Mode, const QString& GroupNames, const QString& InsertionInfo,
                               bool SendWelcome, bool IncludeLocked, int CreateMode, bool WriteHistory,
                               const QString& SubscribeMessageFile, bool AddToRemovedList);
// Adds the member to the groups of AddList and removes it from those of
// RemoveList (group IDs) as the administrator. Bulk (one member of a batch)
// leaves the group counters to the caller's recount; several changes share
// one summary update, and a failure recounts the summary. A member left
// without a group is deleted, except after a successful bulk addition.
bool UpdateCurrentMemberGroups(TdmML& DM, const QStringList& AddList, const QStringList& RemoveList,
                               bool SendWelcome, bool Bulk, const TGroupChangeOptions& Options);
// UpdateCurrentMemberGroups with the one named group to add; False for an
// unknown group.
bool AddCurrentMemberToGroup(TdmML& DM, const QString& GroupName, bool Bulk, const TGroupChangeOptions& Options);
