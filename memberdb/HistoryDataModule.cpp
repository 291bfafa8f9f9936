/*
 * Routes member events from the data module's tables into the history recorder. The member
 * functions settle on one record, in tblMain or tblMain_LookUp, and AddMemberRecordHistory wraps
 * that table as the counter record, so the history row and the counters concern the same member.
 * Reassigning rows goes round the recorder with a single UPDATE, and removal records are built
 * from the current tblMain member.
 */
#include "memberdb/HistoryDataModule.h"

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/QVTAddress.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/ListQuery.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QString Text(TLORNEXTable& Table, const char* Name) { return Table.FieldByName(Name)->AsString(); }

TSmtpAddress MemberAddress(TLORNEXTable& Members) { return TSmtpAddress{Text(Members, "FullName"), Text(Members, "Email")}; }

void AddMemberRecordHistory(TdmML& DM, TLORNEXTable& Members, int HistoryCode, const QString& Detail, int DetailID,
                            TDateTime Date, int MessageID, bool InEdit) {
  // The field reads and adapter constructors run before AddMemberHistoryItem and its own handler,
  // so a missing field or table error is caught here.
  try {
    THistoryDataTable history(*DM.tblHistory);
    TMemberTableCounters counters(Members);
    AddMemberHistoryItem(history, counters, Members.FieldByName("Index")->AsInteger(), MemberAddress(Members), Date,
                         HistoryCode, Detail, DetailID, MessageID, InEdit);
  } catch (const std::exception& e) {
    AddToDebugLog("AddMemberHistoryItem", "ERROR: " + QString::fromUtf8(e.what()));
  }
}

}  // namespace

void AddToCurrentMemberHistory(TdmML& DM, int HistoryCode, const QString& Detail, int DetailID, TDateTime Date,
                               int MessageID) {
  AddMemberRecordHistory(DM, *DM.tblMain, HistoryCode, Detail, DetailID, Date, MessageID, true);
}

void AddToEditedMemberHistory(TdmML& DM, int HistoryCode, const QString& Detail, int DetailID, TDateTime Date,
                              int MessageID) {
  AddMemberRecordHistory(DM, *DM.tblMain, HistoryCode, Detail, DetailID, Date, MessageID, false);
}

void AddToMemberHistory(TdmML& DM, const TSmtpAddress& Address, int HistoryCode, const QString& Detail,
                        TDateTime Date, int DetailID, int MessageID) {
  const QString email = GetSmtpAddressEmail(Address);
  try {
    TLORNEXTable& members = *DM.tblMain;
    // When tblMain already stands on the member, its own cursor is used, so the counters are
    // edited in that record and not through a second cursor on the same row.
    if (!email.isEmpty() && members.Active() && !members.IsEmpty() &&
        Text(members, "Email").trimmed().compare(email, Qt::CaseInsensitive) == 0) {
      AddToCurrentMemberHistory(DM, HistoryCode, Detail, DetailID, Date, MessageID);
      return;
    }
    TLORNEXTable& lookup = *DM.tblMain_LookUp;
    if (!email.isEmpty() && lookup.Active()) {
      // A filter left on the lookup table would hide members from Locate, and their events would
      // be stored under member ID 0.
      lookup.SetFiltered(false);
      if (lookup.Locate("Email", email, loCaseInsensitive)) {
        AddMemberRecordHistory(DM, lookup, HistoryCode, Detail, DetailID, Date, MessageID, true);
        return;
      }
    }
  } catch (const std::exception& e) {
    AddToDebugLog("AddToMemberHistory", "ERROR: " + QString::fromUtf8(e.what()));
  }
  // Reached when no member matched, the address is empty or the search failed.
  // AddMemberRecordHistory keeps its own exceptions, so a failure caught above came before any row
  // was written and this call adds no second one.
  THistoryDataTable history(*DM.tblHistory);
  AddToHistoryEx(history, 0, Address, HistoryCode, Detail, DetailID, MessageID, Date);
}

int ReassignMemberHistory(TdmML& DM, int OldUserID, int NewUserID) {
  // For OldUserID 12 and NewUserID 0 this sets UserID=0 on the rows where UserID=12.
  const QString sql = QString("UPDATE %1 M2 set %2=%3 WHERE (%4=%5)")
                          .arg(DM.SqlTableName(*DM.tblHistory), SqlName("UserID"), QString::number(NewUserID),
                               SqlName("UserID"), QString::number(OldUserID));
  if (DM.ExecuteSQLQuery(sql, DM.tblHistory.get(), 0, QString(), QString(), false) != TSqlResult::Done) return -1;
  // The count belongs to the last statement run on qryOtherExec, so it must be read before another
  // one is executed there.
  return DM.qryOtherExec->RowsAffected();
}

int DetachMemberHistory(TdmML& DM, int UserID) { return ReassignMemberHistory(DM, UserID, 0); }

bool AddCurrentMemberToRemovedList(TdmML& DM, int GroupID, const QString& GroupsText, int Kind, TDateTime Date) {
  if (!WasBounceOfKind(Kind)) return true;
  try {
    TLORNEXTable& members = *DM.tblMain;
    // A local copy, because AddToRemovedList gets a pointer to the list and it must stay alive
    // during the call.
    const QStringList custom = HistoryServices().CurrentMemberCustomFields();
    TRemovedDataTable removed(*DM.tblRemoved);
    return AddToRemovedList(removed, GetCurrentMemberAddress(DM), QVTAddressToStr(GetCurrentMemberAddressRecord(DM)),
                            Text(members, "Language"), Kind, Date, GroupsText, GroupID, Text(members, "Comments"),
                            &custom);
  } catch (const std::exception& e) {
    AddToDebugLog("AddCurrentMemberToRemovedList", "ERROR: " + QString::fromUtf8(e.what()));
    return false;
  }
}
