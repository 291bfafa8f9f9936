#include "incoming/setup/DelayedSendRules.h"

#include "messages/DelayedMessages.h"

namespace {
constexpr int kDefaultResendDays = 7;
constexpr double kHoursPerDay = 24.0;
}  // namespace

QStringList DelayUnitNames() {
  return {QStringLiteral("hour(s)"), QStringLiteral("day(s)"), QStringLiteral("week(s)"), QStringLiteral("month(s)"),
          QStringLiteral("year(s)")};
}

TDelayDisplay DelayDisplayOf(int Hours) {
  TDelayDisplay d;
  d.Unit = GetDelayUnit(Hours);
  d.Count = HoursToDelayCount(Hours, d.Unit);
  return d;
}

QString ResendCaption(int ResendDays) {
  return QStringLiteral("Then resend every %1").arg(DelayDaysToText(ResendDays > 0 ? ResendDays : kDefaultResendDays));
}

TDateTime DelayedSendTime(TDateTime Now, bool SendNow, const TDelayDisplay& Delay) {
  if (SendNow) return Now;
  return Now + DelayCountToHours(Delay.Count, Delay.Unit) / kHoursPerDay;
}
