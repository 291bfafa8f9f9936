#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/StopDeliveryConditions.h"

// Delayed-message task files (".skd", and campaigns as ".xcamp"): section
// "Global_Settings" describes the list, every other section is one
// follow-up message sent DelayHours after its starting event and repeated
// every ResendDays days when that is positive.

// Delay units: 0 hours, 1 days, 2 weeks, 3 months (30 days), 4 years (365 days).
enum TDelayUnit : int { duHours = 0, duDays = 1, duWeeks = 2, duMonths = 3, duYears = 4 };

// The largest unit that divides Hours (days for 0).
int GetDelayUnit(int Hours);
// Hours in whole units of Unit / Count units in hours.
int HoursToDelayCount(int Hours, int Unit);
int DelayCountToHours(int Count, int Unit);
// The unit and count of a resend interval in days (at least days).
int DaysToDelayUnit(int Days);
int DaysToDelayCount(int Days, int Unit);
// Count units as whole days.
int ResendCountToDays(int Count, int Unit);
// "immediately", "1 hour", "2 days", "3 weeks" ... in the largest whole unit.
QString DelayHoursToText(int Hours);
QString DelayDaysToText(int Days);

// The follow-up of Section: its delay (1 hour when missing or not a number),
// message file and resend interval (0). True when it is active and names a
// message file. A file that cannot be read gives False and, with
// ShowErrors, an error box.
bool LoadDelayedMessageTask(const QString& FileName, const QString& Section, int& DelayHours, bool ShowErrors,
                            QString& MessageFile, int& ResendDays);
// The list's global settings; a missing number reads as 0, LastUsed as 0
// when it does not parse. When the file cannot be read the name is emptied,
// the stop conditions cleared, and with ShowErrors an error box shown;
// the result is then False.
bool LoadDelayedMessageTaskSettings(const QString& FileName, QString& Name, TStopDeliveryConditions& StopConditions,
                                    bool ShowErrors, TDateTime& LastUsed, bool& DelayRecipientGeneration,
                                    int& SendingProfileID);
// Writes the global settings with today as LastUsed, "|" in the name as
// "!"; the other sections stay as they are. On failure an error box and False.
bool SaveDelayedMessageTaskSettings(const QString& FileName, const QString& Name,
                                    const TStopDeliveryConditions& StopConditions, bool DelayRecipientGeneration,
                                    int SendingProfileID);
