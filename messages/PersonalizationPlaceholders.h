#pragma once

#include <QString>

// The text that the personalization pickers insert for a chosen field.

// The placeholder trimmed and stripped of one leading and one trailing "%";
// in the rest every blank becomes "_" and every "%" becomes "^"; the result
// trimmed and wrapped in "%" again.
QString NormalizeFieldPlaceholder(const QString& Placeholder);
// Prefix + Name normalized the same way, with or without the outer "%"
// signs; '' for an empty name.
QString MakeFieldPlaceholder(const QString& Prefix, const QString& Name, bool WithPercents);

// Periods of a date adjustment.
enum class TDatePeriod { Days, Weeks, Months, Years };
// A date placeholder moved by Amount periods: the placeholder without its
// closing "%", "+" or "-" (Minus), the amount, the period's first letter and
// "%" ("%Date+3d%"). Amount 0 leaves it as it is.
QString DateAdjustedPlaceholder(const QString& Placeholder, bool Minus, int Amount, TDatePeriod Period);
// "%Read_From_File:" + FileName + "%" ("???" while no file is given).
QString ReadFromFilePlaceholder(const QString& FileName);
// "%Group_Join_Date:" + Group + "%" ("???" while no group is given).
QString GroupJoinDatePlaceholder(const QString& Group);
// The field entry takes a date adjustment: %Date%, %CurrentDay%,
// %CurrentMonth%, %CurrentYear%, %DateCode%, or IsCustomField and the
// placeholder holds "Date%".
bool TakesDateAdjustment(const QString& Placeholder, bool IsCustomField);
