#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// Dates in the member database's SQL texts, independent of the user's
// locale; with Quote as a quoted SQL text.

// "yyyy-mm-dd".
QString DateToSQLStr(bool Quote, TDateTime Date);
// "yyyy-mm-dd hh:mm:ss am" (12-hour clock).
QString DateTimeToSQLStr(bool Quote, TDateTime DateTime);
