#pragma once

#include <utility>
#include <vector>

#include "foundation/DateRoutines.h"

class TdmML;

// The birthday greetings of the daily run: the members whose birthday falls
// on one of the days FromDate to ToDate get the greeting of the messages
// subsystem.

// The month-day ranges (month x 100 + day, both ends included) that hold
// the birthdays of the days From to To: a window across New Year is split
// at 31 December, a window that starts on 1 March of a common year takes in
// 29 February, a year or more is every day. Empty when From is after To.
std::vector<std::pair<int, int>> BirthdayMonthDayRanges(TDateTime FromDate, TDateTime ToDate);

// Only while SendBirthdayGreetings is on: hands every member with a birthday
// in the window to the greeting sender. True when at least one member was
// due. Never raises; errors (the sender missing among them) are logged.
bool SendBirthdayGreetings(TdmML& DM, TDateTime FromDate, TDateTime ToDate);
