#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

#include "foundation/DateRoutines.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/DataEngine.h"

namespace qvt::test {

// What FillStatisticsList wrote.
struct TStatisticsList {
  static constexpr int kMembers = 1000;
  static constexpr int kGroups = 40;  // groups with members
  std::vector<int> GroupIDs;          // of the 40, in the order made
  std::vector<int> GroupCounts;       // their member counts
  std::vector<TDateTime> LastJoins;   // their last join dates
  QStringList EmptyGroups;            // live groups without members (the database's own included)
  int PlanFieldID = -1;
};

// The name of group k of the 40: three are sales groups, the rest numbered.
inline QString StatisticsGroupName(int k) {
  switch (k) {
    case 3: return QStringLiteral("Sales Team");
    case 17: return QStringLiteral("Sales East");
    case 25: return QStringLiteral("Presales");
    default: return QStringLiteral("Group %1").arg(k, 2, 10, QLatin1Char('0'));
  }
}

// Replaces the members of an open database by 1,000 unique members and
// makes 40 groups with members (group k has 5 + 3k, so group 15 has exactly
// 50; its last join is 20k days before Now), two empty groups and a deleted
// one with a stale count. Member i has Country "Land nn" of 30 values (the
// first ten 50 members each, the rest 25), City of 12 values, no Company,
// ClickCount i mod 7, a join date 3i days before Now (every 100th the empty
// date) and, for every second member, the custom field "Plan" of 5 values.
inline TStatisticsList FillStatisticsList(TdmML& DM, TDateTime Now) {
  // The fill only prepares data: it is one transaction, whose commit need
  // not reach the disk. The engine's setting is back as it was at the end.
  struct TUnsyncedFill {
    std::atomic<bool>& sync = GetEngine()->Core().SyncCommits;
    const bool before = sync.exchange(false);
    ~TUnsyncedFill() { sync = before; }
  } unsynced;
  TStatisticsList list;
  DM.StartTransaction();
  TLORNEXTable& m = *DM.tblMain;
  TLORNEXTable& links = *DM.tblLinks;
  for (TLORNEXTable* t : {&m, &links, DM.tblAssignedCustomFields.get()}) {
    t->SetFiltered(false);
    while (t->First(), !t->Eof()) t->Delete();
  }
  list.PlanFieldID = CreateCustomField(DM, QStringLiteral("Plan"), cftText, QString());
  std::vector<int> ids;
  for (int i = 0; i < TStatisticsList::kMembers; ++i) {
    m.Append();
    m.FieldByName("Email")->SetAsString(QStringLiteral("m%1@example.com").arg(i));
    const int land = i < 500 ? i / 50 : 10 + (i - 500) / 25;
    m.FieldByName("Country")->SetAsString(QStringLiteral("Land %1").arg(land, 2, 10, QLatin1Char('0')));
    m.FieldByName("City")->SetAsString(QStringLiteral("City %1").arg(i % 12));
    m.FieldByName("ClickCount")->SetAsInteger(i % 7);
    m.FieldByName("RecordDate")->SetAsVariant(DateTimeToQDateTime(i % 100 == 99 ? 0.0 : Now - 3.0 * i));
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    m.Post();
    ids.push_back(m.FieldByName("Index")->AsInteger());
  }
  TLORNEXTable& values = *DM.tblAssignedCustomFields;
  for (int i = 0; i < TStatisticsList::kMembers; i += 2) {
    values.Append();
    values.FieldByName("UserID")->SetAsInteger(ids[size_t(i)]);
    values.FieldByName("FieldID")->SetAsInteger(list.PlanFieldID);
    values.FieldByName("ValueStr")->SetAsString(QStringLiteral("Plan %1").arg(i % 10 / 2));
    values.FieldByName("Value")->SetAsString(QStringLiteral("Plan %1").arg(i % 10 / 2));
    values.Post();
  }
  TLORNEXTable& g = *DM.tblGroups;
  g.SetFiltered(false);
  for (g.First(); !g.Eof(); g.Next()) {  // the database's own groups lost their members
    g.Edit();
    g.FieldByName("MemberCount")->SetAsInteger(0);
    g.Post();
  }
  const auto setGroup = [&](int ID, int Count, TDateTime LastJoin, bool Deleted) {
    g.SetFiltered(false);
    if (!g.Locate("Index", ID, 0)) return;
    g.Edit();
    g.FieldByName("MemberCount")->SetAsInteger(Count);
    g.FieldByName("LastJoinDate")->SetAsVariant(DateTimeToQDateTime(LastJoin));
    g.FieldByName("GroupDeleted")->SetAsBoolean(Deleted);
    g.Post();
  };
  for (int k = 0; k < TStatisticsList::kGroups; ++k) {
    const int id = CreateGroup(DM, false, StatisticsGroupName(k), TGroupProperties{});
    const int count = 5 + 3 * k;
    for (int i = 0; i < count; ++i) {
      links.Append();
      links.FieldByName("UserID")->SetAsInteger(ids[size_t((i * 7 + k) % TStatisticsList::kMembers)]);
      links.FieldByName("GroupID")->SetAsInteger(id);
      links.FieldByName("InsertionDate")->SetAsVariant(DateTimeToQDateTime(Now - 20.0 * k));
      links.Post();
    }
    setGroup(id, count, Now - 20.0 * k, false);
    list.GroupIDs.push_back(id);
    list.GroupCounts.push_back(count);
    list.LastJoins.push_back(Now - 20.0 * k);
  }
  for (const char* name : {"Empty One", "Empty Two"}) setGroup(CreateGroup(DM, false, QLatin1String(name), {}), 0, 0, false);
  setGroup(CreateGroup(DM, false, QStringLiteral("Old Sales"), {}), 30, Now, true);
  g.SetFiltered(false);
  for (g.First(); !g.Eof(); g.Next())
    if (!g.FieldByName("GroupDeleted")->AsBoolean() && g.FieldByName("MemberCount")->AsInteger() == 0) {
      list.EmptyGroups << g.FieldByName("Group")->AsString();
      g.Edit();
      g.FieldByName("LastJoinDate")->SetAsVariant(DateTimeToQDateTime(0));
      g.Post();
    }
  DM.CommitTransaction();
  ClearGroupNameCaches();
  DM.UpdateCachedRecordCounts(false);
  return list;
}

}  // namespace qvt::test
