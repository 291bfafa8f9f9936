#include "tasks/SendListResets.h"

#include <QFileInfo>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ListQuery.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListTable.h"

namespace {

bool IsSent(int Status) {
  return Status == ssUndeliverable || Status == ssDelivered || Status == ssUnsubscribed || Status == ssResponded;
}
bool IsKept(int Status) { return Status == ssRemoved || Status == ssSkipped || Status == ssPaused; }

TLORNEXTable& SendingCopy(TdmML& DM, int Which, const char* Routine) {
  if (Which != 1) throw EError(QString::fromLatin1(Routine) + QStringLiteral(": Invalid Sending Table"));
  LogSendListTable(QString::fromLatin1(Routine), DM, Which);
  return GetSendListTable(DM, Which);
}

}  // namespace

TSendListCounts CountSendListRows(TLORNEXTable& List) {
  TSendListCounts c;
  for (List.First(); !List.Eof(); List.Next()) {
    const int status = List.FieldByName("SendStatus")->AsInteger();
    ++c.Rows;
    if (status == ssPending) ++c.Pending;
    if (status != ssPending && !IsKept(status)) ++c.Sent;
    if (IsSent(status)) ++c.Delivered;
    if (status == ssSending || status == ssFailed || status == ssUnknown) ++c.Failed;
  }
  return c;
}

void RepairSendTable(TdmML& DM, int Which) {
  TLORNEXTable& t = SendingCopy(DM, Which, "RepairSendTable");
  const int recNo = t.Active() ? t.RecNo() : 0;
  t.Close();
  DM.RepairTable(t);
  t.Open();
  if (recNo > 0) t.SetRecNo(recNo);
}

bool MarkAllAttemptedAsUnsent(TdmML& DM, int Which, int& SentCount, bool CountOnly) {
  const QString tag = QStringLiteral("MarkAllAttemptedAsUnsent");
  TLORNEXTable& t = SendingCopy(DM, Which, "MarkAllAttemptedAsUnsent");
  AddToDebugLog(tag, QStringLiteral("Start (SLOW)"));
  SentCount = 0;
  int unsent = 0;
  try {
    for (t.First(); !t.Eof(); t.Next()) {
      const int status = t.FieldByName("SendStatus")->AsInteger();
      const bool sent = IsSent(status);
      const bool kept = IsKept(status);
      if (sent) ++SentCount;
      if (!sent && !kept) ++unsent;
      if (CountOnly) continue;
      const bool resetStatus = !sent && !kept && status != ssPending;
      if (!resetStatus && t.FieldByName("BatchID")->AsInteger() == 0) continue;
      const auto write = [&] {
        EditRecord(t, [&](TLORNEXTable& Row) {
          Row.FieldByName("BatchID")->SetAsInteger(0);
          if (resetStatus) Row.FieldByName("SendStatus")->SetAsInteger(ssPending);
        });
      };
      try {
        write();
      } catch (const std::exception& e) {
        if (!ExceptionMessage(e).contains(QLatin1String("8965"))) throw;
        RepairSendTable(DM, Which);
        write();
      }
    }
    AddToDebugLog(tag, QStringLiteral("Unsent: %1").arg(unsent));
    return unsent > 0;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("ERROR: ") + ExceptionMessage(e));
    return true;
  }
}

bool ResetUnsentRecipientsOfCurrentSendingTask(TdmML& DM, int Which) {
  SendingCopy(DM, Which, "ResetUnsentRecipientsOfCurrentSendingTask");
  AddToDebugLog(QStringLiteral("ResetUnsentRecipientsOfCurrentSendingTask"), QStringLiteral("Resetting Recipients (SLOW)"));
  int sent = 0;
  const bool remain = MarkAllAttemptedAsUnsent(DM, Which, sent, false);
  EditRecord(*DM.tblSendTasks, [&](TLORNEXTable& Row) { ResetTaskSendCounters(Row, sent); });
  return remain;
}

void ResetTaskSendCounters(TLORNEXTable& Task, int Sent) {
  Task.FieldByName("LastError")->SetAsString(QString());
  Task.FieldByName("RecipientSent")->SetAsInteger(Sent);
  Task.FieldByName("RecipientSentSuccess")->SetAsInteger(Sent);
  for (const char* f : {"RecipientSentFailure", "BouncedCount", "ResponseCount", "UnsubscribedCount"})
    Task.FieldByName(f)->SetAsInteger(0);
}

void ResetAllRecipientsOfCurrentSendingTask(TdmML& DM, int Days) {
  const QString tag = QStringLiteral("ResetAllRecipientsOfCurrentSendingTask");
  AddToDebugLog(tag, QStringLiteral("Resetting Recipients (SLOW)"));
  try {
    TLORNEXTable& task = *DM.tblSendTasks;
    EditRecord(task, [&](TLORNEXTable& Row) {
      ResetTaskSendCounters(Row, 0);
      if (Days <= 0) {
        Row.FieldByName("Status")->SetAsInteger(0);
      } else {
        SetDateTimeField(Row, "NextSend", CurrentDateTime() + Days);
        Row.FieldByName("SendAttempts")->SetAsInteger(Row.FieldByName("SendAttempts")->AsInteger() + 1);
        Row.FieldByName("Status")->SetAsInteger(1);
      }
    });
    QString file = task.FieldByName("SendTableFile")->AsString().trimmed();
    if (file.isEmpty() || IsCreateFromRecipients(file)) return;
    if (QFileInfo(file).isRelative()) file = AddTrailingBackslash(DM.DatabaseFolder()) + file;
    if (!QFileInfo::exists(file)) throw EError(QStringLiteral("Cannot find recipient list: ") + file);
    TLORNEXTable& edit = GetSendListTable(DM, 0);
    const bool wasOpen = edit.Active();
    edit.Close();
    try {
      ResetSendingStatusOfAllRecipients(DM, file);
    } catch (...) {
      if (wasOpen) edit.Open();
      throw;
    }
    if (wasOpen) edit.Open();
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered resetting your recipient list: ") + ExceptionMessage(e));
  }
}

int ResetSendingStatusOfAllRecipients(TdmML& DM, const QString& Path) {
  AddToDebugLog(QStringLiteral("ResetSendingStatusOfAllRecipients"), QStringLiteral("Resetting Recipients (SLOW)"));
  const QString status = SqlName(QStringLiteral("SendStatus"));
  const QString sql = QStringLiteral("UPDATE %1 set %2=%3, %4=0 WHERE (%2<>%5) and (%2<>%6) and (%2<>%7)")
                          .arg(SqlName(Path), status)
                          .arg(int(ssPending))
                          .arg(SqlName(QStringLiteral("BatchID")))
                          .arg(int(ssRemoved))
                          .arg(int(ssSkipped))
                          .arg(int(ssPaused));
  if (DM.ExecuteSQLQuery(sql, nullptr, 0, QString(), QString(), false) != TSqlResult::Done)
    throw EError(QStringLiteral("Reset Error"));
  return DM.qryOtherExec->RowsAffected();
}
