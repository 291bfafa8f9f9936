/*
 * Turns seconds per recipient into an hourly rate, so 0.5 gives 7200; zero, negative, infinite and
 * NaN input gives an empty text.
 */
#include "memberdb/SendingSpeedText.h"

#include <cmath>

#include "foundation/NumberRoutines.h"

QString FormatSendingSpeed(bool Short, double SecondsPerRecipient) {
  if (!(SecondsPerRecipient > 0) || !std::isfinite(SecondsPerRecipient)) return QString();
  const QString perHour = IntToStrSep(RoundHalfEven(3600.0 / SecondsPerRecipient));
  return Short ? QStringLiteral("%1 Recip/Hour").arg(perHour) : QStringLiteral("%1 recipients/hour").arg(perHour);
}
