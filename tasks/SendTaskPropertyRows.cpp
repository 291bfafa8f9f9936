#include "tasks/SendTaskPropertyRows.h"

#include <array>
#include <cmath>

#include "foundation/NumberRoutines.h"
#include "memberdb/SendingSpeedText.h"
#include "tasks/TaskAccessors.h"
#include "sending/DurationText.h"

namespace {

const std::array<const char*, kSendTaskPropertyRowCount> kCaptions = {
    "Name",          "Subject",      "Type",         "Created",        "Task ID",      "Recipients",
    "Recipient Count", "Profile",    "Sender",       "Frequency",      "Recipients",   "Status",
    "Sent Count",    "Progress",     "Sending Time", "Time Remaining", "Speed",        "Successful",
    "Responses",     "Unsubscribed", "Undeliverable", "Failed",        "Skipped",      "Paused",
    "Success Rate",  "Message Format", "Body",       "Plain Body",     "Attachments",  "CharSet"};

class TRowWriter {
public:
  TRowWriter(const TSendTaskPropertyValues& V, const TSendTaskPropertyForm& F) : v(V), f(F) {}

  QString Number(qint64 N) const { return f.PlainNumbers ? QString::number(N) : IntToStrSep(N); }
  // n alone, or "n (p%)" of Base.
  QString Count(qint64 N, qint64 Base) const {
    if (f.PlainNumbers || N < 1) return Number(N);
    return QStringLiteral("%1 (%2%)").arg(Number(N)).arg(CalcPercent(N, Base, true));
  }
  QString Type() const {
    if (v.IsSMS) return QStringLiteral("SMS by Administrator");
    const bool recurring = v.AutoResendDays >= 1;
    switch (v.MessageType) {
      case tmtAdminMessage:
        return recurring ? QStringLiteral("Message by Administrator (Recurring)") : QStringLiteral("Message by Administrator");
      case tmtAdminForward: return QStringLiteral("Message Forwarded by Administrator");
      case tmtMemberForward: return QStringLiteral("Member's Message");
      case tmtAutomatedMessage:
        return recurring ? QStringLiteral("Automated Processing Message (Recurring)")
                         : QStringLiteral("Automated Processing Message");
      default: return QString();
    }
  }
  QString Recipients() const {
    QString s = v.DisplayRecipients;
    if (f.Detailed && v.RecipientTotal > 0 && !(v.RecipientTotal == 1 && s.contains(QLatin1Char('@'))))
      s += QStringLiteral(" (%1)").arg(Number(v.RecipientTotal));
    return s;
  }
  QString Frequency() const {
    if (v.MessageType == tmtAutomatedMessage)
      return v.AutoResendDays < 1 ? QStringLiteral("Single delivery")
                                  : QStringLiteral("Resend every ") + DaysToPeriodText(v.AutoResendDays);
    if (v.SendCountPerBatch != 0) {
      if (v.Frequency == 0) return Number(v.SendCountPerBatch) + QStringLiteral(" recipients (manual start)");
      return Number(v.SendCountPerBatch) + QStringLiteral(" recipients every ") + MinutesToPeriodText(v.Frequency);
    }
    return v.LimitText;
  }
  QString PerMessage() const {
    if (v.RecipientTotal == 1 || v.SendRecipPerMessage <= 1) return QStringLiteral("Individual deliveries");
    QString s = QStringLiteral("%1 Recip. per message").arg(v.SendRecipPerMessage);
    if (v.SendField == 0) s += QStringLiteral(" (\"To\" Field)");
    else if (v.SendField == 1) s += QStringLiteral(" (\"Cc\" Field)");
    return s;
  }
  QString Progress() const {
    const int base = v.Base();
    if (base == -1)
      return v.RecipientSent != 0 ? QStringLiteral("%1 sent").arg(Number(v.RecipientSent)) : QStringLiteral("0%");
    const int percent = CalcPercent(v.RecipientSent, base, true);
    if (f.Detailed) return QStringLiteral("%1%  (%2 of %3)").arg(percent).arg(Number(v.RecipientSent), Number(base));
    return QStringLiteral("%1%").arg(percent);
  }
  QString SendingTime() const {
    if (v.RecipientTotal == 1 || v.RecipientSent < 1 || v.SecondsPerRecipient == 0) return QStringLiteral("-");
    return SecondsToDurationText(qint64(std::llround(v.SecondsPerRecipient * v.RecipientSent)), false, true);
  }
  QString TimeRemaining() const {
    if (v.RecipientTotal == 1) return QStringLiteral("-");
    switch (v.Status) {
      case 0: case 1: case 9: case 11: return v.TimeRemainingText;
      default: return QStringLiteral("-");
    }
  }
  QString Speed() const {
    const QString s = FormatSendingSpeed(true, v.SendingSpeed);
    return s.isEmpty() ? QStringLiteral("Unknown") : s;
  }
  QString SuccessRate() const {
    const qint64 success = v.RecipientSentSuccess, failure = v.RecipientSentFailure, bounced = v.BouncedCount;
    if (success + failure == 0) return QString();
    if (!f.Detailed) return QStringLiteral("%1%").arg(CalcPercent(success - bounced, success + failure, true));
    if (bounced < 1)
      return QStringLiteral("%1%  (Successfully Sent: %2, Failed: %3)")
          .arg(CalcPercent(success, success + failure, true))
          .arg(Number(success), Number(failure));
    return QStringLiteral("%1%  (Successfully Sent: %2, Failed: %3, Bounced: %4)")
        .arg(CalcPercent(success - bounced, success + failure, true))
        .arg(Number(success), Number(failure), Number(bounced));
  }

private:
  const TSendTaskPropertyValues& v;
  const TSendTaskPropertyForm& f;
};

}  // namespace

int TSendTaskPropertyValues::Base() const {
  return RecipientTotal == -1 ? -1 : RecipientTotal - (SkippedCount + PausedCount);
}

QString SendTaskPropertyCaption(int Row) {
  return Row >= 0 && Row < kSendTaskPropertyRowCount ? QString::fromLatin1(kCaptions[size_t(Row)]) : QString();
}

QList<TSendTaskPropertyRow> SendTaskPropertyRows(const TSendTaskPropertyValues& V, const TSendTaskPropertyForm& Form) {
  const TRowWriter w(V, Form);
  const int base = V.Base();
  QString name = V.TaskName.isEmpty() ? V.DefaultName : V.TaskName;
  if (Form.Detailed) name += QStringLiteral(" (ID: %1)").arg(V.TaskID);
  const QString sent =
      Form.PlainNumbers ? w.Number(V.RecipientSent) : QStringLiteral("%1 of %2").arg(w.Number(V.RecipientSent), w.Number(base));
  QList<TSendTaskPropertyRow> rows = {
      {0, name},
      {1, V.Subject},
      {3, DateTimeToFriendlyText(true, false, V.TaskCreateDate)},
      {kSendTaskCreatedShortRow, DateToShortText(V.TaskCreateDate)},
      {4, w.Number(V.TaskID)},
      {2, w.Type()},
      {5, w.Recipients()},
      {6, w.Number(V.RecipientTotal)},
      {11, V.StatusText},
      {14, w.SendingTime()},
      {15, w.TimeRemaining()},
      {16, w.Speed()},
      {12, sent},
      {13, w.Progress()},
      {17, w.Number(V.RecipientSentSuccess)},
      {18, w.Count(V.ResponseCount, base)},
      {20, w.Count(V.BouncedCount, base)},
      {19, w.Count(V.UnsubscribedCount, base)},
      {21, w.Count(V.RecipientSentFailure, base)},
      {22, w.Count(V.SkippedCount, V.RecipientTotal)},
      {23, w.Count(V.PausedCount, V.RecipientTotal)},
      {24, w.SuccessRate()},
      {9, w.Frequency()},
      {10, w.PerMessage()},
      {7, V.ProfileName},
      {8, V.SenderText},
  };
  if (Form.WithMessage) {
    rows.append({25, V.HTMLFormat ? QStringLiteral("HTML") : QStringLiteral("Plain Text")});
    rows.append({26, V.Body});
    rows.append({27, V.PlainTextBody});
    rows.append({28, V.Attachments});
    rows.append({29, V.CharSet});
  }
  return rows;
}

QList<TProgressSlice> ProgressPieSlices(const TSendTaskPropertyValues& V, const TProgressCountsKnown& Known) {
  const qint64 pending = qint64(V.Base()) - V.RecipientSentSuccess - V.RecipientSentFailure;
  const auto mark = [](bool known) { return known ? QString() : QStringLiteral(" *"); };
  const QList<TProgressSlice> all = {
      {QStringLiteral("Pending"), pending, QColor(192, 192, 192)},
      {QStringLiteral("Delivered"),
       qint64(V.RecipientSentSuccess) - V.BouncedCount - V.ResponseCount - V.UnsubscribedCount, QColor(0, 128, 0)},
      {QStringLiteral("Responded") + mark(Known.Responded), V.ResponseCount, QColor(0, 0, 255)},
      {QStringLiteral("Failed"), V.RecipientSentFailure, QColor(255, 0, 0)},
      {QStringLiteral("Returned") + mark(Known.Undeliverable), V.BouncedCount, QColor(255, 140, 0)},
      {QStringLiteral("Unsubscribed") + mark(Known.Unsubscribed), V.UnsubscribedCount, QColor(64, 64, 64)},
      {QStringLiteral("Skipped") + mark(Known.Skipped), V.SkippedCount, QColor(128, 0, 0)},
      {QStringLiteral("Paused"), V.PausedCount, QColor(0, 128, 128)},
  };
  QList<TProgressSlice> slices;
  for (const TProgressSlice& s : all)
    if (s.Value > 0) slices << s;
  if (slices.isEmpty()) slices << TProgressSlice{QStringLiteral("Pending"), pending, QColor(128, 128, 128)};
  return slices;
}

QList<TProgressSlice> ProgressBarSlices(const TSendTaskPropertyValues& V, const TProgressCountsKnown& Known) {
  QList<TProgressSlice> bars = {
      {QStringLiteral("Recipients"), V.Base(), QColor(128, 128, 128)},
      {QStringLiteral("Sent"), qint64(V.RecipientSentSuccess) + V.RecipientSentFailure, QColor(255, 140, 0)},
      {QStringLiteral("Delivered") + (Known.Undeliverable ? QString() : QStringLiteral(" *")),
       qint64(V.RecipientSentSuccess) - V.BouncedCount, QColor(0, 128, 0)},
  };
  if (V.ResponseCount > 0)
    bars << TProgressSlice{QStringLiteral("Responded") + (Known.Responded ? QString() : QStringLiteral(" *")),
                           V.ResponseCount, QColor(0, 0, 255)};
  return bars;
}
