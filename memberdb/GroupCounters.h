#pragma once

#include <functional>

class TLORNEXTable;

// Delta of UpdateGroupCounters that asks for a recount of the group's
// membership rows (always passed with Kind 0).
inline constexpr int GroupRecountDelta = -191919191;

// The removal kinds of UpdateGroupCounters.
enum TGroupRemovalKind { grkAdminDelete = -9, grkUnsubscribe = -1, grkBounce = 9 };

// Changes the counters of the live group GroupID on the group table: a
// positive Delta is a join, otherwise Kind names the removal counter. Delta
// GroupRecountDelta sets MemberCount from Recount instead of adding.
// MemberCount never goes below 0. Unknown, deleted or negative groups are
// left alone; every error is swallowed (the row stays as it was).
void UpdateGroupCounters(TLORNEXTable& Groups, int GroupID, int Delta, int Kind,
                         const std::function<int(int GroupID)>& Recount);
