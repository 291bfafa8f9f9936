#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// One comparison of a date or date-time column with dates the program holds
// as numbers, so every date enters the statement in the engine's literal
// form. Operators as the member search numbers them: 0 on the day (a range
// with Value2), 1 not on it, 4 before, 5 at most, 6 after, 7 at least, 10
// between, 11 not between. "Before" conditions never match empty dates.
// The condition comes back in parentheses; EError "Unknown evaluator" for
// any other operator.
QString BuildDateCondition(const QString& FieldSQL, int Evaluator, TDateTime Value, TDateTime Value2);
