/*
 * Stores the end of a member's vacation as a row of the pending table, found by member ID and the
 * action paVacation. Setting an expiry edits that row when it is found and appends one otherwise,
 * so a repeat updates instead of duplicating. The expiry run copies the due rows into memory,
 * closes its query and only then switches the vacations off one by one. Lookups and writes share
 * the module's single pending table, so each lookup moves its current record.
 */
#include "incoming/listreplies/VacationExpiry.h"

#include <QVariantList>

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "incoming/listreplies/DoubleOptIn.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ListQuery.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/SqlDateConditions.h"
#include "memberdb/SqlText.h"
#include "memberdb/VacationMode.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

bool TVacationExpiry::LocateVacationRow(int MemberID) {
  TLORNEXTable& p = *fDM.tblPending;
  // A filter left on could hide the row, and SetVacationExpiryDate would then append a second one.
  // The filter is not restored afterwards.
  p.SetFiltered(false);
  return p.Locate(QStringLiteral("UserID;Action"), QVariantList{MemberID, paVacation}, 0);
}

bool TVacationExpiry::SetVacationExpiryDate(const TSmtpAddress& Address, int MemberID, int Days, TDateTime Date) {
  const QString tag = QStringLiteral("SetVacationExpiryDate");
  bool result = false;
  AddToDebugLog(tag, QStringLiteral("Set vacation expiry for %1: %2").arg(GetSmtpAddressEmail(Address)).arg(Days));
  try {
    const int days = Days > 0 ? Days : fMaximumVacationDays;
    const TDateTime start = Date >= 1 ? Date : CurrentDateTime();
    const auto fill = [&](TLORNEXTable& t) {
      SetDateTimeField(t, "Date", start);
      t.FieldByName(QStringLiteral("Action"))->SetAsInteger(paVacation);
      SetCurrentPendingAddress(fDM, Address);
      t.FieldByName(QStringLiteral("Group"))->SetAsInteger(0);
      t.FieldByName(QStringLiteral("Details"))->SetAsString(QString::number(days));
      t.FieldByName(QStringLiteral("UserID"))->SetAsInteger(MemberID);
      // Floor drops the time of day: a start of 46000.75 with 7 days gives 46007, the midnight
      // that opens that day. Days is still 0 or less here when the maximum is too; 0 is then
      // stored, which GetVacationExpiryDate returns for a missing row as well.
      SetDateTimeField(t, "ExpiryDate", days > 0 ? std::floor(start) + days : 0);
    };
    // EditRecord works on the current record, which is the one the lookup has just moved to.
    if (LocateVacationRow(MemberID)) EditRecord(*fDM.tblPending, fill);
    else AppendRecord(*fDM.tblPending, fill);
    result = true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
    AddToMemberHistory(fDM, Address, vhExpiryError, ExceptionMessage(e), 0, 0, 0);
  }
  AddToDebugLog(tag, QStringLiteral("End, result=") + (result ? "True" : "False"));
  return result;
}

bool TVacationExpiry::ProcessExpiredVacations() {
  const QString tag = QStringLiteral("ProcessExpiredVacations");
  try {
    const TDateTime today = CurrentDate();
    const QString expiry = SqlName(QStringLiteral("ExpiryDate"));
    // The markers are filled in three steps: four names take %1 to %4 in one pass, the number
    // takes the lowest one left, %5, and the date conditions take %6 and %7.
    const QString sql = QStringLiteral("SELECT %1,%2 FROM %3 WHERE (%4 = %5) and %6 and %7")
                            .arg(SqlName(QStringLiteral("UserID")), SqlName(QStringLiteral("Details")),
                                 fDM.SqlTableName(*fDM.tblPending), SqlName(QStringLiteral("Action")))
                            .arg(paVacation)
                            .arg(BuildDateCondition(expiry, 6, 0, 0), BuildDateCondition(expiry, 5, today, 0));
    if (!fDM.PerformSQLOpen(sql, false, QStringLiteral("Process Expired Vacations"),
                            QStringLiteral("Checking vacation status of members..."), 3))
      throw EError(QStringLiteral("The vacation rows could not be read"));
    // The rows are copied first because SetMemberVacation clears expiry rows, which the open query
    // would still be reading.
    std::vector<std::pair<int, QString>> rows;
    TLORNEXQuery& q = fDM.qryOtherOpen->Query();
    for (q.First(); !q.Eof(); q.Next())
      rows.emplace_back(q.FieldByName(QStringLiteral("UserID"))->AsInteger(),
                        q.FieldByName(QStringLiteral("Details"))->AsString());
    fDM.PerformSQLClose();
    TVacationMode vacation(fDM);
    // An exception for one member leaves the loop, so the members after it keep their rows for a
    // later run.
    for (const auto& [member, details] : rows) {
      bool number = false;
      const int stored = details.trimmed().toInt(&number);
      // Details holds the days as text: " 10 " gives 10, while an empty text or "7 days" gives the
      // maximum.
      const int days = number ? stored : fMaximumVacationDays;
      // Also clears the expiry row, of a member gone or already back too.
      vacation.SetMemberVacation(member, false, days, CurrentDateTime(), vhVacationEnded, days);
    }
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
    return false;
  }
}

TDateTime TVacationExpiry::GetVacationExpiryDate(int MemberID) {
  try {
    // The result 0 stands for both a missing row and a failed read; only the log tells them apart.
    return LocateVacationRow(MemberID) ? DateTimeField(*fDM.tblPending, "ExpiryDate") : 0;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetVacationExpiryDate"), "Error: " + ExceptionMessage(e));
    return 0;
  }
}

bool TVacationExpiry::DeleteMemberPendingRows(int MemberID, bool VacationOnly) {
  // The member condition is in both forms, so other members' rows stay. Without VacationOnly the
  // member's other pending requests are deleted too.
  const QString user = QStringLiteral("(%1=%2)").arg(SqlName(QStringLiteral("UserID"))).arg(MemberID);
  const QString where =
      VacationOnly ? user + QStringLiteral(" and (%1=%2)").arg(SqlName(QStringLiteral("Action"))).arg(paVacation)
                   : user;
  return fDM.EmptyTable(*fDM.tblPending, where, false);
}
