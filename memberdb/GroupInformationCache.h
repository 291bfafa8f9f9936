#pragma once

#include <QHash>
#include <QString>

#include "foundation/CustomMemoryData.h"
#include "memberdb/GroupStatistics.h"

class TdmML;

// What the group tree, its hints and the group cloud show of a group.
struct TGroupDisplayInfo {
  int MemberCount = 0;
  int Glyph = -1;  // image index, 99 locked; -1 or less: not known
  TStatsCounters Recent;  // the recent days' figures
  TDateTime LastJoinDate = 0;
};

// The program-wide cache of group display information, one section per
// database name and group name; no backing file.
class TQvtGroupInformationCache : public TXCustomMemoryData {
public:
  // The recent figures of every group, read by one grouped query and kept
  // until the next refresh or invalidation.
  QHash<int, TStatsCounters> RecentByGroup;
  bool RecentLoaded = false;
};
TQvtGroupInformationCache& GroupInformationCache();

// The group's image: 99 locked, 161 no members, 162 no join for over three
// years, 97 for over a year, else 95.
int GroupImageIndex(bool Locked, int MemberCount, TDateTime LastJoinDate);
// A group's sums over the last Days days, from the cache's grouped query.
TStatsCounters GroupStatisticsForLastXDays(TdmML& DM, TQvtGroupInformationCache& Cache, int GroupID, int Days);
// Computed from the tables; False (logged) on failure. An unknown group has
// member count 0 and image 161.
bool GetLiveGroupDisplayInfo(TdmML& DM, TQvtGroupInformationCache& Cache, const QString& GroupName,
                             TGroupDisplayInfo& Info);
// From the cache, computed and stored when missing; the group table's
// position is kept.
TGroupDisplayInfo GetGroupDisplayInfo(TdmML& DM, TQvtGroupInformationCache& Cache, const QString& GroupName);
void SetGroupDisplayInfo(TQvtGroupInformationCache& Cache, const QString& GroupName, const TGroupDisplayInfo& Info);
// Marks one group as not known and drops the grouped query's result.
void InvalidateGroupDisplayInfo(TQvtGroupInformationCache& Cache, const QString& GroupName);
// Empties the cache.
void RefreshGroupInformationCache(TQvtGroupInformationCache& Cache);
// The hint of a group in the tree.
QString GetGroupHintText(TdmML& DM, TQvtGroupInformationCache& Cache, const QString& GroupName);
// The image index of the trend of the recent movement: 160 strong fall, 124
// fall, 9999 none, 123 rise, 159 strong rise (strong beyond 1% of the
// members, at least 10).
int GetGroupTrend(const TGroupDisplayInfo& Info);
