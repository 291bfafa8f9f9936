#pragma once

class TDataQuery;

// An UPDATE or DELETE whose target is joined to one other table by an
// equality of their columns, where the WHERE clause lets no combination
// qualify without a row of that table meeting conditions of its own (a LEFT
// OUTER JOIN's NULL rows refused), can change only the target's rows whose
// column holds a value those rows of the other table hold. When they are
// few, the target's rows come from a seek of its index by those values
// instead of a walk of all its records: the same rows that can qualify, in
// the same physical order, each still joined and checked as before, so the
// statement changes the same rows. NOJOINOPTIMIZE keeps the walk.
//
// After PrepareExecution: true when the target's rows are sought (the next
// preparation ends the seek).
bool SeekTargetByJoinedValues(TDataQuery& query);
