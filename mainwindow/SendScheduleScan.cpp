#include "mainwindow/SendScheduleScan.h"

#include <algorithm>
#include <cmath>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "mainwindow/MailClientOutbox.h"
#include "mainwindow/TimerRules.h"
#include "memberdb/HistoryFieldValues.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "sending/SendingLimits.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskRecord.h"
#include "sending/SendingGuards.h"

namespace {

const QString kTag = QStringLiteral("GetNextSendDelta");
constexpr int kMethodOutlook = 3;
constexpr int kMethodAmazonSes = 6;

void Log(const QString& Text) { AddToDebugLog(kTag, Text); }

int IntOf(TLORNEXTable& T, const char* Name) { return T.FieldByName(Name)->AsInteger(); }

}  // namespace

TSendScanResult ScanSendingTasks(TdmML& DM, const TSendScanInput& In) {
  TSendScanResult r;
  TOutboxCounts& c = r.Counts;
  Log(QStringLiteral("Start"));
  try {
    if (In.ActiveTaskID > 0) {
      Log(QStringLiteral("Sending task active: %1").arg(In.ActiveTaskID));
      r.Reason = QStringLiteral("A message is currently being delivered.");
      return r;
    }
    TLORNEXTable& t = *DM.tblSendTasks;
    t.SetFilter(QStringLiteral("(\"Status\"<>%1) AND (\"Status\"<>%2)").arg(tsCompleted).arg(tsArchived));
    t.SetFiltered(true);
    t.SetIndexName(QStringLiteral("ByNextSend"));
    t.First();
    Log(QStringLiteral("tblMailSched Count: %1").arg(t.RecordCount()));
    if (t.Eof()) {
      r.Complete = true;
      return r;
    }
    if (!MachineMaySend(In.MachineSendingRights, In.UserStarted ? TSendKind::UserStarted : TSendKind::Scheduled)) {
      Log(QStringLiteral("No sending rights"));
      return r;
    }
    if (IsSendingPaused()) {
      Log(QStringLiteral("All sending is paused for %1 minutes").arg(GetSendingPauseMinutes()));
      r.Delta = qint64(GetSendingPauseMinutes()) * 60;
      return r;
    }
    const TDateTime now = CurrentDateTime();
    QString outboxReason, maxReason;
    bool amazon = false;
    for (; !t.Eof(); t.Next()) {
      TField* typeField = t.FieldByName("MessageType");
      const int type = typeField->AsInteger();
      TField* statusField = t.FieldByName("Status");
      const int status = statusField->AsInteger();
      const TDateTime nextSend = DateTimeField(t, "NextSend");
      // -1: the recipients are not counted yet.
      const qint64 total = std::max(0, IntOf(t, "RecipientTotalExSkipped"));
      const qint64 remaining = std::max<qint64>(0, total - IntOf(t, "RecipientSent"));
      Log(QStringLiteral("Record %1: type %2, status %3").arg(t.RecNo()).arg(type).arg(status));
      if (type == 2 || type == 3) {
        ++c.AutomatedCount;
        if (nextSend <= now) {
          ++c.OutboxCount;
          c.RemainingRecipients += remaining;
        }
      } else if (!typeField->IsNull()) {
        ++c.OutboxCount;
        c.RemainingRecipients += remaining;
      }
      TDateTime next = 0;
      bool waitingForLimits = false;
      int method = 0;
      if (statusField->IsNull()) {
        Log(QStringLiteral("Null Entry"));
      } else if (status == tsError) {
        if (!typeField->IsNull()) ++c.Errors;
      } else if (status == tsCancelled) {
        ++c.Cancelled;
      } else if (status == tsPaused) {
        ++c.Paused;
      } else {
        next = NextSendingForCurrentSendTask(DM, waitingForLimits);
        Log(QStringLiteral("NextDateTime: %1").arg(next));
        if (type == 0 || type == 1 || ((type == 2 || type == 3) && now > nextSend)) {
          ++c.Active;
          c.RecipientsSent += IntOf(t, "RecipientSent");
          c.RecipientsTotal += total;
        }
        method = GetTaskSendMethod(DM);
        if (method == kMethodAmazonSes) amazon = true;
      }
      if (In.ForSending && type != 0) next = 0;
      Log(QStringLiteral("%1 [%2] %3").arg(GetCurrentTaskDisplayName(DM, 0)).arg(IntOf(t, "Index")).arg(next));
      if (next > 0 && next <= now && method == kMethodOutlook && In.DelaySendingWhenOutboxFull &&
          MailClientOutboxFull(!In.SendExtendedMapiMsgsFromOutbox)) {
        if (In.TriggerSendReceiveAfterOLE) MailClientSendAndReceive();
        next = now + std::max(1, In.MinutesDelayBetweenAutomatedResendAttempts) / 1440.0;
        outboxReason = QStringLiteral("Reason: Outlook Outbox contains items\r\n");
      }
      if (next > 0 && waitingForLimits) {
        maxReason = QStringLiteral("Reason: Max delivery count reached\r\n");
        r.MaxCountReason = true;
      }
      if (next > 0) {
        if (next <= now) {
          r.TaskID = IntOf(t, "Index");
          r.Delta = 0;
          c.NextDeliveryText = QStringLiteral("Next delivery coming up...");
          Log(QStringLiteral("SEND NOW"));
          return r;
        }
        qint64 s = std::llround((next - now) * 86400.0);
        if (s < 0) s = -1;
        if (r.Delta == -1 || s < r.Delta) {
          r.Delta = s;
          Log(QStringLiteral("Set result to %1").arg(s));
          if (!In.ForSending) {
            c.NextDeliveryText = QStringLiteral("Next delivery ") + DateTimeToFriendlyText(true, true, next);
            c.NextIsAutomated = type != 0;
            r.Reason = !outboxReason.isEmpty() ? outboxReason : maxReason;
          }
        }
      }
      if (In.ForSending && nextSend > now + 1) return r;
    }
    r.Complete = true;
    c.Reason = r.Reason;
    if (c.Active > 0) c.LimitText = GetSendingLimitStatusText(amazon);
    Log(QStringLiteral("Next Delivery Time (%1): %2").arg(r.TaskID).arg(c.NextDeliveryText));
  } catch (const std::exception& E) {
    Log(QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  return r;
}
