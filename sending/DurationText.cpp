#include "sending/DurationText.h"

#include "foundation/NumberRoutines.h"

namespace {

QString MinutesPart(qint64 Minutes, bool Short) {
  if (Short) return QStringLiteral("%1 min.").arg(Minutes);
  return Minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(Minutes);
}

QString SecondsPart(qint64 Seconds, bool Short) {
  if (Short) return QStringLiteral("%1 sec.").arg(Seconds);
  return Seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(Seconds);
}

}  // namespace

QString SecondsToDurationText(qint64 Seconds, bool Short, bool AllowDays) {
  if (Seconds < 0) return QString();
  if (AllowDays && Seconds > 86400) return FloatToStrFixed(1, true, double(Seconds) / 86400.0) + " days";
  const qint64 hours = Seconds / 3600;
  const qint64 minutes = Seconds % 3600 / 60;
  const qint64 seconds = Seconds % 60;
  const QString minutesTail = minutes > 0 ? ", " + MinutesPart(minutes, Short) : QString();
  if (hours >= 10) return QStringLiteral("%1 hours").arg(hours);
  if (hours >= 2) return QStringLiteral("%1 hours").arg(hours) + minutesTail;
  if (hours == 1) return QStringLiteral("1 hour") + minutesTail;
  if (minutes >= 2) return MinutesPart(minutes, Short);
  if (minutes == 1) return MinutesPart(1, Short) + (seconds > 0 ? ", " + SecondsPart(seconds, Short) : QString());
  return SecondsPart(seconds, Short);
}
