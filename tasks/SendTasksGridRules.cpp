#include "tasks/SendTasksGridRules.h"

#include "foundation/NumberRoutines.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"

namespace {

QString Name(const char* Field) { return SqlName(QLatin1String(Field)); }

bool HoldsControlCharacters(const QString& Text) {
  for (const QChar c : Text)
    if (c.unicode() < 32 || c.unicode() == 127) return true;
  return false;
}

bool IsFinishedStatus(int Status) { return Status == 5 || Status == 7 || Status == 9 || Status == 11 || Status == 13; }

}  // namespace

QString SendTasksViewFilter(int View, TDateTime Now) {
  switch (View) {
    case stvOutbox:
      return QStringLiteral("((%1 in (%2, %3)) OR  ((%1 in (%4,%5)) AND (%6 <= %7))) AND (%8<>%9) AND (%8<>%10)")
          .arg(Name("MessageType"))
          .arg(0)
          .arg(1)
          .arg(2)
          .arg(3)
          .arg(Name("NextSend"), DateTimeToSQLStr(true, Now), Name("Status"))
          .arg(5)
          .arg(13);
    case stvCompleted: return QStringLiteral("(%1=%2)").arg(Name("Status")).arg(5);
    case stvAutomated: return QStringLiteral("(%1 in (%2,%3))").arg(Name("MessageType")).arg(2).arg(3);
    case stvArchived: return QStringLiteral("(%1=%2)").arg(Name("Status")).arg(13);
    default: return QString();
  }
}

std::optional<QString> SendTasksTextFilter(const QString& Text) {
  if (Text.isEmpty()) return QString();
  if (HoldsControlCharacters(Text)) return std::nullopt;
  const QString literal = SqlText(Text + QLatin1Char('*'));
  return QStringLiteral(" AND ( TEXTSEARCH(%1 IN %2) OR TEXTSEARCH(%1 IN %3) OR TEXTSEARCH(%1 IN %4))")
      .arg(literal, Name("Subject"), Name("PlainTextBody"), Name("DisplayRecipients"));
}

QString SendTasksHeading(int View) {
  switch (View) {
    case stvOutbox: return QStringLiteral("Outbox");
    case stvCompleted: return QStringLiteral("Completed Sending Tasks");
    case stvAutomated: return QStringLiteral("Automated Sending Tasks");
    case stvArchived: return QStringLiteral("Archived Sending Tasks ");
    default: return QString();
  }
}

QString SendTasksViewCaption(int View) {
  switch (View) {
    case stvOutbox: return QStringLiteral("Outbox");
    case stvCompleted: return QStringLiteral("Completed Tasks");
    case stvAutomated: return QStringLiteral("Automated Tasks");
    case stvArchived: return QStringLiteral("Archived Tasks");
    default: return QString();
  }
}

QString SendTasksLayoutName(int View) {
  return View == stvAutomated ? QStringLiteral("_Automated") : QStringLiteral("_Tasks");
}

QString SendTasksCountText(int View, int Count, int AwaitingRecipients, const QString& Note) {
  const QString n = IntToStrSep(Count), s = Count == 1 ? QString() : QStringLiteral("s");
  switch (View) {
    case stvOutbox: {
      QString text = AwaitingRecipients >= 0
                         ? QStringLiteral("%1 sending task%2 with %3 recipients awaiting delivery")
                               .arg(n, s, IntToStrSep(AwaitingRecipients))
                         : QStringLiteral("%1 sending task%2 awaiting delivery").arg(n, s);
      if (!Note.isEmpty()) text += QStringLiteral(" (") + Note + QLatin1Char(')');
      return text;
    }
    case stvCompleted: return QStringLiteral("%1 completed sending task%2").arg(n, s);
    case stvAutomated: return QStringLiteral("%1 automated task%2 awaiting delivery").arg(n, s);
    case stvArchived: return QStringLiteral("%1 archived task%2").arg(n, s);
    default: return QStringLiteral("%1 sending task%2").arg(n, s);
  }
}

QString TaskNumberText(const QVariant& Value) {
  bool ok = false;
  const qint64 n = Value.toString().trimmed().toLongLong(&ok);
  if (!ok || n == -1) return QStringLiteral("Unknown");
  return IntToStrSep(n);
}

QString TaskProgressText(int Sent, int Total, bool Sending, int LivePercent, const QString& LiveText) {
  if (Sending && LivePercent > 0) return QStringLiteral("%1% (%2)").arg(LivePercent).arg(LiveText);
  if (Total < 0) return Sent > 0 ? QStringLiteral("%1 sent").arg(IntToStrSep(Sent)) : QStringLiteral("0%");
  const int sent = qMax(0, qMin(Sent, Total));
  return QStringLiteral("%1% (%2 of %3)").arg(CalcPercent(sent, Total, true)).arg(IntToStrSep(sent), IntToStrSep(Total));
}

QString TaskSuccessRateText(int Success, int Failure) {
  const qint64 s = Success, all = qint64(Success) + Failure;
  if (s <= 0 || all <= 0) return QString();
  if (Failure == 0) return QStringLiteral("%1%").arg(CalcPercent(s, s, true));
  return QStringLiteral("%1% (%2 of %3)").arg(CalcPercent(s, all, true)).arg(IntToStrSep(s), IntToStrSep(all));
}

QString TaskSendCountPerBatchText(int Count, const QVariant& Frequency) {
  if (Count == 0) return QStringLiteral("All recipients");
  bool ok = false;
  int frequency = Frequency.toString().trimmed().toInt(&ok);
  if (!ok) frequency = 1;
  if (frequency == 0) return IntToStrSep(Count) + QStringLiteral(" recipients (manual start)");
  if (frequency > 0) return IntToStrSep(Count) + QStringLiteral(" recipients every ") + MinutesToPeriodText(frequency);
  return QString::number(Count);
}

QString TaskFrequencyText(int Minutes) {
  return Minutes == 0 ? QString() : QStringLiteral("Every ") + MinutesToPeriodText(Minutes);
}

QString TaskResendAfterText(int Days) { return Days == 0 ? QString() : DaysToPeriodText(Days); }

QString TaskPositiveCountText(int Count) { return Count > 0 ? IntToStrSep(Count) : QString(); }

QString TaskNextSendText(const QVariant& Value, int Status, const TNextSendState& State) {
  if (State.Sending || IsFinishedStatus(Status)) return QString();
  bool ok = false;
  const double next = Value.toDouble(&ok);
  if (!ok) return Value.toString();
  if (next < 100) return QString();
  if (next > State.Now) return DateTimeToFriendlyText(true, false, next);
  if (State.PauseEnd > State.Now) return DateTimeToFriendlyText(true, false, State.PauseEnd);
  if (State.HeldByLimits) {
    if (State.LimitsResume > State.Now) return DateTimeToFriendlyText(true, false, State.LimitsResume);
    return QStringLiteral("Pending");
  }
  return QStringLiteral("Overdue");
}

QString DeleteTasksQuestion(int Count, int SingleStatus) {
  if (Count == 1 && (SingleStatus == 5 || SingleStatus == 13)) return QString();
  if (Count == 1) return QStringLiteral("Are you sure you want to delete the selected sending task?");
  return QStringLiteral("Are you sure you want to delete the %1 selected sending tasks?").arg(IntToStrSep(Count));
}

QString ArchiveTasksQuestion(int Count, int SingleStatus) {
  if (Count == 1 && SingleStatus == 5) return QString();
  if (Count == 1)
    return QStringLiteral(
        "If you archive the selected task you will no longer be able to send it. Are you sure you want to continue?");
  return QStringLiteral("If you archive the %1 selected tasks you will no longer be able to send them. Are you sure "
                        "you want to continue?")
      .arg(IntToStrSep(Count));
}
