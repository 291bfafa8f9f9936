#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// One follow-up of a delayed-message task file as the follow-up window
// writes it: its message file, delay, resend interval and list entry.

// Picture indexes of a list entry.
constexpr int kDelayedImageSingle = 52;
constexpr int kDelayedImageRecurring = 149;

// "After %s send: %s" (delay text, subject), "Immediately send: %s" for a
// delay of 0 or less, then " (Recurring)" when ResendDays is positive.
QString DelayedMessageDisplayName(int DelayHours, const QString& Subject, int ResendDays);
int DelayedMessageDisplayImage(int ResendDays);
// The subject of MessageFile, its file name without folder when it has
// none, cut to 60 characters with "...".
QString DelayedMessageEntrySubject(const QString& MessageFile);

// The campaign window's send date of a delay from Now: "Immediately" for
// 0 or less, else "Approx. " + the friendly form of Now plus the delay.
QString DelayedSendDateText(int DelayHours, TDateTime Now);

// Writes MessageFile, DelayHours, ResendDays, DisplayName and DisplayImage
// of Section (Active is the list window's); the other sections stay. On
// failure an error box and False.
bool SaveDelayedMessageTask(const QString& TaskFile, const QString& Section, const QString& MessageFile,
                            int DelayHours, int ResendDays);
