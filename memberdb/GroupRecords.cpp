/*
 * Creates, changes, deletes and looks up the rows of the group table, and keeps their member
 * counts, send counters and cached names in step. Nearly all of it works through the shared table
 * tblGroups, so a call can move its current record, filter or index. Counter changes made in a
 * transaction may be held back, and routines that read or reset counts have them written first.
 * While the display is off, GroupsChanged only notes that a refresh is due, and EnableDisplay
 * carries it out. Deleted groups keep their row, marked by GroupDeleted, so lists must filter on
 * that field.
 */
#include "memberdb/GroupRecords.h"
#include "memberdb/PendingGroupCounters.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <exception>
#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "memberdb/GroupCounters.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/ListQuery.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/ReadQuery.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QStringList gGroupNameList;   // names of the live groups, dropped by GroupsChanged
// Set by GroupsChanged while the display is off and taken back by EnableDisplay; the second flag
// tells whether the tree must be reloaded too.
bool gGroupRefreshPending = false;
bool gGroupRebuildPending = false;

// The name as a group's 120-character field holds it (UTF-8 bytes).
QString FitGroupName(const QString& Name) {
  // The limit counts bytes, not characters: 70 letters of two bytes each take 140 bytes and are
  // cut to 60 letters.
  QString Result = Name;
  while (Result.toUtf8().size() > 120) Result.chop(1);
  return Result;
}

// The name with " (Deleted)", the name cut so that both fit the field.
QString WithDeletedSuffix(const QString& Name) {
  const QString Suffix = QLatin1String(DeletedGroupSuffix);
  QString Base = Name;
  while ((Base + Suffix).toUtf8().size() > 120) Base.chop(1);
  return Base + Suffix;
}

// Needs a record already in edit or append state and leaves the Post to the caller. The name,
// parent and counters are not touched, so ModifyGroup keeps them as they are.
void WriteProperties(TLORNEXTable& Groups, const TGroupProperties& P) {
  Groups.FieldByName("Description")->SetAsString(P.Description);
  const QString Email = P.ReplyAddress.Email.contains(u'@') ? P.ReplyAddress.Email : QString();
  Groups.FieldByName("ReplyEmail")->SetAsString(Email);
  Groups.FieldByName("ReplyName")->SetAsString(P.ReplyAddress.Name);
  Groups.FieldByName("ExtraInt")->SetAsInteger(P.SendingProfileID);
  Groups.FieldByName("Locked")->SetAsBoolean(P.Locked);
  Groups.FieldByName("UsersCanSendTo")->SetAsBoolean(P.MembersCanSend);
  Groups.FieldByName("SendSubscribeAck")->SetAsInteger(P.SubscribeAck);
  Groups.FieldByName("SendUnsubscribeAck")->SetAsInteger(P.UnsubscribeAck);
  Groups.FieldByName("SendWelcomeMessage")->SetAsInteger(P.Welcome);
  Groups.FieldByName("SendReminder")->SetAsInteger(P.Reminder);
  Groups.FieldByName("SendDoubleOptIn")->SetAsInteger(P.DoubleOptIn);
  Groups.FieldByName("SendDoubleOptOut")->SetAsInteger(P.DoubleOptOut);
}

// Message files prepared before the group has an ID carry the number 0. For a new group 12,
// "Group_0_Welcome.qvt" becomes "Group_12_Welcome.qvt"; kinds without such a file are passed over.
void MoveGroupMessageFiles(int GroupID) {
  const QString Folder = MemberDbServices().GroupMessagesFolder();
  if (Folder.isEmpty()) return;
  for (const char* Format : {"Group_%1_Subscribe.qvt", "Group_%1_Unsubscribe.qvt", "Group_%1_Welcome.qvt",
                             "Group_%1_Welcome.skd", "Group_%1_SubDoubleOpt.qvt", "Group_%1_UnsubDoubleOpt.qvt",
                             "Group_%1_Reminder.qvt", "Group_%1_Reminder.skd"}) {
    const QString Source = QDir(Folder).filePath(QString::fromLatin1(Format).arg(0));
    if (QFile::exists(Source)) MoveFileChecked(Source, QDir(Folder).filePath(QString::fromLatin1(Format).arg(GroupID)), true);
  }
}

// Finds the group or creates it at the first need, without dialogs. The result is -1 when the
// creation fails, with the reason in LastGroupError.
int DefaultGroup(TdmML& DM, const QString& Name, const QString& Description) {
  const int ID = GetGroupID(*DM.tblGroups, Name, false, true, false);
  if (ID > 0) return ID;
  TGroupProperties P;
  P.Description = Description;
  return CreateGroup(DM, false, Name, P, -1);
}

int SetGroupFlag(TdmML& DM, const QString& Name, const char* Field, bool Value) {
  try {
    TLORNEXTable& Groups = *DM.tblGroups;
    const int ID = GetGroupID(Groups, Name, false, true, false);
    if (ID < 1) {
      SetLastGroupError("Unknown group: " + Name);
      return gfFailed;
    }
    // The edit below changes whatever record is current, so the table must stand on the group
    // itself, not merely know its ID.
    if (!Groups.Locate("Index", ID, 0)) {
      SetLastGroupError("Unable to locate group: " + Name);
      return gfFailed;
    }
    // Nothing is written when the flag already has the value, which the caller can tell apart from
    // a real change.
    if (Groups.FieldByName(Field)->AsBoolean() == Value) return gfAlreadySo;
    Groups.Edit();
    Groups.FieldByName(Field)->SetAsBoolean(Value);
    Groups.Post();
    return gfChanged;
  } catch (const std::exception& e) {
    try {
      // Leaves the edit state, so the next user of the shared table does not meet a half-changed
      // record. A second failure here must not hide the first one.
      DM.tblGroups->Cancel();
    } catch (...) {
    }
    SetLastGroupError(ExceptionMessage(e));
    return gfFailed;
  }
}

QString LinksTable(TdmML& DM) { return DM.SqlTableName(*DM.tblLinks); }

}  // namespace

// Gives the ID of the new group, or -1 on failure. A live group of that name is left as it is: its
// ID is returned and LastGroupError says that it exists, so a positive result alone does not prove
// a creation.
int CreateGroup(TdmML& DM, bool Interactive, const QString& Name, const TGroupProperties& Properties, int ParentID) {
  // Held-back counts go out before the counters of a reused row are set to 0 below; written later,
  // they would be added to the new group.
  WritePendingGroupCounters(DM);
  QString GroupName = Name.trimmed();
  // Names that do not come from a dialog get a capital first letter: "news" becomes "News".
  if (!Interactive && !GroupName.isEmpty()) GroupName[0] = GroupName[0].toUpper();
  if (GroupName.isEmpty()) return -1;
  // A comma is refused because it separates the names in group lists. Blanks pass without a
  // question here.
  if (!ValidateGroupName(GroupName, Interactive, false, true)) {
    SetLastGroupError(QStringLiteral("The specified group, %1, is not validly formatted").arg(GroupName));
    return -1;
  }
  // Cut before the lookup, so that the search uses the name just as the field will hold it.
  GroupName = FitGroupName(GroupName);
  TLORNEXTable& Groups = *DM.tblGroups;
  try {
    const int Existing = GetGroupID(Groups, GroupName, false, false, true);
    // The lookup leaves the table on the row it found, which this test and the Edit below rely on.
    if (Existing > 0 && !Groups.FieldByName("GroupDeleted")->AsBoolean()) {
      SetLastGroupError(QStringLiteral("Group, %1, already exists").arg(GroupName));
      return Existing;
    }
    // A deleted row found under the name is taken into use again and keeps its Index; otherwise a
    // new row is added.
    if (Existing > 0)
      Groups.Edit();
    else
      Groups.Append();
    Groups.FieldByName("Group")->SetAsString(GroupName);
    Groups.FieldByName("CategoryIndex")->SetAsInteger(ParentID);
    Groups.FieldByName("GroupDeleted")->SetAsBoolean(false);
    Groups.FieldByName("CreationDate")->SetAsVariant(DateTimeToQDateTime(CurrentDateTime()));
    // A row in renewed use still holds the dates and counts of the deleted group, so all of them
    // start again from zero.
    Groups.FieldByName("MemberCount")->SetAsInteger(0);
    for (const char* DateField : {"LastJoinDate", "AdminSentDate", "UserSentDate", "LastUnsubscribeDate",
                                  "LastBounceDate", "LastDeleteDate"})
      Groups.FieldByName(DateField)->SetAsVariant(DateTimeToQDateTime(0));
    for (const char* Count : {"AdminSentCount", "UserSentCount", "JoinCount", "UnsubscribeCount", "BounceCount",
                              "DeleteCount"})
      Groups.FieldByName(Count)->SetAsInteger(0);
    WriteProperties(Groups, Properties);
    Groups.Post();
    // The ID is read after the Post, when the row is stored; the files, the history and the caches
    // below all need it.
    const int ID = Groups.FieldByName("Index")->AsInteger();
    MoveGroupMessageFiles(ID);
    THistoryDataTable History(*DM.tblHistory);
    AddToGeneralHistory(History, 1008, QString(), ID, 0, 0);
    // No reload of the whole tree is asked for, since GroupCreated below reports the one new
    // group.
    GroupsChanged(DM, false);
    MemberDbServices().GroupCreated(GroupName, ID, ParentID);
    InvalidateGroupDisplayInfo(GroupInformationCache(), GroupName);
    // Replaces the remembered lookup, so that the name leads to the new ID from now on.
    GroupLookupCache() = {GroupName, ID, Groups.DatabaseName()};
    return ID;
  } catch (const std::exception& e) {
    try {
      Groups.Cancel();
    } catch (...) {
    }
    SetLastGroupError(ExceptionMessage(e));
    if (Interactive)
      GroupDialogs::ShowError(
          QStringLiteral("An error was encountered creating the group, %1:\r\n\r\n%2").arg(GroupName, ExceptionMessage(e)));
    return -1;
  }
}

// Changes the record tblGroups stands on; Name is its new name, not a key to search by. The caller
// must have located the group before.
void ModifyGroup(TdmML& DM, const QString& Name, const TGroupProperties& Properties) {
  TLORNEXTable& Groups = *DM.tblGroups;
  const QString NewName = FitGroupName(Name.trimmed());
  try {
    // Read before the edit, as afterwards the old name is gone and the rename could not be
    // reported.
    const QString OldName = Groups.FieldByName("Group")->AsString();
    Groups.Edit();
    Groups.FieldByName("Group")->SetAsString(NewName);
    WriteProperties(Groups, Properties);
    Groups.Post();
    ClearGroupNameCaches();
    if (OldName != NewName) {
      // The count of names stays, so the name list would not notice the rename.
      gGroupNameList.clear();
      MemberDbServices().GroupRenamed(OldName, NewName);
    }
    InvalidateGroupDisplayInfo(GroupInformationCache(), NewName);
  } catch (const std::exception& e) {
    try {
      Groups.Cancel();
    } catch (...) {
    }
    GroupDialogs::ShowError(QStringLiteral("An error was encountered modifying the group, %1.").arg(NewName));
  }
}

// With TargetGroupID -1 the memberships are deleted, otherwise they move to that group. The links
// change first, then the group row is marked deleted, then each former member's summary is
// updated. Errors up to the marking are raised to the caller; later ones are shown here and give
// False.
bool DeleteGroup(TdmML& DM, int GroupID, int TargetGroupID, bool RefreshLists) {
  WritePendingGroupCounters(DM);
  TLORNEXTable& Links = *DM.tblLinks;
  TLORNEXTable& Groups = *DM.tblGroups;
  DisableDisplay(DM);
  std::vector<int> Members;
  bool Result = true;
  // Its destructor runs on every way out, exceptions included: it commits, switches the display
  // back on and hides the progress. Each part that might raise is kept in, as an exception leaving
  // a destructor would end the program.
  struct TEnd {
    TdmML& DM;
    std::size_t& Count;
    ~TEnd() {
      try {
        DM.CommitTransaction();
      } catch (...) {
      }
      EnableDisplay(DM);
      MainWindow::HideProgress(Count > 100);
    }
  };
  // Declared before End, so that it outlives it. End holds a reference and thus sees the number
  // that is filled in only after the members are read.
  std::size_t MemberCount = 0;
  TEnd End{DM, MemberCount};
  try {
    Links.SetFilter(QStringLiteral("%1=%2").arg(SqlName("GroupID")).arg(GroupID));
    Links.SetFiltered(true);
  } catch (...) {
    throw EError(QStringLiteral("Error encountered filtering table by specified Group"));
  }
  // The members are noted before the links change; afterwards no row would tell who had been in
  // the group.
  for (Links.First(); !Links.Eof(); Links.Next()) Members.push_back(Links.FieldByName("UserID")->AsInteger());
  Links.SetFiltered(false);
  MemberCount = Members.size();
  const int N = int(Members.size());
  int M = 0;
  // Members already in the target lose their old row first, or the move would give them two rows
  // for the same group.
  if (TargetGroupID != -1) {
    const QString Drop = QStringLiteral("DELETE FROM %1 WHERE (%2=%3) AND (%4 IN (SELECT %4 FROM %1 WHERE %2=%5))")
                             .arg(LinksTable(DM), SqlName("GroupID"), QString::number(GroupID), SqlName("UserID"),
                                  QString::number(TargetGroupID));
    if (DM.ExecuteSQLQuery(Drop, &Links, 0, QString(), QString(), false) != TSqlResult::Done)
      throw EError(QStringLiteral("Failed while updating contacts already in destination group"));
    const QString Move = QStringLiteral("UPDATE %1 SET %2=%3 WHERE %2=%4")
                             .arg(LinksTable(DM), SqlName("GroupID"), QString::number(TargetGroupID),
                                  QString::number(GroupID));
    if (DM.ExecuteSQLQuery(Move, &Links, 0, QString(), QString(), false) != TSqlResult::Done)
      throw EError(QStringLiteral("Deletion via SQL failed"));
    // Read straight after the UPDATE and before the query is closed, while it still holds the
    // number of rows moved.
    M = DM.qryOtherExec->RowsAffected();
  } else {
    const QString Drop = QStringLiteral("DELETE FROM %1 WHERE %2=%3")
                             .arg(LinksTable(DM), SqlName("GroupID"), QString::number(GroupID));
    if (DM.ExecuteSQLQuery(Drop, &Links, 0, QString(), QString(), false) != TSqlResult::Done)
      throw EError(QStringLiteral("Deletion via SQL failed"));
  }
  // The finished statements would keep locks on the rows they changed.
  DM.qryOtherExec->Close();
  // If members 1, 2 and 3 are moved and 3 is already in the target, N is 3 and M is 2: the total
  // of memberships falls by 1 and the target gains 2. Without a target M is 0 and the total falls
  // by N.
  AddMembershipDelta(M - N);
  if (M > 0) UpdateGroupCounters(DM, TargetGroupID, M, -9);
  // A filter left on by an earlier caller could hide the row from Locate.
  Groups.SetFiltered(false);
  if (!Groups.Locate("Index", GroupID, 0) || Groups.FieldByName("GroupDeleted")->AsBoolean())
    throw EError(QStringLiteral("Could not locate group to delete!"));
  Groups.Edit();
  const QString Name = Groups.FieldByName("Group")->AsString();
  // The suffix is added once only. It also frees the plain name for a new group.
  if (!Name.contains(QLatin1String(DeletedGroupSuffix), Qt::CaseInsensitive))
    Groups.FieldByName("Group")->SetAsString(WithDeletedSuffix(Name));
  Groups.FieldByName("GroupDeleted")->SetAsBoolean(true);
  Groups.FieldByName("Locked")->SetAsBoolean(true);
  Groups.FieldByName("MemberCount")->SetAsInteger(0);
  Groups.Post();
  ClearGroupNameCaches();
  // The links and the group row are already changed here. A cancel or an error from now on only
  // ends the updating of the members and does not bring the group back.
  try {
    DM.StartTransaction();
    const bool Moving = TargetGroupID != -1;
    for (int i = 0; i < N; ++i) {
      if (!MainWindow::ShowProgress(QStringLiteral("Checking Membership"),
                                    QStringLiteral("Checking group membership for address %1").arg(i + 1), i, N,
                                    false, true))
        throw EError(QStringLiteral("Group deletion cancelled by user"));
      // The history names the target group with 1005 after a move, and the deleted group with 1001
      // otherwise.
      UpdateMemberAfterGroupChange(DM, Members[std::size_t(i)], Moving ? 1005 : 1001,
                                   Moving ? TargetGroupID : GroupID);
      // Commits after the members 0, 5000, 10000 and so on, so that a large group does not become
      // one huge transaction.
      if (i % 5000 == 0) DM.CommitAndRestartTransaction();
    }
    // While the display is off this only notes the refresh; it takes place when End switches the
    // display on again.
    if (RefreshLists) GroupsChanged(DM, true);
    THistoryDataTable History(*DM.tblHistory);
    AddToGeneralHistory(History, 1007, QString(), GroupID, 0, 0);
  } catch (const std::exception& e) {
    MainWindow::ShowProgressError();
    // The cancel is recognised by its text, so this literal and the one thrown above must stay the
    // same. The user is not shown an error for his own cancel.
    if (ExceptionMessage(e) != QLatin1String("Group deletion cancelled by user"))
      GroupDialogs::ShowError(QStringLiteral("An error was encountered deleting the group: %1").arg(ExceptionMessage(e)));
    Result = false;
  }
  return Result;
}

bool DeleteGroupByName(TdmML& DM, const QString& Name, const QString& TargetName, bool RefreshLists) {
  // A group moved into itself would lose its memberships, since DeleteGroup first drops the rows
  // of members who are already in the target.
  if (Name == TargetName) return true;
  try {
    int Target = -1;
    if (!TargetName.isEmpty()) {
      Target = GetGroupID(*DM.tblGroups, TargetName, false, true, false);
      // An unknown target must stop the deletion here: passed on as -1, it would delete the
      // memberships instead of moving them.
      if (Target < 1) throw EError(QStringLiteral("The group to move entries to could not located."));
    }
    const int ID = GetGroupID(*DM.tblGroups, Name, false, true, false);
    if (ID < 1) throw EError(QStringLiteral("The group to delete could not located."));
    return DeleteGroup(DM, ID, Target, RefreshLists);
  } catch (const std::exception& e) {
    GroupDialogs::ShowError(
        QStringLiteral("An error was encountered deleting the group, %1: %2").arg(Name, ExceptionMessage(e)));
    return false;
  }
}

// A configured name that matches no group is passed over in favour of "General", which is created
// when it does not exist.
int GetDefaultGroupID(TdmML& DM) {
  const QString Configured = MemberDbServices().ConfiguredDefaultGroup();
  if (!Configured.isEmpty()) {
    const int ID = GetGroupID(*DM.tblGroups, Configured, false, true, false);
    if (ID > 0) return ID;
  }
  return DefaultGroup(DM, QStringLiteral("General"), QStringLiteral("The default Quorvant group"));
}

QString GetDefaultGroupName(TdmML& DM) { return GetGroupName(*DM.tblGroups, GetDefaultGroupID(DM), true); }

int GetOrphanedMembersGroupID(TdmML& DM) {
  return DefaultGroup(DM, QStringLiteral("Orphaned_Members"),
                      QStringLiteral("Members that are no longer associated with any group (due to processing error)"));
}

// The IDs come in the order of the names. With "News,Foo,Old", where News is 3, Foo is unknown and
// Old is 7 but locked, SkipLocked without CreateMissing gives "3". The text is never empty: "-1"
// stands for no group found.
QString GetGroupIDList(TdmML& DM, const QString& Names, bool ShowError, bool CreateMissing, bool SkipLocked) {
  TLORNEXTable& Groups = *DM.tblGroups;
  // A single name with no option set needs no list; the lookup's answer is returned as it is.
  if (!CreateMissing && !SkipLocked && !Names.contains(u','))
    return QString::number(GetGroupID(Groups, Names, ShowError, true, false));
  QStringList IDs;
  for (const QString& Piece : SplitGroupList(Names)) {
    int ID = GetGroupID(Groups, Piece, ShowError, true, false);
    // Empty pieces, as in "A,,B", must not lead to a creation.
    if (ID < 0 && CreateMissing && !Piece.trimmed().isEmpty()) ID = CreateGroup(DM, false, Piece, TGroupProperties{});
    if (ID >= 0 && SkipLocked && IsGroupLocked(DM, ID)) continue;
    if (ID >= 0) IDs << QString::number(ID);
  }
  return IDs.isEmpty() ? QStringLiteral("-1") : IDs.join(u',');
}

// An unknown group, a closed table or an error counts as not locked. The call switches the filter
// off and moves tblGroups, so it must not be used inside a walk over that table.
bool IsGroupLocked(TdmML& DM, int GroupID) {
  try {
    TLORNEXTable& Groups = *DM.tblGroups;
    if (!Groups.Active()) return false;
    Groups.SetFiltered(false);
    return Groups.Locate("Index", GroupID, 0) && Groups.FieldByName("Locked")->AsBoolean();
  } catch (...) {
    return false;
  }
}

int SetGroupLocked(TdmML& DM, const QString& Name, bool Locked) {
  const int Result = SetGroupFlag(DM, Name, "Locked", Locked);
  // Cached display details of the group may include the old state, so they are dropped whatever
  // the result.
  InvalidateGroupDisplayInfo(GroupInformationCache(), Name);
  return Result;
}

int SetGroupMemberSending(TdmML& DM, const QString& Name, bool Allowed) {
  return SetGroupFlag(DM, Name, "UsersCanSendTo", Allowed);
}

bool SetGroupParent(TdmML& DM, const QString& Name, int ParentID) {
  try {
    TLORNEXTable& Groups = *DM.tblGroups;
    // The lookup also puts the table on the group, and the Edit below depends on that.
    if (GetGroupID(Groups, Name, false, false, true) < 1) {
      AddToDebugLog("SetGroupParent", "Unknown group: " + Name);
      return false;
    }
    Groups.Edit();
    Groups.FieldByName("CategoryIndex")->SetAsInteger(ParentID);
    Groups.Post();
    return true;
  } catch (...) {
    try {
      DM.tblGroups->Cancel();
    } catch (...) {
    }
    return false;
  }
}

bool SetGroupParentByName(TdmML& DM, const QString& Name, const QString& ParentName) {
  return SetGroupParent(DM, Name, GetGroupID(*DM.tblGroups, ParentName, false, true, false));
}

void UpdateGroupCounters(TdmML& DM, int GroupID, int Delta, int Kind) {
  TPendingGroupCounters* pending = PendingGroupCountersOf(DM);
  // In a transaction the change is held back if the pending counters accept it. Otherwise it goes
  // straight into the table.
  if (pending && DM.InTransaction() && pending->Add(*DM.tblGroups, GroupID, Delta, Kind, CurrentDateTime())) return;
  // Earlier held-back changes must reach the table first, so that this one is applied on top of
  // them. The function passed below lets the counter routine ask for a fresh count from the links.
  WritePendingGroupCounters(DM);
  ::UpdateGroupCounters(*DM.tblGroups, GroupID, Delta, Kind,
                        [&DM](int ID) { return GetGroupMemberCount(DM, ID, true); });
  // The counters are already stored, so a failure to refresh the display cache is not reported.
  try {
    if (GroupID > 0 && DM.tblGroups->Active() && DM.tblGroups->Locate("Index", GroupID, 0))
      InvalidateGroupDisplayInfo(GroupInformationCache(), DM.tblGroups->FieldByName("Group")->AsString());
  } catch (...) {
  }
}

// Without Recount the stored number is returned, and 0 for an unknown group. With Recount the
// links are counted, but the result is not written back.
int GetGroupMemberCount(TdmML& DM, int GroupID, bool Recount) {
  WritePendingGroupCounters(DM);
  if (!Recount) {
    TLORNEXTable& Groups = *DM.tblGroups;
    if (!Groups.Active() || !Groups.Locate("Index", GroupID, 0)) return 0;
    return Groups.FieldByName("MemberCount")->AsInteger();
  }
  const int Count = DM.PerformSQLCount(QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4")
                                           .arg(SqlName("UserID"), LinksTable(DM), SqlName("GroupID"))
                                           .arg(GroupID));
  // A negative number means that the query failed; the links table is then counted through a
  // filter instead.
  if (Count >= 0) return Count;
  TLORNEXTable& Links = *DM.tblLinks;
  try {
    Links.SetFilter(QStringLiteral("%1=%2").arg(SqlName("GroupID")).arg(GroupID));
    Links.SetFiltered(true);
    const int Filtered = Links.RecordCount();
    Links.SetFiltered(false);
    return Filtered;
  } catch (...) {
    // The links table is shared, so the filter must come off after a failure too.
    Links.SetFiltered(false);
    return 0;
  }
}

bool UpdateMembershipCountsForAllGroups(TdmML& DM) {
  WritePendingGroupCounters(DM);
  const QString Tag = QStringLiteral("UpdateMembershipCountsForAllGroups");
  AddToDebugLog(Tag, QStringLiteral("Start"));
  // One grouped query counts all groups at once. A group without members has no row in it, which
  // is why the lookup below falls back to 0.
  QHash<int, int> Counts;
  try {
    ReadQueryRows(DM,
                  QStringLiteral("Select %1,Count(%2) from %3 Group By %1")
                      .arg(SqlName("GroupID"), SqlName("UserID"), LinksTable(DM)),
                  [&Counts](TDataSet& Row) { Counts.insert(Row.Field(0)->AsInteger(), Row.Field(1)->AsInteger()); });
  } catch (const std::exception& e) {
    AddToDebugLog(Tag, "Error: " + ExceptionMessage(e));
    MainWindow::HideProgress(false);
    throw EError(QStringLiteral("Cannot generate group membership counts"));
  }
  bool Completed = true;
  TLORNEXTable& Groups = *DM.tblGroups;
  // The walk goes by name and not by member count: writing a new count would move the row within
  // that index and upset the walk.
  FilterGroupsTableToActive(DM, false);
  int Position = 0;
  const int Total = Groups.RecordCount();
  for (Groups.First(); !Groups.Eof(); Groups.Next()) {
    const QString Name = Groups.FieldByName("Group")->AsString();
    if (!MainWindow::ShowProgress(QStringLiteral("Updating Membership"),
                                  QStringLiteral("Updating membership count for group: %1").arg(Name), Position++,
                                  Total, false, true)) {
      // Groups corrected before the cancel keep their new counts; the False result tells that the
      // rest were not checked.
      Completed = false;
      break;
    }
    const int Count = Counts.value(Groups.FieldByName("Index")->AsInteger(), 0);
    if (Count != Groups.FieldByName("MemberCount")->AsInteger()) {
      InvalidateGroupDisplayInfo(GroupInformationCache(), Name);
      Groups.Edit();
      Groups.FieldByName("MemberCount")->SetAsInteger(Count);
      Groups.Post();
    }
  }
  Groups.SetFiltered(false);
  MainWindow::HideProgress(false);
  AddToDebugLog(Tag, QStringLiteral("End"));
  return Completed;
}

void RecordGroupMessageSent(TdmML& DM, const QString& GroupText, bool ByMember) {
  TLORNEXTable& Groups = *DM.tblGroups;
  const char* Count = ByMember ? "UserSentCount" : "AdminSentCount";
  const char* Date = ByMember ? "UserSentDate" : "AdminSentDate";
  try {
    // Works on the current record, so each use below must first have the table on the right group.
    auto Count1 = [&] {
      Groups.Edit();
      Groups.FieldByName(Count)->SetAsInteger(Groups.FieldByName(Count)->AsInteger() + 1);
      Groups.FieldByName(Date)->SetAsVariant(QDateTime::currentDateTime());
      Groups.Post();
    };
    if (IsAllGroupsName(GroupText, false) || GroupText.contains(u',')) {
      QStringList Names;
      // Trimmed and in capitals, so that "news, Sales" matches the groups News and SALES.
      for (const QString& Piece : GroupText.split(u',')) Names << Piece.trimmed().toUpper();
      const bool All = IsAllGroupsName(GroupText, false);
      FilterGroupsTableToActive(DM, false);
      // The walk goes over the groups and not the names, so a group named twice in the list is
      // still counted once.
      for (Groups.First(); !Groups.Eof(); Groups.Next())
        if (All || Names.contains(Groups.FieldByName("Group")->AsString().toUpper())) Count1();
      Groups.SetFiltered(false);
    } else if (GetGroupID(Groups, GroupText, false, false, true) > 0) {
      Count1();
    }
  } catch (...) {
    try {
      Groups.Cancel();
    } catch (...) {
    }
  }
}

// Leaves the filter and the index set on the shared table. A caller that needs deleted groups as
// well must switch the filter off afterwards.
void FilterGroupsTableToActive(TdmML& DM, bool ByMemberCount) {
  TLORNEXTable& Groups = *DM.tblGroups;
  Groups.SetFilter(QStringLiteral("%1=FALSE").arg(SqlName("GroupDeleted")));
  Groups.SetFiltered(true);
  if (ByMemberCount)
    Groups.SetIndexName(QStringLiteral("ByMemberCount"));
  else
    Groups.SetIndexFieldNames(QStringLiteral("Group"));
}

// Takes the rows as the table is set now: the caller must have filtered it, or the names of
// deleted groups get in.
void RebuildGroupNameList(TdmML& DM, QStringList& List) {
  TLORNEXTable& Groups = *DM.tblGroups;
  List.clear();
  for (Groups.First(); !Groups.Eof(); Groups.Next()) {
    const QString Name = Groups.FieldByName("Group")->AsString();
    if (!Name.isEmpty()) List << Name;
  }
}

QStringList GetGroupNameList(TdmML& DM, bool AddAllGroups) {
  TLORNEXTable& Groups = *DM.tblGroups;
  FilterGroupsTableToActive(DM, false);
  // A different number of live groups shows that the kept list is out of date. The comparison
  // holds only while the filter set above is on.
  if (gGroupNameList.isEmpty() || gGroupNameList.size() != Groups.RecordCount()) RebuildGroupNameList(DM, gGroupNameList);
  DM.DatabaseProperties.Groups = int(gGroupNameList.size());
  // A copy, so that the caption for all groups never gets into the kept list, where it would also
  // spoil the comparison of the counts.
  QStringList Result = gGroupNameList;
  if (AddAllGroups) Result.prepend(QLatin1String(AllGroupsCaption));
  return Result;
}

// The given names stay in front and the sub-groups follow level by level. If Local is under News
// and City under Local, "News" gives News, Local, City.
QStringList ExpandSubGroups(TdmML& DM, const QString& GroupNames) {
  QStringList List = SplitGroupList(GroupNames);
  if (!DM.AllowSubGroups) return List;
  TLORNEXTable& Groups = *DM.tblGroups;
  try {
    // The names by parent ID, read in one pass, so that the table need not be searched for the
    // children of each group.
    QHash<int, QStringList> Children;
    FilterGroupsTableToActive(DM, false);
    for (Groups.First(); !Groups.Eof(); Groups.Next())
      Children[Groups.FieldByName("CategoryIndex")->AsInteger()] << Groups.FieldByName("Group")->AsString();
    // Keeps names from appearing twice and ends loops: if A is under B and B under A, starting
    // from A adds B, and A is then already known.
    QSet<QString> Seen;
    for (const QString& Name : List) Seen.insert(Name.toUpper());
    // The list grows while it is walked, so that added groups have their own sub-groups looked up
    // too. Access by index still works after an append, which may move the items.
    for (qsizetype i = 0; i < List.size() && i <= 100000; ++i) {
      const int ID = GetGroupID(Groups, List[i], false, true, false);
      if (ID < 1) continue;
      for (const QString& Child : Children.value(ID))
        if (!Seen.contains(Child.toUpper())) {
          Seen.insert(Child.toUpper());
          List << Child;
        }
    }
  } catch (const std::exception& e) {
    // The names found up to the error are still returned.
    GroupDialogs::ShowError("An error was encountered finding sub-groups: " + ExceptionMessage(e));
  }
  return List;
}

// With sub-groups off the text comes back unchanged; with them on, empty items are dropped as
// well.
QString ExpandGroupListWithSubGroups(TdmML& DM, const QString& GroupNames) {
  if (!DM.AllowSubGroups) return GroupNames;
  return JoinGroupList(ExpandSubGroups(DM, GroupNames));
}

int GetGroupSendingProfileID(TdmML& DM, const QString& GroupName, int Default) {
  if (GetGroupID(*DM.tblGroups, GroupName, false, false, false) < 1) return Default;
  const int Profile = DM.tblGroups->FieldByName("ExtraInt")->AsInteger();
  // An ExtraInt of 0 or less means that the group has no profile of its own.
  return Profile > 0 ? Profile : Default;
}

TSmtpAddress GetGroupReplyAddress(TdmML& DM, const QString& GroupName) {
  if (GetGroupID(*DM.tblGroups, GroupName, false, false, false) < 1) return {};
  const QString Email = DM.tblGroups->FieldByName("ReplyEmail")->AsString();
  if (!Email.contains(u'@')) return {};
  return TSmtpAddress{DM.tblGroups->FieldByName("ReplyName")->AsString(), Email};
}

void GroupsChanged(TdmML& DM, bool Rebuild) {
  if (!DM.DataSourcesEnabled()) {
    gGroupRefreshPending = true;
    // A request for a rebuild is kept even if later calls ask only for a plain refresh.
    gGroupRebuildPending = gGroupRebuildPending || Rebuild;
    return;
  }
  gGroupNameList.clear();
  if (Rebuild) MemberDbServices().ReloadGroupTree();
}

void DisableDisplay(TdmML& DM) { DM.EnableDataSources(false); }

void EnableDisplay(TdmML& DM) {
  // Must come first: with the display still off, GroupsChanged would only note the refresh again.
  DM.EnableDataSources(true);
  if (gGroupRefreshPending) {
    // Both flags are cleared before the call, so that a refresh noted during it is kept for the
    // next time.
    gGroupRefreshPending = false;
    const bool Rebuild = gGroupRebuildPending;
    gGroupRebuildPending = false;
    GroupsChanged(DM, Rebuild);
  }
}

bool DisplayEnabled(TdmML& DM) { return DM.DataSourcesEnabled(); }
