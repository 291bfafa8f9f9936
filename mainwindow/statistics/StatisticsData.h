#pragma once

#include <QString>

#include <utility>
#include <vector>

#include "foundation/DateRoutines.h"

class TdmML;

// What the statistics view reads from the member database.

// One row of the activity (or sending) grid: a period of one group.
struct TActivityGridRow {
  int Index = 0;
  TDateTime Date = 0;
  int Week = 0, Month = 0, Quarter = 0, Year = 0;
  qint64 Subscribes = 0, Unsubscribes = 0, Bounces = 0, Deletes = 0, Movement = 0;
  qint64 Members = -1;  // the largest record total of the period
};

// Every period of GroupID (-1 the list, -99 the sending figures) at time
// scale Scale, in date order. Raises the engine's error when the query fails.
std::vector<TActivityGridRow> LoadActivityGridRows(TdmML& DM, int GroupID, int Scale);

// The date of the first statistics row (by date); 0 when there is none or it
// cannot be read.
TDateTime ReadFirstStatsDate(TdmML& DM);

// The live groups ordered by member count, largest first, as (name, ID);
// tblGroups is left filtered that way.
std::vector<std::pair<QString, int>> ActiveGroupsByMemberCount(TdmML& DM);
