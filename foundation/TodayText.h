#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// "TODAY" texts of date values and conditions ("TODAY", "TODAY+7d",
// "Today-1m") and the date offsets they and date placeholders carry.

// The offset in Text: from its first "-" (else "+") on, sign, whole number
// and unit letter (h, d, w, m, y), a trailing "%" dropped, lower-cased; ''
// when there is none or it is malformed.
QString DateOffsetOf(const QString& Text);
// S is "TODAY", or begins with "TODAY+" or "TODAY-" (any case).
bool IsTodayText(const QString& S);
// Now (with the time of day) moved by the offset of a "TODAY" text.
TDateTime TodayTextToDate(const QString& S);
