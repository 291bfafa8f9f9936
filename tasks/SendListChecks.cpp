/*
 * Marks pending rows of a send list that should no longer be sent to, because the member was
 * deleted or meets one of the task's stop conditions. Both checks take the same path:
 * MarkPendingMembers runs an UPDATE with a condition on UserID, AddSkipped books the number of
 * rows on the current task, and Finish refreshes the list table and logs. Exceptions end a check
 * and go to ReportCheckError instead of to the caller.
 */
#include "tasks/SendListChecks.h"

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/StopDeliveryConditions.h"
#include "foundation/UserMessages.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ListQuery.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListTable.h"

namespace {

// "UPDATE list M2 set SendStatus=Status WHERE pending member rows AND (M2.UserID <Condition>)";
// the rows changed, or -1 when the statement did not run to its end.
int MarkPendingMembers(TdmML& DM, int Which, int Status, const QString& Condition, const QString& Failure) {
  // For deleted members this gives: set SendStatus=9 where SendStatus is pending, UserID is above
  // 0 and UserID is NOT IN the member table. The UserID>0 part spares rows that belong to no
  // member, which NOT IN would otherwise mark as removed. Since only pending rows match, a row
  // marked by one condition is not counted again by the next. Each arg call fills the lowest free
  // place numbers, so their order matters.
  const QString sql = QStringLiteral("UPDATE %1 M2 set %2=%3  WHERE (M2.%2=%4) and (M2.%5>0) and (M2.%5 %6)")
                          .arg(SendListSqlName(DM, Which), SqlName(QStringLiteral("SendStatus")))
                          .arg(Status)
                          .arg(int(ssPending))
                          .arg(SqlName(QStringLiteral("UserID")), Condition);
  const TSqlResult result = DM.ExecuteSQLQuery(sql, nullptr, 0, QString(), QString(), false);
  // Failure becomes the exception's message, so the text names the search that went wrong.
  if (result == TSqlResult::Failed) throw EError(Failure);
  if (result == TSqlResult::Cancelled) return -1;
  return DM.qryOtherExec->RowsAffected();
}

void AddSkipped(TdmML& DM, int Changed, const char* CheckedField) {
  EditRecord(*DM.tblSendTasks, [&](TLORNEXTable& Row) {
    if (Changed > 0)
      Row.FieldByName("SkippedCount")->SetAsInteger(Row.FieldByName("SkippedCount")->AsInteger() + Changed);
    // The time is written even when no row changed, because it records that the check ran.
    SetDateTimeField(Row, CheckedField, CurrentDateTime());
  });
}

// A check that fails: logged, and shown with ShowErrors.
void ReportCheckError(const QString& Tag, const std::exception& E, bool ShowErrors, const QString& Shown) {
  AddToDebugLog(Tag, QStringLiteral("Error: ") + ExceptionMessage(E));
  if (ShowErrors) ShowUserMessage(TMessageKind::Error, Shown + ExceptionMessage(E));
}

// Refreshes the copy after a check that marked rows, and logs the count.
void Finish(TdmML& DM, int Which, int Changed, const QString& Tag) {
  TLORNEXTable& t = GetSendListTable(DM, Which);
  // The UPDATE went straight to the list file, so a table that is open has to read its rows again
  // to show the new statuses. A closed one is left closed.
  if (Changed > 0 && t.Active()) t.Refresh();
  AddToDebugLog(Tag, QStringLiteral("Changed: %1").arg(Changed));
}

}  // namespace

void CheckCurrentSendListForUnsubscribers(TdmML& DM, int Which, bool ShowErrors) {
  const QString tag = QStringLiteral("CheckCurrentSendListForUnsubscribers");
  LogSendListTable(tag, DM, Which);
  AddToDebugLog(tag, QStringLiteral("Start (SLOW)"));
  try {
    const int changed =
        MarkPendingMembers(DM, Which, ssRemoved,
                           QStringLiteral("NOT IN (SELECT %1 FROM %2)")
                               .arg(SqlName(QStringLiteral("Index")), DM.SqlTableName(*DM.tblMain)),
                           QStringLiteral("Search Error"));
    // A cancelled statement gives -1; the task record is then left as it was, without a new check
    // time.
    if (changed >= 0) AddSkipped(DM, changed, "LastCheckedUnsubscribed");
    Finish(DM, Which, changed, tag);
  } catch (const std::exception& e) {
    ReportCheckError(tag, e, ShowErrors,
                     QStringLiteral("An error was encountered checking your recipient list for unsubscribers: "));
  }
}

void CheckCurrentSendListForStopConditions(TdmML& DM, int Which, bool ShowErrors) {
  const QString tag = QStringLiteral("CheckCurrentSendListForStopConditions");
  LogSendListTable(tag, DM, Which);
  AddToDebugLog(tag, QStringLiteral("Start"));
  try {
    TStopDeliveryConditions c;
    ParseStopDeliveryConditions(DM.tblSendTasks->FieldByName("StopConditions")->AsString(), c);
    int changed = 0;
    // Sums the rows of the separate conditions. The -1 of a cancelled statement is dropped so that
    // it cannot lower the total.
    const auto add = [&](int n) {
      if (n > 0) changed += n;
    };
    if (!c.StopGroup.trimmed().isEmpty()) {
      AddToDebugLog(tag, QStringLiteral("CheckCurrentSendListForJoinedGroup (SLOW): ") + c.StopGroup);
      const QString ids = GetGroupIDList(DM, c.StopGroup, false, false, false);
      // Both an empty answer and "-1" are taken as no valid group. The check does not stop there:
      // the field and activity conditions below still run.
      if (ids.isEmpty() || ids == QLatin1String("-1")) {
        if (ShowErrors)
          ShowUserMessage(TMessageKind::Error,
                          QStringLiteral("You have specified that delivery should be skipped to members who join the "
                                         "group \"%1\". However this group is invalid")
                              .arg(c.StopGroup));
      } else {
        // The IDs come from the group table as numbers; anything else is refused.
        QStringList clean;
        // Each ID is turned into a number and written out again, so "12, x,15" becomes "12,15" and
        // no other text reaches the SQL.
        for (const QString& id : ids.split(QLatin1Char(','))) {
          bool ok = false;
          const int n = id.trimmed().toInt(&ok);
          if (ok) clean << QString::number(n);
        }
        // With no ID left the condition would hold an empty IN (), so the statement is not run at
        // all.
        if (!clean.isEmpty())
          add(MarkPendingMembers(DM, Which, ssSkipped,
                                 QStringLiteral("IN (SELECT %1 FROM %2 L2 WHERE (L2.%3 IN (%4)))")
                                     .arg(SqlName(QStringLiteral("UserID")), DM.SqlTableName(*DM.tblLinks),
                                          SqlName(QStringLiteral("GroupID")), clean.join(QLatin1Char(','))),
                                 QStringLiteral("Unsubscribers Search Error")));
      }
    }
    // The field name must hold more than spaces, but the value is not trimmed: a value of spaces
    // is still searched for.
    if (!c.StopField.trimmed().isEmpty() && !c.StopValue.isEmpty()) {
      AddToDebugLog(tag, QStringLiteral("CheckCurrentSendListForCustomFieldSet (SLOW): ") + c.StopField);
      const int field = GetCustomFieldID(DM, c.StopField, false, true, false);
      if (field <= 0) {
        if (ShowErrors)
          ShowUserMessage(TMessageKind::Error,
                          QStringLiteral("You have specified that delivery should be skipped to members who have a "
                                         "value for the custom field \"%1\". However this custom field is invalid")
                              .arg(c.StopField));
      } else {
        // Field and value must match in the same row of the assigned fields, so the value under
        // another custom field does not count.
        add(MarkPendingMembers(
            DM, Which, ssSkipped,
            QStringLiteral("IN (SELECT %1 FROM %2 L2 WHERE (L2.%3=%4) AND (L2.%5=%6))")
                .arg(SqlName(QStringLiteral("UserID")), DM.SqlTableName(*DM.tblAssignedCustomFields),
                     SqlName(QStringLiteral("FieldID")))
                .arg(field)
                .arg(SqlName(QStringLiteral("ValueStr")), SqlText(c.StopValue)),
            QStringLiteral("Custom Field Search Error")));
      }
    }
    // Dates count in days, so the subtraction gives the cut-off: with StopDays 7, members active
    // less than seven days before now are skipped. 0 switches the condition off.
    if (c.StopDays > 0) {
      AddToDebugLog(tag, QStringLiteral("CheckCurrentSendListForRecentActivity (SLOW): %1").arg(c.StopDays));
      add(MarkPendingMembers(DM, Which, ssSkipped,
                             QStringLiteral("IN (SELECT %1 FROM %2 M1 WHERE (M1.%3>%4))")
                                 .arg(SqlName(QStringLiteral("Index")), DM.SqlTableName(*DM.tblMain),
                                      SqlName(QStringLiteral("LastActivity")),
                                      DateTimeToSQLStr(true, CurrentDateTime() - c.StopDays)),
                             QStringLiteral("Activity Search Error")));
    }
    // One edit for all conditions: 3 rows by group and 2 by activity add 5 to SkippedCount.
    AddSkipped(DM, changed, "LastCheckedStopConditions");
    Finish(DM, Which, changed, tag);
  } catch (const std::exception& e) {
    ReportCheckError(tag, e, ShowErrors,
                     QStringLiteral("An error was encountered checking the stop conditions of your recipients: "));
  }
}
