#pragma once

#include <QString>
#include <QTime>

#include "foundation/DateRoutines.h"

class TCustomIniFile;

// The schedule of a sending task as the scheduling options show it, and
// back: the start choice and the NextSend marks, the pause between batches
// and the Frequency minutes, the resend period and AutoResendDays, the
// status to write, the OK checks and the remembered defaults.

// Start choices.
enum TScheduleStart : int { ssStartNow = 0, ssStartOnDate = 1, ssStartManual = 2 };
// Units of the pause after a batch, and of the resend period.
enum TBatchPauseUnit : int { bpMinutes = 0, bpHours = 1, bpDays = 2 };
enum TResendUnit : int { ruDays = 0, ruWeeks = 1, ruMonths = 2, ruYears = 3 };

// The start a task row shows: "Pause in Outbox" for NextSend 19 or Status
// 11; else "Send now" when NextSend lies before Now (the marks do), else
// the date.
int StartChoiceOfTask(TDateTime NextSend, int Status, TDateTime Now);
// NextSend for a start: 123 now, 19 in the Outbox, else Date.
TDateTime NextSendOfStart(int Start, TDateTime Date);
// Status for a start: 11 in the Outbox, else 1 once something was sent, else 0.
int StatusOfStart(int Start, int RecipientSent);

// The pause after each batch: Manual ("until I restart it") or Count Units.
struct TBatchPause {
  bool Manual = false;
  int Count = 1;
  int Unit = bpHours;
  bool operator==(const TBatchPause&) const = default;
};
// Frequency 0 is manual; else the largest unit that divides it evenly.
TBatchPause BatchPauseOfFrequency(int Frequency);
int FrequencyOfBatchPause(const TBatchPause& Pause);

struct TResendPeriod {
  bool On = false;
  int Count = 1;
  int Unit = ruMonths;
  bool operator==(const TResendPeriod&) const = default;
};
// Days above 0 in the largest of 365, 30, 7 that divides them, else days;
// 0 is off with 1 month(s).
TResendPeriod ResendPeriodOfDays(int Days);
int ResendDaysOfPeriod(const TResendPeriod& Period);

// Why a schedule cannot be saved on a task of that Status ('' when it can).
QString ScheduleSaveRefusal(int Status);

// The OK button's checks, in order.
enum class TScheduleOKCheck { Pass, PersonalizedNeedsOne, AskForToAddress };
// EditMode: recipients per message changed above 1 on a personalized task
// is refused; an enabled To address that is not valid asks the question
// unless the warning is switched off.
TScheduleOKCheck CheckScheduleOK(bool EditMode, int RecipPerMessage, int TaskRecipPerMessage, bool Personalized,
                                 bool ToEnabled, bool ToValid, bool DontShowToAddressWarning);

// The defaults of "Scheduled_Sending_Defaults".
struct TScheduleDefaults {
  int WhenStart = ssStartNow;
  int SendCount = 1000;
  int SendDelay = 1;
  int SendDelayType = bpHours;
  bool BuildRecipListWhenSend = true;
  bool ManualStart = false;
  bool SendAll = false;
  QTime SendTime;  // invalid: now
};
inline const QString kScheduleDefaultsSection = QStringLiteral("Scheduled_Sending_Defaults");
// Reads the section; missing or bad values keep their defaults.
TScheduleDefaults ReadScheduleDefaults(TCustomIniFile& Ini);
// Writes the section (the caller writes the file).
void WriteScheduleDefaults(TCustomIniFile& Ini, const TScheduleDefaults& Defaults);
