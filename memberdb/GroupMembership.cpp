/*
 * Adds members to groups and removes them, and keeps in step what depends on the link rows: the
 * member's GroupMembership and LastGroupJoined fields, group counters, statistics, pending tasks,
 * the removed list and the history. The link row is changed before the summary and the counters,
 * and a member left without links can be deleted altogether. The functions share the cursors of
 * tblMain, tblLinks and tblSendTasks, and several work on whatever record is current. That is why
 * members and links are located again after calls that may move a cursor, and new code must do the
 * same.
 */
#include "memberdb/GroupMembership.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupCounters.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/ReadQuery.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "memberdb/ListQuery.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace {

// A date below 1 counts as not given, so callers can pass 0 for the current time.
TDateTime DateOrNow(TDateTime Date) { return Date < 1 ? CurrentDateTime() : Date; }

QString Text(TLORNEXTable& T, const char* Name) { return T.FieldByName(Name)->AsString(); }
int Int(TLORNEXTable& T, const char* Name) { return T.FieldByName(Name)->AsInteger(); }

// Reads the record tblMain stands on, so the member must be located first. A null Birthday is
// passed on as 0.
TQVTAddress MemberDetails(TLORNEXTable& M) {
  const QVariant Birthday = M.FieldByName("Birthday")->AsVariant();
  return MakeQVTAddress(Text(M, "FirstName"), Text(M, "LastName"), Text(M, "Company"), Text(M, "Address"),
                        Text(M, "City"), Text(M, "State"), Text(M, "ZIP"), Text(M, "Country"), Text(M, "Phone"),
                        Text(M, "Fax"), Text(M, "Mobile"), Text(M, "Title"),
                        Birthday.isNull() ? 0 : EncodeDateTime(Birthday.toDate()), Text(M, "Sex"));
}

// Filters the task table on the condition and deletes the first row until none is left; each
// deletion shrinks the filtered set, so no Next is needed. The filter goes off again on success
// and on error, as other users of the shared table would otherwise see only these rows.
void DeleteTasksWhere(TdmML& DM, const QString& Condition) {
  TLORNEXTable& Tasks = *DM.tblSendTasks;
  if (!Tasks.Active()) return;
  Tasks.SetFiltered(false);
  Tasks.SetFilter(Condition);
  Tasks.SetFiltered(true);
  try {
    while (!Tasks.IsEmpty()) {
      Tasks.First();
      Tasks.Delete();
    }
  } catch (...) {
    Tasks.SetFiltered(false);
    throw;
  }
  Tasks.SetFiltered(false);
}

}  // namespace

// The -1 for other kinds makes UpdateMemberGroupSummary leave out the history entry in mode 1.
int RemovalHistoryCode(int Kind) {
  switch (Kind) {
    case -9: return 1001;
    case -1: return 11002;
    case 9: return 2004;
    default: return -1;
  }
}

// Puts tblMain on the member. The filter goes off first because it could hide the record, and it
// stays off. No search is made when the table already stands on the member.
bool LocateMemberRecord(TdmML& DM, int MemberID) {
  TLORNEXTable& Members = *DM.tblMain;
  if (!Members.Active()) return false;
  Members.SetFiltered(false);
  if (!Members.IsEmpty() && Int(Members, "Index") == MemberID) return true;
  return Members.Locate("Index", MemberID, 0);
}

int CurrentMemberID(TdmML& DM) {
  TLORNEXTable& Members = *DM.tblMain;
  return Members.Active() && !Members.IsEmpty() ? Int(Members, "Index") : -1;
}

TSmtpAddress CurrentMemberAddress(TdmML& DM) {
  return TSmtpAddress{Text(*DM.tblMain, "FullName"), Text(*DM.tblMain, "Email")};
}

// The result turns on the link row: mrDone once it is posted, mrNothingToDo when the engine
// reports a key violation, mrFailed when another error comes before the row is stored. After that
// point other errors, say in the counters, are logged but leave mrDone.
int AddUserToGroup(TdmML& DM, bool ByAdministrator, int MemberID, int GroupID, TDateTime Date,
                   const QString& InsertionInfo, bool Interactive, bool RecordStatistics, bool SendWelcome,
                   const QString& SubscribeMessageFile, bool UpdateMemberSummary, bool UpdateGroupCounts) {
  const QString Tag = QStringLiteral("AddUserToGroup");
  AddToDebugLog(Tag, QStringLiteral("Adding %1 to %2").arg(MemberID).arg(GroupID));
  int Result = mrNothingToDo;
  TLORNEXTable& Links = *DM.tblLinks;
  try {
    // The summary update below is called with -999, meaning the current record, so tblMain must
    // stand on this member.
    if (!LocateMemberRecord(DM, MemberID)) throw EError(QStringLiteral("ID not found"));
    const TDateTime When = DateOrNow(Date);
    Links.SetFiltered(false);
    AppendRecord(Links, [&](TLORNEXTable& Links) {
      Links.FieldByName("UserID")->SetAsInteger(MemberID);
      Links.FieldByName("GroupID")->SetAsInteger(GroupID);
      SetDateTimeField(Links, "InsertionDate", When);
      Links.FieldByName("InsertionInfo")->SetAsString(InsertionInfo);
      SetDateTimeField(Links, "LastReminder", When);
      Links.FieldByName("SubscribeCount")->SetAsInteger(1);
    });
    Result = mrDone;
    if (!SubscribeMessageFile.isEmpty()) {
      try {
        QFile File(SubscribeMessageFile);
        if (!File.open(QIODevice::ReadOnly)) throw EError("Cannot read " + SubscribeMessageFile);
        const QByteArray Bytes = File.readAll();
        // The appended row is still current and is edited in a second step, so a message that
        // cannot be read or stored does not cost the membership.
        Links.Edit();
        Links.FieldByName("SubscribeMessage")->SetAsVariant(Bytes);
        // The suffix comes without its dot and is cut to four characters: "letter.html" gives
        // "html".
        Links.FieldByName("SubscribeMessageExt")->SetAsString(QFileInfo(SubscribeMessageFile).suffix().left(4));
        Links.Post();
      } catch (...) {
        CancelQuietly(Links);
        if (Interactive)
          GroupDialogs::ShowError(QStringLiteral("An error was encountered saving a subscribe message to the database"));
      }
    }
    const int JoinCode = ByAdministrator ? 1011 : 9001;
    if (UpdateMemberSummary) UpdateMemberGroupSummary(DM, -999, 0, GroupID, JoinCode, When, 1);
    if (UpdateGroupCounts) UpdateGroupCounters(DM, GroupID, 1, JoinCode);
    AddMembershipDelta(1);
    if (RecordStatistics) RecordGroupStatisticsEvent(DM, 1, GroupID, true, When);
    // Address and details are read from the current record, so the member is located once more
    // after the calls above.
    if (SendWelcome && LocateMemberRecord(DM, MemberID)) {
      TLORNEXTable& Members = *DM.tblMain;
      const QString GroupName = MemberDbServices().MultipleCategorySupport() ? GetGroupName(*DM.tblGroups, GroupID, true)
                                                                             : GetDefaultGroupName(DM);
      MemberDbServices().SendWelcomeMessage(CurrentMemberAddress(DM), GroupName, MemberDetails(Members), When,
                                            Text(Members, "Language"));
    }
  } catch (const std::exception& e) {
    AddToDebugLog(Tag, QStringLiteral("Error adding %1 to %2: %3").arg(MemberID).arg(GroupID).arg(ExceptionMessage(e)));
    // A key violation is not treated as a failure, so no dialog appears even in interactive mode.
    const auto* Engine = dynamic_cast<const ELORNEXEngineError*>(&e);
    if (Engine && Engine->ErrorCode() == LORNEX_KEYVIOL) {
      Result = mrNothingToDo;
    } else if (Result != mrDone) {
      Result = mrFailed;
      if (Interactive)
        GroupDialogs::ShowError(QStringLiteral("Error encountered adding \"%1\" to group, %2: %3")
                                    .arg(Text(*DM.tblMain, "Email"), GetGroupName(*DM.tblGroups, GroupID, true),
                                         ExceptionMessage(e)));
    }
  }
  AddToDebugLog(Tag, QStringLiteral("Add %1 to %2: %3").arg(MemberID).arg(GroupID).arg(Result));
  return Result;
}

// Without a link the result is mrNothingToDo, but the orphan check still runs. After an error the
// function returns before that check, so an interrupted removal never leads on to deleting the
// member.
int RemoveUserFromGroup(TdmML& DM, int MemberID, int GroupID, int Kind, TDateTime Date, bool Interactive,
                        bool AddToRemovedList, bool RecordStatistics, bool DeleteIfOrphan, bool UpdateMemberSummary,
                        bool UpdateGroupCounts) {
  const QString Tag = QStringLiteral("RemoveUserFromGroup");
  int Result = mrNothingToDo;
  bool AddedToRemoved = false;
  QString Email = QStringLiteral("Unknown");
  if (LocateMemberGroupLink(DM, MemberID, GroupID)) {
    try {
      if (!LocateMemberRecord(DM, MemberID)) throw EError(QStringLiteral("User ID could not be located"));
      AddToDebugLog(Tag, QStringLiteral("Removing user %1 from %2").arg(MemberID).arg(GroupID));
      Email = Text(*DM.tblMain, "Email");
      const TDateTime When = DateOrNow(Date);
      DeleteMemberTasksInGroup(DM, MemberID, GroupID);
      // Delete takes whatever row is current, so the link is located again right before it.
      if (!LocateMemberGroupLink(DM, MemberID, GroupID)) throw EError(QStringLiteral("Membership row vanished"));
      DM.tblLinks->Delete();
      // Must follow the deletion: the summary looks up the member's first remaining link and could
      // otherwise pick the one being removed.
      if (UpdateMemberSummary) UpdateMemberGroupSummary(DM, -999, 1, GroupID, RemovalHistoryCode(Kind), When, 1);
      if (UpdateGroupCounts) UpdateGroupCounters(DM, GroupID, -1, Kind);
      // The link is already gone here, so an error in the removed list or the statistics is
      // swallowed and the removal still counts as done.
      try {
        if (AddToRemovedList) {
          // Set before the attempt, so the orphan deletion below does not make a second entry,
          // even if this one fails.
          AddedToRemoved = true;
          if (!AddCurrentMemberToRemovedList(DM, GroupID, QString(), Kind, When))
            AddToDebugLog(Tag, QStringLiteral("Error encountered adding member to removed list"));
        }
        AddMembershipDelta(-1);
        if (RecordStatistics) RecordGroupStatisticsEvent(DM, Kind, GroupID, true, When);
      } catch (...) {
      }
      Result = mrDone;
    } catch (const std::exception& e) {
      const QString Message = ExceptionMessage(e);
      if (Message != QLatin1String("User ID could not be located")) AddToDebugLog(Tag, "Error: " + Message);
      if (!Interactive) return mrFailed;
      const bool GoOn = GroupDialogs::ConfirmNotNo(
          QStringLiteral("An error was encountered attempting to remove the user \"%1\" from your mailing list: %2\r\n"
                         "Do you want to continue processing?")
              .arg(Email, Message));
      // Choosing to go on turns the failure into mrNothingToDo, so the caller can tell whether to
      // continue.
      return GoOn ? mrNothingToDo : mrFailed;
    }
  }
  if (DeleteIfOrphan) DeleteMemberIfOrphan(DM, MemberID, -1, !AddedToRemoved);
  return Result;
}

// Deletes the current member with all links and tasks. The group IDs are collected while the links
// go, because they are needed afterwards as text for the removed list and for the counters. Links
// to groups 4 and 7 give the text "4,7" and lower both counters by 1.
bool RemoveCurrentMemberAndSubbedGroups(TdmML& DM, int Kind, const QString& Reason, bool Interactive, TDateTime Date,
                                        int HistoryCode, bool RecordStatistics) {
  const QString Tag = QStringLiteral("RemoveCurrentMemberAndSubbedGroups");
  TLORNEXTable& Links = *DM.tblLinks;
  const int MemberID = CurrentMemberID(DM);
  // Read before the record is deleted, since the error handler needs the address for its history
  // entry.
  const TSmtpAddress Address = CurrentMemberAddress(DM);
  const TDateTime When = DateOrNow(Date);
  // Our own transaction makes the removal all or nothing; inside a caller's
  // transaction the caller decides.
  const bool OwnTransaction = !DM.InTransaction();
  std::vector<int> Groups;
  bool Result = true;
  try {
    if (MemberID < 0) throw EError(QStringLiteral("No current member"));
    if (OwnTransaction) DM.StartTransaction();
    Links.SetFilter(QStringLiteral("%1=%2").arg(SqlName("UserID")).arg(MemberID));
    Links.SetFiltered(true);
    try {
      while (!Links.IsEmpty()) {
        Links.First();
        // Checks each row before it is deleted: one that belongs to another member ends the
        // removal with an error.
        if (Int(Links, "UserID") != MemberID) throw EError(QStringLiteral("Reference to invalid MemberID"));
        const int GroupID = Int(Links, "GroupID");
        AddToDebugLog(Tag, QStringLiteral("Processing Group: %1 (%2)").arg(GroupID).arg(MemberID));
        Links.Delete();
        Groups.push_back(GroupID);
      }
    } catch (const std::exception& e) {
      AddToDebugLog(Tag, "Error: " + ExceptionMessage(e));
      throw EError(QStringLiteral("Link delete error"));
    }
    Links.SetFiltered(false);
    DeleteMemberTasks(DM, MemberID);
    QStringList GroupTexts;
    for (int GroupID : Groups) GroupTexts << QString::number(GroupID);
    if (!LocateMemberRecord(DM, MemberID)) throw EError(QStringLiteral("Cannot locate user"));
    DeleteCurrentMemberRecord(DM, HistoryCode, Kind, Reason, When, GroupTexts.join(u','), true);
    if (OwnTransaction) DM.CommitTransaction();
    // With our own transaction the counters and statistics change only after the commit, so an
    // error in the deletions leaves them untouched.
    for (int GroupID : Groups) {
      UpdateGroupCounters(DM, GroupID, -1, Kind);
      AddMembershipDelta(-1);
      if (RecordStatistics) RecordGroupStatisticsEvent(DM, Kind, GroupID, true, When);
    }
  } catch (const std::exception& e) {
    if (OwnTransaction) {
      try {
        DM.RollbackTransaction();
        // Both tables are read again so that they show the rows the rollback restored.
        DM.tblLinks->Refresh();
        DM.tblMain->Refresh();
      } catch (...) {
      }
    }
    THistoryDataTable History(*DM.tblHistory);
    AddToHistoryEx(History, 0, Address, -110, ExceptionMessage(e), 0, 0, 0);
    if (Interactive) GroupDialogs::ShowError(QStringLiteral("An error was encountered removing a user from the database"));
    Result = false;
  }
  // Needed on the error path too, where the loop may have ended with the filter still on.
  Links.SetFiltered(false);
  return Result;
}

// Expects tblMain to stand on the member. The removed-list entry, custom field values and pending
// requests are dealt with before the record itself. Errors go to the caller, which lets
// RemoveCurrentMemberAndSubbedGroups roll back. A negative HistoryCode writes no history entry.
void DeleteCurrentMemberRecord(TdmML& DM, int HistoryCode, int Kind, const QString& Reason, TDateTime Date,
                               const QString& GroupsText, bool AddToRemovedList) {
  TLORNEXTable& Members = *DM.tblMain;
  // ID and address are kept because the history entry is written after the record has gone.
  const int MemberID = Int(Members, "Index");
  const TSmtpAddress Address = CurrentMemberAddress(DM);
  if (AddToRemovedList) AddCurrentMemberToRemovedList(DM, -1, GroupsText, Kind, DateOrNow(Date));
  DeleteMemberCustomFieldValues(DM, MemberID);
  MemberDbServices().DeletePendingRequests(MemberID);
  // The calls above may have moved tblMain, and Delete would then take another member.
  if (!LocateMemberRecord(DM, MemberID)) throw EError(QStringLiteral("Cannot locate user"));
  Members.Delete();
  if (HistoryCode >= 0) {
    THistoryDataTable History(*DM.tblHistory);
    AddToHistoryEx(History, MemberID, Address, HistoryCode, QString(), 0, 0, Date);
  }
  AddToDebugLog(QStringLiteral("DeleteCurrentMemberRecord"),
                QStringLiteral("Removing %1 from mailing list (%2)").arg(Address.Email, Reason));
}

// Standard exceptions end here as a history entry with code -110. Address is declared outside the
// try so that the entry can name the member; it is still empty when the member was not found.
void DeleteOrphanMember(TdmML& DM, int MemberID, int HistoryCode, bool AddToRemovedList) {
  TSmtpAddress Address;
  try {
    if (!LocateMemberRecord(DM, MemberID)) throw EError(QStringLiteral("Cannot locate user"));
    Address = CurrentMemberAddress(DM);
    // A code of 0 or below, such as the -1 that RemoveUserFromGroup passes, becomes 11001.
    DeleteCurrentMemberRecord(DM, HistoryCode > 0 ? HistoryCode : 11001, -9, QStringLiteral("Checking if user is orphan"),
                              CurrentDateTime(), QString(), AddToRemovedList);
  } catch (const std::exception& e) {
    THistoryDataTable History(*DM.tblHistory);
    AddToHistoryEx(History, 0, Address, -110, ExceptionMessage(e), 0, 0, 0);
  }
}

void DeleteMemberIfOrphan(TdmML& DM, int MemberID, int HistoryCode, bool AddToRemovedList) {
  if (GetMemberFirstGroupID(DM, MemberID) == -1) DeleteOrphanMember(DM, MemberID, HistoryCode, AddToRemovedList);
}

// Brings the member record in line with the links by counting them afresh. A count of -1 means the
// query failed and leaves the record alone, 0 deletes the member as an orphan, and a higher count
// is written together with the last group.
void UpdateMemberAfterGroupChange(TdmML& DM, int MemberID, int HistoryCode, int DetailID) {
  if (!LocateMemberRecord(DM, MemberID)) return;
  int Last = -1;
  const int Count = GetMemberGroupCountAndLast(DM, MemberID, Last);
  if (Count < 0) return;
  if (Count == 0) {
    DeleteOrphanMember(DM, MemberID, HistoryCode, true);
    return;
  }
  if (!LocateMemberRecord(DM, MemberID)) return;
  TLORNEXTable& Members = *DM.tblMain;
  Members.Edit();
  try {
    Members.FieldByName("GroupMembership")->SetAsInteger(Count);
    Members.FieldByName("LastGroupJoined")->SetAsInteger(Last);
    // The entry is added while the record is being edited, so it has to come before Post. A
    // HistoryCode of 0 means no entry.
    if (HistoryCode != 0) AddToEditedMemberHistory(DM, HistoryCode, QString(), DetailID, 0, 0);
    Members.FieldByName("ModifyDate")->SetAsVariant(QDateTime::currentDateTime());
    Members.Post();
  } catch (...) {
    CancelQuietly(Members);
    throw;
  }
}

// Mode 0 is a join, 1 a departure and 2 a fresh count from the links. MemberID -999 stands for the
// record tblMain is on, which the caller must have located. Modes 0 and 1 work from the stored
// count, so they must run once per change or the count drifts from the links.
void UpdateMemberGroupSummary(TdmML& DM, int MemberID, int Mode, int GroupID, int HistoryCode, TDateTime Date,
                              int Delta) {
  if (MemberID != -999 && !LocateMemberRecord(DM, MemberID)) throw EError(QStringLiteral("User not found"));
  TLORNEXTable& Members = *DM.tblMain;
  const int ID = Int(Members, "Index");
  const TDateTime When = DateOrNow(Date);
  if (Mode == 2) {
    int Last = -1;
    const int Count = GetMemberGroupCountAndLast(DM, ID, Last);
    if (!LocateMemberRecord(DM, ID)) throw EError(QStringLiteral("User not found"));
    SetCurrentMemberGroupCount(DM, Count, Last, When);
    return;
  }
  // A join to a named group needs no first group.
  const int FirstGroup = Mode == 1 || (Mode == 0 && GroupID == -1) ? GetMemberFirstGroupID(DM, ID) : -1;
  if (!LocateMemberRecord(DM, ID)) throw EError(QStringLiteral("User not found"));
  Members.Edit();
  try {
    const int OldCount = Int(Members, "GroupMembership");
    if (Mode == 0) {
      const bool Given = GroupID != -1;
      // Without a given group the first link found supplies LastGroupJoined. If there is none, the
      // field becomes -1 and no history entry is written.
      if (!Given) GroupID = FirstGroup;
      const int NewCount = OldCount + Delta;
      Members.FieldByName("LastGroupJoined")->SetAsInteger(GroupID);
      Members.FieldByName("GroupMembership")->SetAsInteger(NewCount);
      if (GroupID > 0) {
        // A single join to a given group is recorded as 1011 with the group's ID, other changes as
        // 1000 with the new count: an old count of 2 and a Delta of 3 record 5.
        if (Delta == 1 && Given)
          AddToEditedMemberHistory(DM, 1011, QString(), GroupID, When, 0);
        else if (NewCount > 0)
          AddToEditedMemberHistory(DM, 1000,
                                   NewCount == 1 && Given ? GetGroupName(*DM.tblGroups, GroupID, true) : QString(),
                                   NewCount, When, 0);
      }
    } else if (Mode == 1) {
      // The count stops at 0 even if the stored value was 0 already.
      const int NewCount = std::max(OldCount - 1, 0);
      Members.FieldByName("GroupMembership")->SetAsInteger(NewCount);
      if (HistoryCode != -1) AddToEditedMemberHistory(DM, HistoryCode, QString(), GroupID, When, 0);
      // Only leaving the group named in LastGroupJoined changes that field. A member of 4 and 7
      // who leaves 7 has one group left, so it becomes 4; with none or several left it becomes -1.
      if (Int(Members, "LastGroupJoined") == GroupID)
        Members.FieldByName("LastGroupJoined")->SetAsInteger(NewCount == 1 ? FirstGroup : -1);
    }
    SetDateTimeField(Members, "ModifyDate", CurrentDateTime());
    Members.Post();
  } catch (...) {
    CancelQuietly(Members);
    throw;
  }
}

// Count, last group and history are written only when something differs, so repeated recounts add
// no entries. ModifyDate is set in either case, also when a failed query passes a negative Count.
void SetCurrentMemberGroupCount(TdmML& DM, int Count, int Last, TDateTime Date) {
  TLORNEXTable& Members = *DM.tblMain;
  Members.Edit();
  try {
    if (Count >= 0 && (Count != Int(Members, "GroupMembership") || Last != Int(Members, "LastGroupJoined"))) {
      Members.FieldByName("GroupMembership")->SetAsInteger(Count);
      Members.FieldByName("LastGroupJoined")->SetAsInteger(Last);
      AddToEditedMemberHistory(DM, 1000, QString(), Count, Date, 0);
    }
    SetDateTimeField(Members, "ModifyDate", CurrentDateTime());
    Members.Post();
  } catch (...) {
    CancelQuietly(Members);
    throw;
  }
}

// The query sets no order, so the last group is that of the last row delivered, not necessarily
// the latest join. A failure returns -1 and not 0, and the difference matters:
// UpdateMemberAfterGroupChange deletes the member at 0.
int GetMemberGroupCountAndLast(TdmML& DM, int MemberID, int& LastGroupID) {
  LastGroupID = -1;
  int Count = 0;
  try {
    ReadQueryRows(DM,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4")
                      .arg(SqlName("GroupID"), DM.SqlTableName(*DM.tblLinks), SqlName("UserID"))
                      .arg(MemberID),
                  [&](TDataSet& Row) {
                    ++Count;
                    LastGroupID = Row.Field(0)->AsInteger();
                  });
    return Count;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PerformSQLCount"), "ERROR: " + ExceptionMessage(e));
    // Rows read before the error may have set this already.
    LastGroupID = -1;
    return -1;
  }
}

// The links in the order of their member: within one member the rows come
// as the member's own query gives them, so the last one is the same.
std::unordered_map<int, TMemberGroupCount> GetAllMemberGroupCounts(TdmML& DM) {
  // Members without links get no entry, so a missing key means a count of 0. Errors go to the
  // caller here, unlike in the query for one member.
  std::unordered_map<int, TMemberGroupCount> counts;
  ReadQueryRows(DM,
                QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                    .arg(SqlName("UserID"), SqlName("GroupID"), DM.SqlTableName(*DM.tblLinks)),
                [&](TDataSet& Row) {
                  // The subscript creates the entry at a member's first row. Rows (5,2) and (5,9)
                  // leave member 5 with Count 2 and Last 9.
                  TMemberGroupCount& c = counts[Row.Field(0)->AsInteger()];
                  ++c.Count;
                  c.Last = Row.Field(1)->AsInteger();
                });
  return counts;
}

// 0 stands both for no membership and for a link without a date.
TDateTime GetMemberGroupJoinDateByID(TdmML& DM, int MemberID, int GroupID) {
  if (!LocateMemberGroupLink(DM, MemberID, GroupID)) return 0;
  const QVariant V = DM.tblLinks->FieldByName("InsertionDate")->AsVariant();
  return V.isNull() ? 0 : QDateTimeToDateTime(V.toDateTime());
}

TDateTime GetMemberGroupJoinDate(TdmML& DM, int MemberID, const QString& GroupName) {
  const int GroupID = GetGroupID(*DM.tblGroups, GroupName, false, true, false);
  return GroupID < 1 ? 0 : GetMemberGroupJoinDateByID(DM, MemberID, GroupID);
}

// Changes an existing link and never creates one. Standard exceptions are shown in a dialog and
// not passed on, so the caller gets no sign of a failure.
void SetMemberGroupJoinDate(TdmML& DM, int MemberID, int GroupID, TDateTime Date) {
  try {
    if (!LocateMemberGroupLink(DM, MemberID, GroupID))
      throw EError(QStringLiteral("Unable to locate group record for member"));
    TLORNEXTable& Links = *DM.tblLinks;
    Links.Edit();
    Links.FieldByName("InsertionDate")->SetAsVariant(DateTimeToQDateTime(Date));
    const QVariant Reminder = Links.FieldByName("LastReminder")->AsVariant();
    // The reminder date only moves forward: if it is 10 March, a Date of 15 March replaces it and
    // 5 March does not.
    if (Reminder.isNull() || Date > QDateTimeToDateTime(Reminder.toDateTime()))
      Links.FieldByName("LastReminder")->SetAsVariant(DateTimeToQDateTime(Date));
    Links.Post();
  } catch (const std::exception& e) {
    CancelQuietly(*DM.tblLinks);
    GroupDialogs::ShowError("An error was encountered setting the member's joining date:" + ExceptionMessage(e));
  }
}

// An all-groups text is true for any ID from 1 up, without a look at the links. A comma list is
// turned into IDs and tested in one query, where a single matching group is enough. A lone name is
// looked up and checked by its link.
bool IsMemberInGroups(TdmML& DM, int MemberID, const QString& GroupText) {
  if (MemberID < 1) return false;
  if (IsAllGroupsName(GroupText, false)) return true;
  if (GroupText.contains(u',')) {
    const QString IDs = GetGroupIDList(DM, GroupText, false, false, false);
    const int Count = DM.PerformSQLCount(QStringLiteral("SELECT %1 FROM %2 WHERE (%1 = %3) and (%4 IN (%5))")
                                             .arg(SqlName("UserID"), DM.SqlTableName(*DM.tblLinks))
                                             .arg(MemberID)
                                             .arg(SqlName("GroupID"), IDs));
    return Count > 0;
  }
  const int GroupID = GetGroupID(*DM.tblGroups, GroupText, false, true, false);
  return GroupID > 0 && LocateMemberGroupLink(DM, MemberID, GroupID);
}

// With a List the IDs are appended to it, without clearing it first, and the returned text is
// empty; otherwise they come back as comma text. After a query error the IDs read so far are still
// delivered.
QString GetMemberGroupIDs(TdmML& DM, int MemberID, QStringList* List) {
  QStringList IDs;
  DM.tblLinks->SetFiltered(false);
  try {
    ReadQueryRows(DM,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4")
                      .arg(SqlName("GroupID"), DM.SqlTableName(*DM.tblLinks), SqlName("UserID"))
                      .arg(MemberID),
                  [&IDs](TDataSet& Row) {
                    if (!Row.Field(0)->IsNull()) IDs << Row.Field(0)->AsString();
                  });
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetMemberGroupIDs"), "Error: " + ExceptionMessage(e));
  }
  if (List) {
    *List << IDs;
    return QString();
  }
  return IDs.join(u',');
}

// Groups without a name on the table are left out, so there can be fewer names than links.
QString GetMemberGroupNames(TdmML& DM, int MemberID) {
  QStringList IDs;
  GetMemberGroupIDs(DM, MemberID, &IDs);
  QStringList Names;
  for (const QString& ID : IDs) {
    const QString Name = GetGroupName(*DM.tblGroups, ID.toInt(), true);
    if (!Name.isEmpty()) Names << Name;
  }
  Names.sort(Qt::CaseInsensitive);
  return Names.join(u',');
}

QString GetCurrentMemberGroupsText(TdmML& DM) {
  try {
    TLORNEXTable& Members = *DM.tblMain;
    const int Last = Int(Members, "LastGroupJoined");
    // With a single group the summary fields already say which one, so the links need no query. If
    // its name cannot be found, the links are read after all.
    if (Int(Members, "GroupMembership") == 1 && Last > 0) {
      const QString Name = GetGroupName(*DM.tblGroups, Last, true);
      if (!Name.isEmpty()) return Name;
    }
    return GetMemberGroupNames(DM, Int(Members, "Index"));
  } catch (...) {
    return QString();
  }
}

// Leaves tblLinks unfiltered and, on success, standing on the link found, so a caller working on
// another link must locate that one again.
int GetMemberFirstGroupID(TdmML& DM, int MemberID) {
  TLORNEXTable& Links = *DM.tblLinks;
  if (!Links.Active()) return -1;
  Links.SetFiltered(false);
  if (!Links.Locate("UserID", MemberID, 0)) return -1;
  return Int(Links, "GroupID");
}

int GetCurrentMemberFirstGroupID(TdmML& DM) { return GetMemberFirstGroupID(DM, CurrentMemberID(DM)); }

// The prefix may be in either case: "UID42" and "uid42" give 42, while "UID" alone, "UIDx" or a
// leading blank give -1.
int MemberIDFromUID(const QString& S) {
  if (!S.toUpper().startsWith(QLatin1String("UID"))) return -1;
  bool Ok = false;
  const int ID = S.mid(3).toInt(&Ok);
  return Ok ? ID : -1;
}

void DeleteMemberTasks(TdmML& DM, int MemberID) {
  // A filter on 0 would match the tasks whose CheckUserID is 0, so nothing is deleted for that ID.
  if (MemberID == 0) return;
  DeleteTasksWhere(DM, QStringLiteral("%1=%2").arg(SqlName("CheckUserID")).arg(MemberID));
}

void DeleteMemberTasksInGroup(TdmML& DM, int MemberID, int GroupID) {
  if (MemberID == 0 || GroupID == 0) return;
  DeleteTasksWhere(DM, QStringLiteral("(%1=%2) and (%3=%4)")
                           .arg(SqlName("CheckUserID"))
                           .arg(MemberID)
                           .arg(SqlName("CheckUserGroup"))
                           .arg(GroupID));
}

// LastValue receives the first column of the last row. An empty result returns 0 with LastValue
// -1; a failure returns -1 with LastValue -1.
int PerformSQLCountWithLastValue(TdmML& DM, const QString& SQL, int& LastValue) {
  LastValue = -1;
  int Count = -1;
  try {
    if (!DM.PerformSQLOpen(SQL, true, QString(), QString(), 0)) throw EError("Query failed: " + SQL);
    TLORNEXQuery& Rows = DM.qryOtherOpen->Query();
    Count = DM.qryOtherOpen->RecordCount();
    if (Count > 0) {
      Rows.Last();
      LastValue = Rows.Field(0)->AsInteger();
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PerformSQLCount"), "ERROR: " + ExceptionMessage(e));
    Count = -1;
    LastValue = -1;
  }
  // Runs after success and failure alike, and only once the value has been read from qryOtherOpen.
  DM.PerformSQLClose();
  return Count;
}

bool IsAddressInGroups(TdmML& DM, const TSmtpAddress& Address, const QString& GroupText) {
  const int MemberID = GetMemberIDOfAddress(DM, Address);
  // An address that belongs to no member is in no group, not even for an all-groups text.
  if (MemberID < 1) return false;
  if (IsAllGroupsName(GroupText, false)) return true;
  return IsMemberInGroups(DM, MemberID, GroupText);
}

QString GetMemberGroupsTextByAddress(TdmML& DM, const TSmtpAddress& Address) {
  try {
    // A successful search leaves tblMain on the member, and the text is then read from that
    // current record.
    if (!LocateMemberByEmail(DM, Address, elmNameOrAny, true)) return QString();
  } catch (const std::exception&) {
    return QString();
  }
  return GetCurrentMemberGroupsText(DM);
}

// A member's tasks are deleted by ID; for another address the task table is walked and the
// recipients compared. The result says whether the address belongs to a member, so it is false in
// the second case even when tasks were deleted.
bool DeletePendingTasksOfAddress(TdmML& DM, const TSmtpAddress& Address) {
  const int MemberID = GetMemberIDOfAddress(DM, Address);
  if (MemberID > 0) {
    DeleteMemberTasks(DM, MemberID);
    return true;
  }
  const QString Email = GetSmtpAddressEmail(Address);
  TLORNEXTable& Tasks = *DM.tblSendTasks;
  if (Email.isEmpty() || !Tasks.Active()) return false;
  Tasks.SetFiltered(false);
  Tasks.First();
  while (!Tasks.Eof()) {
    const QString Recipients = Tasks.FieldByName("DisplayRecipients")->AsString().trimmed();
    // The whole recipient text must equal the address, so a task that lists others as well stays.
    // Delete makes the following row current, so Next is called only for rows that are kept;
    // otherwise the row after a deletion would be skipped.
    if (Recipients.contains(u'@') && Recipients.compare(Email, Qt::CaseInsensitive) == 0)
      Tasks.Delete();
    else
      Tasks.Next();
  }
  return false;
}
