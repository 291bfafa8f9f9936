#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"

// A delay as the send dialog shows it: a count of its largest whole unit.
struct TDelayDisplay {
  int Count = 0;
  int Unit = 1;  // TDelayUnit
};
// "hour(s)", "day(s)", "week(s)", "month(s)", "year(s)", in unit order.
QStringList DelayUnitNames();
// 336 hours: 2 weeks; 30 hours: 30 hours; 0: 0 days.
TDelayDisplay DelayDisplayOf(int Hours);
// "Then resend every 2 weeks"; an entry without resend shows one week.
QString ResendCaption(int ResendDays);
// The send time: Now, or Now plus Count units.
TDateTime DelayedSendTime(TDateTime Now, bool SendNow, const TDelayDisplay& Delay);
