/*
 * Supplies the membership, image, trend and hint of a group without reading the tables each time.
 * GetGroupDisplayInfo answers from the cache, or reads live through GetLiveGroupDisplayInfo and
 * stores the result. Recent statistics are fetched for all groups in one query and kept in
 * RecentByGroup until an invalidation or refresh drops them. Callers that change a group must
 * invalidate it, or the old figures go on being shown.
 */
#include "memberdb/GroupInformationCache.h"

#include <QLocale>
#include <cmath>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/PendingGroupCounters.h"
#include "memberdb/ReadQuery.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The database name is part of the key, so groups of the same name in two databases do not share
// an entry.
QString Section(const QString& GroupName) { return MemberDbServices().DatabaseName() + "_" + GroupName; }

TDateTime DateTimeValue(const QVariant& V) {
  if (V.isNull()) return 0;
  return QDateTimeToDateTime(V.toDateTime());
}

void LoadRecent(TdmML& DM, TQvtGroupInformationCache& Cache, int Days) {
  Cache.RecentByGroup.clear();
  Cache.RecentLoaded = true;
  // Today counts as one of the days: with Days 7 the range starts six days ago.
  const QString Since = SqlText(DateToIsoText(CurrentDate() - (Days - 1)));
  const QString G = SqlName("Group");
  const QString SQL =
      QStringLiteral("SELECT %1, Sum(%2), Sum(%3), Sum(%4), Sum(%5), Sum(%6) FROM %7 WHERE (%1<>-1) and (%8>=%9) GROUP BY %1")
          .arg(G, SqlName("Subscribes"), SqlName("Unsubscribes"), SqlName("Bounces"), SqlName("Deletes"),
               SqlName("Movement"), DM.SqlTableName(*DM.tblStats), SqlName("Date"), Since);
  ReadQueryRows(DM, SQL, [&Cache](TDataSet& Row) {
    // The field numbers follow the order of the SELECT list above, so the two must be changed
    // together.
    TStatsCounters C;
    C.Subscribes = Row.Field(1)->AsInteger();
    C.Unsubscribes = Row.Field(2)->AsInteger();
    C.Bounces = Row.Field(3)->AsInteger();
    C.Deletes = Row.Field(4)->AsInteger();
    C.Movement = Row.Field(5)->AsInteger();
    Cache.RecentByGroup.insert(Row.Field(0)->AsInteger(), C);
  });
}

}  // namespace

TQvtGroupInformationCache& GroupInformationCache() {
  static TQvtGroupInformationCache Cache;
  return Cache;
}

int GroupImageIndex(bool Locked, int MemberCount, TDateTime LastJoinDate) {
  // The order sets the priority: a locked group shows 99 even when empty, and an empty one 161
  // whatever its last join. A join 400 days ago gives 97, and a missing date falls through to 95.
  if (Locked) return 99;
  if (MemberCount == 0) return 161;
  if (LastJoinDate > 0) {
    const double Age = CurrentDateTime() - LastJoinDate;
    if (Age > 1095) return 162;
    if (Age > 365) return 97;
  }
  return 95;
}

TStatsCounters GroupStatisticsForLastXDays(TdmML& DM, TQvtGroupInformationCache& Cache, int GroupID, int Days) {
  try {
    // Days matters only when the statistics are loaded; later calls reuse that result until the
    // flag is cleared.
    if (!Cache.RecentLoaded) LoadRecent(DM, Cache, Days);
    // A group without statistics rows gets a default TStatsCounters.
    return Cache.RecentByGroup.value(GroupID);
  } catch (const std::exception& e) {
    AddToDebugLog("GroupStatisticsForLastXDays", "Error: " + ExceptionMessage(e));
    // LoadRecent sets the flag before its query, so it is taken back here to make the next call
    // try again.
    Cache.RecentLoaded = false;
    return TStatsCounters{};
  }
}

bool GetLiveGroupDisplayInfo(TdmML& DM, TQvtGroupInformationCache& Cache, const QString& GroupName,
                             TGroupDisplayInfo& Info) {
  Info = TGroupDisplayInfo{};
  try {
    // Pending counters are written first so that the fields read below include them.
    WritePendingGroupCounters(DM);
    TLORNEXTable& Groups = *DM.tblGroups;
    if (!Groups.Active()) throw EError(QStringLiteral("DB not Active"));
    const int ID = GetGroupID(Groups, GroupName, false, true, true);
    // The fields are read from the current row, so the table must still stand on the group that
    // GetGroupID located.
    if (ID > 0) {
      Info.MemberCount = Groups.FieldByName("MemberCount")->AsInteger();
      Info.LastJoinDate = DateTimeValue(Groups.FieldByName("LastJoinDate")->AsVariant());
      Info.Glyph = GroupImageIndex(Groups.FieldByName("Locked")->AsBoolean(), Info.MemberCount, Info.LastJoinDate);
      if (!MemberDbServices().DisableStatistics())
        Info.Recent = GroupStatisticsForLastXDays(DM, Cache, ID, MemberDbServices().RecentActivityDays());
    } else {
      // An unknown group counts as a successful read with the image of an empty one, so the caller
      // caches it as well.
      Info.Glyph = 161;
    }
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog("GetLiveGroupDisplayInfo", "ERROR: " + ExceptionMessage(e));
    return false;
  }
}

TGroupDisplayInfo GetGroupDisplayInfo(TdmML& DM, TQvtGroupInformationCache& Cache, const QString& GroupName) {
  const QString S = Section(GroupName);
  TGroupDisplayInfo Info;
  // Glyph doubles as the mark of a filled entry: GroupImageIndex gives only positive numbers, so a
  // negative one, or the -999 of a missing key, means a live read.
  Info.Glyph = Cache.ReadInteger("Glyph", S, -999);
  if (Info.Glyph < 0) {
    TLORNEXTable& Groups = *DM.tblGroups;
    TBookmark Mark;
    const bool HasMark = Groups.Active() && !Groups.IsEmpty();
    // The live read moves the cursor of the shared group table, so the row is remembered and
    // restored for other users of the table.
    if (HasMark) Mark = Groups.GetBookmark();
    // A failed read is returned but not stored, so the next call tries again.
    if (GetLiveGroupDisplayInfo(DM, Cache, GroupName, Info)) SetGroupDisplayInfo(Cache, GroupName, Info);
    try {
      if (HasMark && Groups.BookmarkValid(Mark)) Groups.GotoBookmark(Mark);
    } catch (...) {
    }
    return Info;
  }
  Info.MemberCount = Cache.ReadInteger("MemberCount", S, 0);
  Info.Recent.Movement = Cache.ReadInteger("Movement", S, 0);
  Info.Recent.Subscribes = Cache.ReadInteger("Subscribes", S, 0);
  Info.Recent.Unsubscribes = Cache.ReadInteger("Unsubscribes", S, 0);
  Info.Recent.Deletes = Cache.ReadInteger("Deletes", S, 0);
  Info.Recent.Bounces = Cache.ReadInteger("Bounces", S, 0);
  Info.LastJoinDate = Cache.ReadDateTime("LastJoinDate", S, 0);
  return Info;
}

void SetGroupDisplayInfo(TQvtGroupInformationCache& Cache, const QString& GroupName, const TGroupDisplayInfo& Info) {
  // The keys must match those read in GetGroupDisplayInfo; a new field has to be added in both
  // places.
  const QString S = Section(GroupName);
  Cache.WriteInteger("Glyph", S, Info.Glyph);
  Cache.WriteInteger("MemberCount", S, Info.MemberCount);
  Cache.WriteInteger("Movement", S, Info.Recent.Movement);
  Cache.WriteInteger("Subscribes", S, Info.Recent.Subscribes);
  Cache.WriteInteger("Unsubscribes", S, Info.Recent.Unsubscribes);
  Cache.WriteInteger("Deletes", S, Info.Recent.Deletes);
  Cache.WriteInteger("Bounces", S, Info.Recent.Bounces);
  Cache.WriteDateTime("LastJoinDate", S, Info.LastJoinDate);
}

void InvalidateGroupDisplayInfo(TQvtGroupInformationCache& Cache, const QString& GroupName) {
  // This forces a new read only as long as the default Glyph of TGroupDisplayInfo is negative.
  SetGroupDisplayInfo(Cache, GroupName, TGroupDisplayInfo{});
  // The statistics of all groups were loaded together, so they are dropped together.
  Cache.RecentByGroup.clear();
  Cache.RecentLoaded = false;
}

void RefreshGroupInformationCache(TQvtGroupInformationCache& Cache) {
  Cache.ClearCache();
  Cache.RecentByGroup.clear();
  Cache.RecentLoaded = false;
}

QString GetGroupHintText(TdmML& DM, TQvtGroupInformationCache& Cache, const QString& GroupName) {
  const TGroupDisplayInfo Info = GetGroupDisplayInfo(DM, Cache, GroupName);
  QString Text = QStringLiteral("Group: %1\r\nMembership: %2%3")
                     .arg(GroupName, QLocale().toString(Info.MemberCount),
                          Info.Glyph == 99 ? QStringLiteral(" - Locked!") : QString());
  // The activity part is left out when statistics are disabled or Subscribes is negative. Any
  // subscribe, unsubscribe or movement shows the three counts; otherwise the last join date is
  // used if there is one.
  if (!MemberDbServices().DisableStatistics() && Info.Recent.Subscribes >= 0) {
    Text += "\r\n";
    const TStatsCounters& C = Info.Recent;
    if (C.Subscribes != 0 || C.Unsubscribes != 0 || C.Movement != 0)
      Text += "Last Seven Days:\r\n" + QStringLiteral("     Subscribes: %1\r\n     Unsubscribes: %2\r\n     Movement: %3")
                                           .arg(FormatStatsSubscribes(C), FormatStatsUnsubscribes(C),
                                                FormatStatsMovement(C));
    else if (Info.LastJoinDate > 0)
      Text += "History: No activity since " + DateToShortText(Info.LastJoinDate);
    else
      Text += QStringLiteral("Last Seven Days: No activity");
  }
  return Text;
}

int GetGroupTrend(const TGroupDisplayInfo& Info) {
  // The limit between small and big movement is one per cent of the members, but at least 10. With
  // 5000 members it is 50: a movement of 50 gives 123 and 51 gives 159, while -50 gives 124 and
  // -51 gives 160.
  const int T = std::max(10, int(std::lround(Info.MemberCount / 100.0)));
  const int M = Info.Recent.Movement;
  if (M < -T) return 160;
  if (M < 0) return 124;
  if (M > T) return 159;
  // No movement has its own code, 9999, which the group cloud leaves in its neutral colour.
  if (M == 0) return 9999;
  return 123;
}
