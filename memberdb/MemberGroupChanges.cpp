#include "memberdb/MemberGroupChanges.h"

#include <algorithm>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("UpdateCurrentMemberGroups");

// Every group ID of the group table, in its order.
QList<int> AllGroupIDs(TdmML& DM) {
  QList<int> ids;
  TLORNEXTable& groups = *DM.tblGroups;
  groups.SetFiltered(false);
  for (groups.First(); !groups.Eof(); groups.Next()) ids << groups.FieldByName("Index")->AsInteger();
  return ids;
}

QList<int> ToIDs(const QStringList& List) {
  QList<int> ids;
  for (const QString& s : List) {
    bool ok = false;
    const int id = s.trimmed().toInt(&ok);
    if (ok && id > 0 && !ids.contains(id)) ids << id;
  }
  return ids;
}

}  // namespace

bool ChangeCurrentMemberGroups(TdmML& DM, int Mode, const QString& GroupNames, const QString& InsertionInfo,
                               bool SendWelcome, bool IncludeLocked, int CreateMode, bool WriteHistory,
                               const QString& SubscribeMessageFile, bool AddToRemovedList) {
  const int memberID = CurrentMemberID(DM);
  if (memberID < 0) return false;
  QString idText = GetGroupIDList(DM, GroupNames, false, CreateMode == gcCreateMissing, !IncludeLocked);
  if (idText.trimmed().isEmpty() || idText.trimmed() == QLatin1String("-1"))
    idText = QString::number(GetDefaultGroupID(DM));
  const QList<int> listed = ToIDs(idText.split(u','));

  bool result = true, changed = false;
  for (int groupID : AllGroupIDs(DM)) {
    int r = mrNothingToDo;
    const bool inList = listed.contains(groupID);
    if (inList && (Mode == gcSetExactly || Mode == gcAdd)) {
      r = AddUserToGroup(DM, true, memberID, groupID, CurrentDateTime(), InsertionInfo, true, true, SendWelcome,
                         SubscribeMessageFile, true, true);
    } else if ((inList && Mode == gcRemove) || (!inList && Mode == gcSetExactly)) {
      r = RemoveUserFromGroup(DM, memberID, groupID, -1, CurrentDateTime(), true, AddToRemovedList, true, false,
                              true, true);
    }
    if (r == mrDone) changed = true;
    if (r == mrFailed) {
      result = false;
      break;
    }
  }
  DeleteMemberIfOrphan(DM, memberID, -1, true);
  if (WriteHistory && changed && LocateMemberRecord(DM, memberID))
    AddToCurrentMemberHistory(DM, 10007, GroupNames.trimmed().isEmpty() ? GetDefaultGroupName(DM) : GroupNames, 0,
                              CurrentDateTime(), 0);
  return result;
}

bool UpdateCurrentMemberGroups(TdmML& DM, const QStringList& AddList, const QStringList& RemoveList,
                               bool SendWelcome, bool Bulk, const TGroupChangeOptions& Options) {
  const int memberID = CurrentMemberID(DM);
  if (memberID < 0) return false;
  const QList<int> adds = ToIDs(AddList), removes = ToIDs(RemoveList);
  const bool several = adds.size() + removes.size() > 1;
  const bool large = Bulk && adds.size() + removes.size() > 10;

  QList<int> current;
  if (large) {
    QStringList ids;
    GetMemberGroupIDs(DM, memberID, &ids);
    current = ToIDs(ids);
    std::sort(current.begin(), current.end());
    const bool removesAll =
        std::all_of(current.begin(), current.end(), [&](int id) { return removes.contains(id); });
    if (adds.isEmpty() && removesAll) {
      if (!LocateMemberRecord(DM, memberID)) return false;
      return RemoveCurrentMemberAndSubbedGroups(DM, -9, QStringLiteral("Changing of group membership by Administrator"),
                                                Options.Interactive, CurrentDateTime(), 1001, false);
    }
  }

  const bool statistics = !Bulk && Options.AddImportedEntriesToStatistics;
  int added = 0, removed = 0, lastAdded = -1;
  bool result = true;
  try {
    for (int id : adds) {
      if (large && std::binary_search(current.begin(), current.end(), id)) continue;
      const int r = AddUserToGroup(DM, true, memberID, id, CurrentDateTime(), MakeTildeTag(stAdminAdjustment),
                                   Options.Interactive, statistics, SendWelcome, QString(), !several, !Bulk);
      if (r == mrFailed) throw EError(QStringLiteral("Add to group error"));
      if (r == mrDone) ++added, lastAdded = id;
    }
    for (int id : removes) {
      if (large && !std::binary_search(current.begin(), current.end(), id)) continue;
      const int r = RemoveUserFromGroup(DM, memberID, id, -9, CurrentDateTime(), Options.Interactive,
                                        Options.AddGroupChangesToRemovedList, statistics, false, !several, !Bulk);
      if (r == mrFailed) throw EError(QStringLiteral("Remove from group error"));
      if (r == mrDone) ++removed;
    }
  } catch (const std::exception& e) {
    AddToDebugLog(kTag, "Error: " + ExceptionMessage(e));
    result = false;
  }
  try {
    if (!result)
      UpdateMemberGroupSummary(DM, memberID, 2, -1, 0, CurrentDateTime(), 0);
    else if (several && (added > 0 || removed > 0))
      UpdateMemberGroupSummary(DM, memberID, 0, lastAdded, 0, CurrentDateTime(), added - removed);
  } catch (const std::exception& e) {
    AddToDebugLog(kTag, "Error: " + ExceptionMessage(e));
    result = false;
  }
  if (!(Bulk && !adds.isEmpty() && result)) DeleteMemberIfOrphan(DM, memberID, -1, true);
  return result;
}

bool AddCurrentMemberToGroup(TdmML& DM, const QString& GroupName, bool Bulk, const TGroupChangeOptions& Options) {
  const int id = GetGroupID(*DM.tblGroups, GroupName.trimmed(), false, false, false);
  if (id <= 0) return false;
  return UpdateCurrentMemberGroups(DM, {QString::number(id)}, {}, false, Bulk, Options);
}
