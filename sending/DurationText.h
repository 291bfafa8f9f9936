#pragma once

#include <QString>

// A duration as "3 hours, 5 minutes", "2 min., 4 sec." (Short) or, with
// AllowDays and more than a day, "1.5 days".
QString SecondsToDurationText(qint64 Seconds, bool Short, bool AllowDays);
