#pragma once

#include "foundation/DateRoutines.h"

// The interval between subscription reminders, from [MessageChecking]
// SendReminderFrequency: a number of months up to 10000; above 10000 a
// number of weeks plus 10000 (10001 one week, 10004 four weeks).

// The frequency reminders are sent with: a value below 1 counts as 12.
int EffectiveReminderFrequency(int Frequency);
// Base moved forward (Direction 1) or back (-1) by one interval; months
// keep the time of day and end on the month's last day when it is shorter.
TDateTime ShiftByReminderInterval(TDateTime Base, int Frequency, int Direction);
