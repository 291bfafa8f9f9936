#include "dialogs/options/SendingPageRules.h"

#include <algorithm>

namespace {

constexpr int kMinutesADay = 1440;
constexpr int kMinutesAnHour = 60;

}  // namespace

TSendLimitPeriod SendLimitPeriodOf(int Minutes) {
  if (Minutes > 0 && Minutes % kMinutesADay == 0) return {Minutes / kMinutesADay, TSendLimitPeriodUnit::Days};
  if (Minutes <= 0 || Minutes % kMinutesAnHour != 0) return {Minutes, TSendLimitPeriodUnit::Minutes};
  return {Minutes / kMinutesAnHour, TSendLimitPeriodUnit::Hours};
}

int SendLimitPeriodMinutes(const TSendLimitPeriod& Period) {
  switch (Period.Unit) {
    case TSendLimitPeriodUnit::Days: return Period.Value * kMinutesADay;
    case TSendLimitPeriodUnit::Hours: return Period.Value * kMinutesAnHour;
    default: return Period.Value;
  }
}

QString SendLimitPeriodCaption(TSendLimitPeriodUnit Unit) {
  switch (Unit) {
    case TSendLimitPeriodUnit::Days: return QStringLiteral("day(s)");
    case TSendLimitPeriodUnit::Hours: return QStringLiteral("hour(s)");
    default: return QStringLiteral("minute(s)");
  }
}

std::array<bool, 7> SendLimitDayChecks(const QString& Days) {
  std::array<bool, 7> checks{};
  for (int i = 0; i < 7; ++i) checks[i] = i >= Days.size() || Days[i] == u'1';
  return checks;
}

QString SendLimitDayString(const QString& CheckStates) { return CheckStates.left(7); }

bool StaggerSendingAllowed(int Method, int SmtpThreadCount, int InternalConnectionCount) {
  if (Method == kSmtpSendingMethod) return SmtpThreadCount <= 1;
  if (Method == kInternalServerSendingMethod) return InternalConnectionCount <= 1;
  return true;
}

TISPLimitsEnabling ISPLimitsEnablingOf(const TISPLimitsSwitches& S) {
  TISPLimitsEnabling e;
  e.CountControls = S.CountLimit;
  e.Strict = S.CountLimit;
  e.StaggerBox = S.StaggerAllowed;
  e.StaggerDelay = S.StaggerAllowed && S.Stagger;
  e.TimeControls = S.TimeLimit;
  e.ServerNotBound = (S.CountLimit || S.TimeLimit) && S.InternalServer;
  return e;
}

TThroughputDescription ThroughputDescriptionOf(const TSendingCountRestriction& Count, const TTimeRestriction& Time) {
  TThroughputDescription d;
  d.Visible = Count.CountRestrictionEnabled || Time.Enabled;
  const std::array<bool, 7> days = SendLimitDayChecks(Time.DayMask);
  if (Time.Enabled && std::none_of(days.begin(), days.end(), [](bool Day) { return Day; })) {
    d.Text = QStringLiteral("Max Throughput: Invalid Day Selection");
    return d;
  }
  const QString text = GetSendingThroughputText(Count, Time, true);
  d.Text = (Count.CountRestrictionEnabled ? QStringLiteral("Max Throughput: ") : QStringLiteral("Sending Period: ")) +
           text;
  return d;
}
