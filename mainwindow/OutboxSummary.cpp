#include "mainwindow/OutboxSummary.h"

#include <QStringList>

#include "foundation/NumberRoutines.h"
#include "sending/DurationText.h"

namespace {

constexpr double kYearSeconds = 31536000;

int Progress(const TOutboxCounts& C) { return CalcPercent(C.RecipientsSent, C.RecipientsTotal, false); }

bool RemainingKnown(const TOutboxCounts& C) { return C.SecondsRemaining > 0 && C.SecondsRemaining < kYearSeconds; }

QString NextDelivery(const TOutboxCounts& C) {
  return C.NextIsAutomated ? C.NextDeliveryText + QStringLiteral(" (Automated)") : C.NextDeliveryText;
}

}  // namespace

QString OutboxLabelText(const TOutboxCounts& C) {
  QString text;
  if (C.Active >= 2 && C.RecipientsTotal > 0)
    text = QStringLiteral("%1 Active (%2%)").arg(IntToStrSep(C.Active)).arg(Progress(C));
  else if (C.Active >= 1)
    text = IntToStrSep(C.Active) + QStringLiteral(" Active");
  else if (C.Paused > 0)
    text = IntToStrSep(C.Paused) + QStringLiteral(" Paused");
  else if (C.Cancelled > 0)
    text = IntToStrSep(C.Cancelled) + QStringLiteral(" Cancelled");
  if (C.Errors > 0) {
    const QString errors = IntToStrSep(C.Errors) + QStringLiteral(" in Error");
    text = text.isEmpty() ? errors : text + QStringLiteral(", ") + errors;
  }
  if (text.isEmpty()) text = QStringLiteral("0");
  if (!C.NextDeliveryText.isEmpty()) text += QStringLiteral(".  %1").arg(C.NextDeliveryText);
  return text;
}

QString OutboxHintText(const TOutboxCounts& C) {
  QStringList lines;
  lines << IntToStrSep(C.Active) + QStringLiteral(" Active Tasks");
  if (C.RecipientsTotal > 0)
    lines << QStringLiteral("   Total Progress: %1% (%2 of %3)")
                 .arg(Progress(C))
                 .arg(IntToStrSep(C.RecipientsSent), IntToStrSep(C.RecipientsTotal));
  if (RemainingKnown(C))
    lines << QStringLiteral("   Time Remaining: ") + SecondsToDurationText(qint64(C.SecondsRemaining), false, true);
  lines << QString();
  if (C.Paused > 0) lines << IntToStrSep(C.Paused) + QStringLiteral(" Paused Tasks");
  if (C.Cancelled > 0) lines << IntToStrSep(C.Cancelled) + QStringLiteral(" Cancelled Tasks");
  if (C.Errors > 0) lines << IntToStrSep(C.Errors) + QStringLiteral(" Tasks in Error");
  lines << (C.NextDeliveryText.isEmpty() ? QStringLiteral("No messages awaiting delivery") : NextDelivery(C));
  if (!C.Reason.isEmpty()) lines << C.Reason.trimmed();
  if (C.Active > 0 && !C.LimitText.isEmpty()) lines << C.LimitText;
  return lines.join(QStringLiteral("\r\n"));
}

QString OutboxStatusText(const TOutboxCounts& C) {
  QString text;
  if (C.RecipientsTotal > 0 || RemainingKnown(C)) {
    if (C.RecipientsTotal > 0) text += QStringLiteral("Total Progress: %1%, ").arg(Progress(C));
    if (RemainingKnown(C))
      text += QStringLiteral("Time Remaining: %1, ").arg(SecondsToDurationText(qint64(C.SecondsRemaining), false, true));
  } else {
    if (C.Active > 0) text += QStringLiteral("Active: %1, ").arg(IntToStrSep(C.Active));
    if (C.Paused > 0) text += QStringLiteral("Paused: %1, ").arg(IntToStrSep(C.Paused));
    if (C.Cancelled > 0) text += QStringLiteral("Cancelled: %1, ").arg(IntToStrSep(C.Cancelled));
    if (C.Errors > 0) text += QStringLiteral("Errors: %1, ").arg(IntToStrSep(C.Errors));
  }
  while (!text.isEmpty() && (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(','))))
    text.chop(1);
  return text.contains(QLatin1Char(',')) ? text : QString();
}
