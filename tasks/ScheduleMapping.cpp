/*
 * Translates between the stored values of a sending task and the choices on the scheduling page,
 * in pairs of functions that undo each other for the pause and the resend period. It also decides
 * whether a schedule may be saved and keeps the remembered defaults in an ini section. The
 * functions hold no state; only the last two touch the ini object.
 */
#include "tasks/ScheduleMapping.h"

#include "foundation/IniRoutines.h"
#include "tasks/SendTaskStates.h"

int StartChoiceOfTask(TDateTime NextSend, int Status, TDateTime Now) {
  // The Outbox mark is tested first: as a date it lies before Now, so the next line would take it
  // for "Send now".
  if (NextSendMark(NextSend) == kNextSendOutboxPause || Status == tsPaused) return ssStartManual;
  return NextSend < Now ? ssStartNow : ssStartOnDate;
}

TDateTime NextSendOfStart(int Start, TDateTime Date) {
  if (Start == ssStartManual) return kNextSendOutboxPause;
  if (Start == ssStartOnDate) return Date;
  return kNextSendDueNow;
}

int StatusOfStart(int Start, int RecipientSent) {
  if (Start == ssStartManual) return tsPaused;
  // A task that has sent something goes on as active; it does not return to pending.
  return RecipientSent != 0 ? tsActive : tsPending;
}

TBatchPause BatchPauseOfFrequency(int Frequency) {
  TBatchPause p;
  if (Frequency <= 0) {
    p.Manual = true;
    return p;
  }
  // Days are tried before hours because a multiple of 1440 is also a multiple of 60: 2880 becomes
  // 2 days, not 48 hours. 180 becomes 3 hours and 90 stays 90 minutes.
  if (Frequency % 1440 == 0) return {false, Frequency / 1440, bpDays};
  if (Frequency % 60 == 0) return {false, Frequency / 60, bpHours};
  return {false, Frequency, bpMinutes};
}

int FrequencyOfBatchPause(const TBatchPause& Pause) {
  if (Pause.Manual) return 0;
  switch (Pause.Unit) {
    case bpDays: return Pause.Count * 1440;
    case bpHours: return Pause.Count * 60;
    default: return Pause.Count;
  }
}

TResendPeriod ResendPeriodOfDays(int Days) {
  if (Days <= 0) return {};
  // The largest unit wins when several fit: 210 divides by 30 and by 7 and becomes 7 months. 14
  // becomes 2 weeks and 45 stays 45 days.
  if (Days % 365 == 0) return {true, Days / 365, ruYears};
  if (Days % 30 == 0) return {true, Days / 30, ruMonths};
  if (Days % 7 == 0) return {true, Days / 7, ruWeeks};
  return {true, Days, ruDays};
}

int ResendDaysOfPeriod(const TResendPeriod& Period) {
  if (!Period.On) return 0;
  static const int kDays[] = {1, 7, 30, 365};
  // The array follows the order of TResendUnit, so both must change together. The bounds keep an
  // unknown unit inside it: 9 is taken as years.
  return Period.Count * kDays[qBound(0, Period.Unit, 3)];
}

QString ScheduleSaveRefusal(int Status) {
  if (Status == tsCompleted) return QStringLiteral("This sending task has already been completed.");
  if (Status == tsArchived) return QStringLiteral("This sending task has been archived and cannot be restarted.");
  return QString();
}

TScheduleOKCheck CheckScheduleOK(bool EditMode, int RecipPerMessage, int TaskRecipPerMessage, bool Personalized,
                                 bool ToEnabled, bool ToValid, bool DontShowToAddressWarning) {
  // Going down to 1 recipient per message, or leaving the number as it was, passes even on a
  // personalized task.
  if (EditMode && Personalized && RecipPerMessage != TaskRecipPerMessage && RecipPerMessage > 1)
    return TScheduleOKCheck::PersonalizedNeedsOne;
  if (ToEnabled && !ToValid && !DontShowToAddressWarning) return TScheduleOKCheck::AskForToAddress;
  return TScheduleOKCheck::Pass;
}

TScheduleDefaults ReadScheduleDefaults(TCustomIniFile& Ini) {
  const QString& s = kScheduleDefaultsSection;
  TScheduleDefaults d;
  const int when = ReadIniInteger(Ini, s, QStringLiteral("WhenStart"), ssStartNow);
  // Any number that is not a known start choice falls back to starting now.
  d.WhenStart = when == ssStartOnDate || when == ssStartManual ? when : ssStartNow;
  // The limits apply on reading, so a stored 0 gives 1 here.
  d.SendCount = qBound(1, ReadIniInteger(Ini, s, QStringLiteral("SendCount"), d.SendCount), 1000000);
  d.SendDelay = qBound(1, ReadIniInteger(Ini, s, QStringLiteral("SendDelay"), d.SendDelay), 10000);
  d.SendDelayType = qBound(0, ReadIniInteger(Ini, s, QStringLiteral("SendDelayType"), d.SendDelayType), 2);
  d.BuildRecipListWhenSend = ReadIniBool(Ini, s, QStringLiteral("BuildRecipListWhenSend"), d.BuildRecipListWhenSend);
  d.ManualStart = ReadIniBool(Ini, s, QStringLiteral("ManualStart"), d.ManualStart);
  d.SendAll = ReadIniBool(Ini, s, QStringLiteral("SendAll"), d.SendAll);
  const QString time = ReadIniString(Ini, s, QStringLiteral("SendTime"), QString()).trimmed();
  // The first format that fits ends the loop: "9:05" fits only the last. When none fits, or the
  // text is empty, SendTime stays invalid, which means now.
  for (const char* format : {"HH:mm:ss", "H:mm:ss", "H:mm"}) {
    d.SendTime = QTime::fromString(time, QString::fromLatin1(format));
    if (d.SendTime.isValid()) break;
  }
  return d;
}

void WriteScheduleDefaults(TCustomIniFile& Ini, const TScheduleDefaults& D) {
  const QString& s = kScheduleDefaultsSection;
  WriteIniInteger(Ini, s, QStringLiteral("WhenStart"), D.WhenStart);
  WriteIniBool(Ini, s, QStringLiteral("SendAll"), D.SendAll);
  WriteIniBool(Ini, s, QStringLiteral("ManualStart"), D.ManualStart);
  WriteIniInteger(Ini, s, QStringLiteral("SendCount"), D.SendCount);
  WriteIniInteger(Ini, s, QStringLiteral("SendDelay"), D.SendDelay);
  WriteIniInteger(Ini, s, QStringLiteral("SendDelayType"), D.SendDelayType);
  WriteIniBool(Ini, s, QStringLiteral("BuildRecipListWhenSend"), D.BuildRecipListWhenSend);
  // An invalid time is written as an empty text, which reads back as invalid.
  Ini.WriteString(s, QStringLiteral("SendTime"),
                  D.SendTime.isValid() ? D.SendTime.toString(QStringLiteral("HH:mm:ss")) : QString());
}
