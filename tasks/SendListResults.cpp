#include "tasks/SendListResults.h"

#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/ListQuery.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListChecks.h"
#include "tasks/SendListTable.h"

namespace {

QString Ints(std::initializer_list<int> Values) {
  QStringList s;
  for (int v : Values) s << QString::number(v);
  return s.join(QLatin1Char(','));
}

// Rows at FromStatuses whose address has history Codes between the task's
// first sending and DaysAfter its last become ToStatus (with SetDate, the
// history's date too). -1 when the task has not started.
int MarkFromHistory(TdmML& DM, int Which, int ToStatus, bool SetDate, const QString& FromStatuses,
                    const QString& Codes, int DaysAfter) {
  TLORNEXTable& task = *DM.tblSendTasks;
  const TDateTime start = DateTimeField(task, "SendingStartDate");
  if (start < 1) return 0;
  const TDateTime last = DateTimeField(task, "SendingLastDate");
  const QString list = SendListSqlName(DM, Which);
  const QString status = SqlName(QStringLiteral("SendStatus"));
  const QString email = SqlName(QStringLiteral("Email"));
  const QString date = SqlName(QStringLiteral("Date"));
  QString set = QStringLiteral("%1=%2").arg(status).arg(ToStatus);
  if (SetDate) set += QStringLiteral(", %1=H2.%1").arg(date);
  const QString sql =
      QStringLiteral("UPDATE %1 M2 set %2 FROM %1 M2 INNER JOIN %3 H2 ON (Upper(M2.%4) = Upper(H2.%4)) WHERE "
                     "(M2.%5 in (%6)) AND (H2.%7 IN (%8)) AND (H2.%9>=%10) AND (H2.%9<=%11)")
          .arg(list, set, DM.SqlTableName(*DM.tblHistory), email, status, FromStatuses,
               SqlName(QStringLiteral("HistoryCode")), Codes, date)
          .arg(DateTimeToSQLStr(true, start), DateTimeToSQLStr(true, std::max(last, start) + DaysAfter));
  if (DM.ExecuteSQLQuery(sql, nullptr, 0, QString(), QString(), false) != TSqlResult::Done)
    throw EError(QStringLiteral("Search Error"));
  const int changed = DM.qryOtherExec->RowsAffected();
  TLORNEXTable& t = GetSendListTable(DM, Which);
  if (changed > 0 && t.Active()) t.Refresh();
  return changed;
}

int Guarded(const QString& Tag, const QString& Shown, const std::function<int()>& Work) {
  try {
    return Work();
  } catch (const std::exception& e) {
    AddToDebugLog(Tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, Shown + ExceptionMessage(e));
    return -1;
  }
}

}  // namespace

int GenerateListOfUnsubscribedRecipientsOfTask(TdmML& DM, int Which) {
  const QString tag = QStringLiteral("GenerateListOfUnsubscribedRecipientsOfTask");
  if (Which == 1) throw EError(tag + QStringLiteral(": Invalid Send Display Table"));
  LogSendListTable(tag, DM, Which);
  return Guarded(tag, QStringLiteral("An error was encountered building your unsubscribed recipient list: "), [&] {
    return MarkFromHistory(DM, Which, ssUnsubscribed, true, Ints({ssDelivered, ssUnsubscribed}), Ints({11002, 11008}),
                           14);
  });
}

int GenerateListOfUndeliverableRecipientsOfTask(TdmML& DM, int Which) {
  const QString tag = QStringLiteral("GenerateListOfUndeliverableRecipientsOfTask");
  LogSendListTable(tag, DM, Which);
  if (IsCurrentTaskSMS(DM)) return 0;
  return Guarded(tag, QStringLiteral("An error was encountered building your undeliverable recipient list: "), [&] {
    return MarkFromHistory(DM, Which, ssUndeliverable, false, Ints({ssDelivered}),
                           Ints({1999, 2000, 2001, 2002, 2003, 2007, 2008, 2009}), 3);
  });
}

int GenerateListOfResponsesOfTask(TdmML& DM, int Which) {
  const QString tag = QStringLiteral("GenerateListOfResponsesOfTask");
  LogSendListTable(tag, DM, Which);
  if (IsCurrentTaskSMS(DM)) return 0;
  return Guarded(tag, QStringLiteral("An error was encountered building your response list: "), [&] {
    const int method = HistoryServices().ResponseMethod();
    const QString codes = method == 1 || method == 2 ? Ints({8004, 8005, 8003})
                          : method == 3              ? Ints({8000, 8003})
                                                     : Ints({8003});
    return MarkFromHistory(DM, Which, ssResponded, false, Ints({ssDelivered, ssUndeliverable}), codes, 28);
  });
}

bool GenerateListOfSkippedRecipientsOfTask(TdmML& DM, int Which, int& Count) {
  const QString tag = QStringLiteral("GenerateListOfSkippedRecipientsOfTask");
  Count = 0;
  try {
    TLORNEXTable& task = *DM.tblSendTasks;
    const TDateTime now = CurrentDateTime();
    if (now - DateTimeField(task, "LastCheckedUnsubscribed") >= 1) CheckCurrentSendListForUnsubscribers(DM, Which, true);
    if (now - DateTimeField(task, "LastCheckedStopConditions") >= 1 &&
        !task.FieldByName("StopConditions")->AsString().trimmed().isEmpty())
      CheckCurrentSendListForStopConditions(DM, Which, true);
    Count = task.FieldByName("SkippedCount")->AsInteger();
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered building your skipped recipient list: ") +
                        ExceptionMessage(e));
    return false;
  }
}
