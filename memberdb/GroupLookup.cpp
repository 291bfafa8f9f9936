/*
 * Translates between group names and group IDs on the group table, trying a one-entry cache before
 * it moves the table. A successful table lookup in either direction refills that cache, so each
 * direction can serve the other. The functions for ID texts build on the name lookup and turn
 * stored IDs into captions. The caches are static objects shared program-wide, so code that
 * changes the group table must empty them.
 */
#include "memberdb/GroupLookup.h"

#include "memberdb/GroupNames.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QString FolderOf(const TLORNEXTable& Groups) { return Groups.DatabaseName(); }

void Remember(const TLORNEXTable& Groups, const QString& Name, int GroupID) {
  GroupLookupCache() = {Name, GroupID, FolderOf(Groups)};
}

}  // namespace

TGroupNameCache& GroupLookupCache() {
  static TGroupNameCache Cache;
  return Cache;
}

TGroupNameCache& GroupSelectionCache() {
  static TGroupNameCache Cache;
  return Cache;
}

void ClearGroupNameCaches() {
  GroupLookupCache().Clear();
  GroupSelectionCache().Clear();
}

int GetGroupID(TLORNEXTable& Groups, const QString& Name, bool ShowError, bool UseCache, bool IncludeDeleted) {
  const QString Trimmed = Name.trimmed();
  // A comma marks a list of groups, which has no single ID, so it is turned away before the cache
  // and the table are used.
  if (IsAllGroupsName(Trimmed, true) || !Groups.Active() || Trimmed.contains(u',')) return -1;
  const TGroupNameCache& Cache = GroupLookupCache();
  // This comparison heeds case: "sales" misses a cached "Sales" and goes on to the table search,
  // which does not.
  if (UseCache && Cache.GroupID >= 1 && Cache.Name == Trimmed && Cache.DatabaseFolder == FolderOf(Groups))
    return Cache.GroupID;
  // The row the table already stands on is tried first, which saves a search.
  bool Found = !Groups.IsEmpty() &&
               Groups.FieldByName("Group")->AsString().compare(Trimmed, Qt::CaseInsensitive) == 0;
  if (!Found) Found = Groups.Locate(QStringLiteral("Group"), Trimmed, loCaseInsensitive);
  if (!Found && IncludeDeleted) {
    Groups.SetFiltered(false);
    Found = Groups.Locate(QStringLiteral("Group"), Trimmed + QLatin1String(DeletedGroupSuffix), loCaseInsensitive);
  }
  if (Found) {
    const int ID = Groups.FieldByName("Index")->AsInteger();
    Remember(Groups, Groups.FieldByName("Group")->AsString(), ID);
    return ID;
  }
  if (ShowError) GroupDialogs::ShowError(QStringLiteral("The group \"%1\" could not be found").arg(Trimmed));
  return -1;
}

QString GetGroupName(TLORNEXTable& Groups, int GroupID, bool UseCache) {
  const TGroupNameCache& Cache = GroupLookupCache();
  if (UseCache && GroupID > 0 && Cache.GroupID == GroupID && !Cache.Name.isEmpty() &&
      Cache.DatabaseFolder == FolderOf(Groups))
    return Cache.Name;
  try {
    if (!Groups.Active()) return QString();
    bool Found = Groups.Locate(QStringLiteral("Index"), GroupID, 0);
    // The filter is dropped only after a miss, and the second search then finds a group that it
    // had hidden.
    if (!Found && Groups.Filtered()) {
      Groups.SetFiltered(false);
      Found = Groups.Locate(QStringLiteral("Index"), GroupID, 0);
    }
    if (!Found) return QString();
    QString Result = Groups.FieldByName("Group")->AsString();
    Result.remove(QLatin1String(DeletedGroupSuffix), Qt::CaseInsensitive);
    Remember(Groups, Result, GroupID);
    return Result;
  } catch (...) {
    return QString();
  }
}

QString GroupIDTextToName(TLORNEXTable& Groups, const QString& IDText, bool AllowAll, bool UnknownIfEmpty) {
  bool Ok = false;
  int ID = IDText.trimmed().toInt(&Ok);
  // -5 fits neither branch below, whereas the 0 that a failed toInt leaves would be looked up as a
  // group ID.
  if (!Ok) ID = -5;
  QString Result;
  if (ID == -1 && AllowAll)
    Result = QLatin1String(AllGroupsCaption);
  else if (ID >= 0)
    Result = GetGroupName(Groups, ID, true);
  if (Result.isEmpty() && UnknownIfEmpty) Result = QStringLiteral("Unknown");
  return Result;
}

QString GroupIDListToNames(TLORNEXTable& Groups, const QString& IDText, bool AllowAll, bool UnknownIfEmpty) {
  if (!IDText.contains(u',')) return GroupIDTextToName(Groups, IDText, AllowAll, UnknownIfEmpty);
  QStringList Names;
  for (const QString& Piece : IDText.split(u',')) {
    // With both options off, "3,-1,abc" yields just the name of group 3.
    const QString Name = GroupIDTextToName(Groups, Piece, false, false);
    if (!Name.isEmpty()) Names << Name;
  }
  if (Names.isEmpty() && UnknownIfEmpty) return QStringLiteral("Unknown");
  return Names.join(QStringLiteral(", "));
}
