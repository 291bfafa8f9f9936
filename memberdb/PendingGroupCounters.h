#pragma once

#include <QString>

#include <map>
#include <memory>

#include "foundation/DateRoutines.h"

class TdmML;
class TLORNEXTable;

// The group counters of member joins and removals (UpdateGroupCounters)
// summed in memory while a bulk operation runs in a transaction of the
// member database, so that a group's row is written once per commit instead
// of once per member. The member database writes them at each commit,
// before the pending statistics, and drops them at a rollback, so the
// counters go with the memberships they count. Code that reads or writes a
// group row calls WritePendingGroupCounters first and so sees the values it
// would see without the batch.
class TPendingGroupCounters {
public:
  // Adds one change made at When (Delta 1 or more a join, otherwise a
  // removal of Kind, as UpdateGroupCounters takes them); false when the
  // change is not summed (an unknown or deleted group, which the change
  // leaves alone).
  bool Add(TLORNEXTable& Groups, int GroupID, int Delta, int Kind, TDateTime When);
  // Writes each group's sums into its row and forgets them; a row that
  // cannot be written stays as it was, as with UpdateGroupCounters.
  void Write(TLORNEXTable& Groups);
  void Drop() { fGroups.clear(); }
  bool IsEmpty() const { return fGroups.empty(); }

private:
  struct TSums {
    qint64 MemberCount = 0;  // the count to write, kept within 0 and INT32_MAX after each change
    int Joins = 0, Deletes = 0, Unsubscribes = 0, Bounces = 0;
    TDateTime LastJoin = 0, LastDelete = 0, LastUnsubscribe = 0, LastBounce = 0;
  };
  std::map<int, TSums> fGroups;
};

// The scope of a bulk operation on DM: while it lives, the group counters
// changed inside a transaction are pending (see above). An inner batch
// leaves the outer one in charge. At its end what is still pending is
// written into the open transaction.
class TGroupCounterBatch {
public:
  explicit TGroupCounterBatch(TdmML& DM);
  ~TGroupCounterBatch();
  TGroupCounterBatch(const TGroupCounterBatch&) = delete;
  TGroupCounterBatch& operator=(const TGroupCounterBatch&) = delete;

private:
  TdmML& fDM;
  std::unique_ptr<TPendingGroupCounters> fOwn;  // null under an outer batch
};

// The pending counters of DM's batch; null outside one.
TPendingGroupCounters* PendingGroupCountersOf(TdmML& DM);
// Writes DM's pending group counters into the group table (nothing when
// there are none).
void WritePendingGroupCounters(TdmML& DM);
// Forgets DM's pending group counters (the transaction was rolled back).
void DropPendingGroupCounters(TdmML& DM);
