#pragma once

#include "foundation/DateRoutines.h"

class TLORNEXTable;

// The statistics writer's row rule, for writers that set a row's counts
// themselves (GroupStatistics.cpp).

// Puts the statistics table (filter off) in edit mode on the row of Day's
// date and Group, or appends one: week, month, quarter and year of the day,
// zero counts and record totals -1. The caller posts or cancels it.
void EditOrAppendStatsRow(TLORNEXTable& Stats, TDateTime Day, int Group);
