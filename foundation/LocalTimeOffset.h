#pragma once

#include <QtGlobal>

#include "foundation/DateRoutines.h"

// Local time's offset from UTC at an instant, as the C library's local time
// gives it (the offset Qt's local date-times use), without asking the C
// library on every call: the offset is kept for the period between the
// system time zone's transitions around the instant, checked against the
// C library at both ends of the period when it is found. A change of TZ
// is seen at the next call, a change of the system's zone file within a
// minute. Each thread keeps its own period.

// The offset in seconds at UtcMSecs (milliseconds since 1970 UTC).
int LocalTimeOffsetAt(qint64 UtcMSecs);
// The date-time value in local time, to the millisecond, of an instant in
// milliseconds since 1970 UTC.
TDateTime EpochMSecsToDateTime(qint64 UtcMSecs);
