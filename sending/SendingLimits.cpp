#include "sending/SendingLimits.h"

#include <QTime>

#include <algorithm>
#include <cmath>

#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/SettingKeys.h"
#include "foundation/SettingsRoutines.h"
#include "sending/DurationText.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"

namespace {

const QString kRestrictions = QStringLiteral("SendingRestrictions");
constexpr qint64 kMsPerDay = 86400000;

// A date-time value as whole milliseconds, so that a period end computed
// from its start and length compares exactly with a clock reading.
qint64 ToMs(TDateTime Value) { return std::llround(Value * double(kMsPerDay)); }
TDateTime FromMs(qint64 Ms) { return double(Ms) / double(kMsPerDay); }
qint64 NowMs() { return ToMs(CurrentDateTime()); }

const TSendingLimitState& State() { return SendingLimits(); }

bool IsAmazonMethod(int Method) { return Method == 6; }

qint64 CountPeriodEndMs() {
  const TSendingCountRestriction& c = State().Count;
  return ToMs(c.CountRestrictionPeriodStart) + qint64(c.CountRestrictionPerMinutes) * 60000;
}

qint64 AmazonPeriodEndMs() { return ToMs(State().Amazon.PeriodStart) + kMsPerDay; }

qint64 PeriodEndMs(bool IncludeAmazon, int Method) {
  qint64 end = CountPeriodEndMs();
  if (IncludeAmazon && IsAmazonMethod(Method)) end = std::max(end, AmazonPeriodEndMs());
  return end;
}

// Now lies inside the blocked period of a marked day, whatever else applies.
bool InBlockedPeriodNow(const TTimeRestriction& T) {
  return IsInSchedule(T.DayMask, CurrentDateTime(), T.StartTime, T.EndTime);
}

QString FriendlyText(qint64 Ms) { return DateTimeToFriendlyText(true, false, FromMs(Ms)); }

QString BoolText(bool B) { return B ? QStringLiteral("True") : QStringLiteral("False"); }

// Hours a day outside the blocked period (24 when the block is off).
double FreeHoursADay(const TTimeRestriction& T) {
  if (!T.Enabled) return 24;
  const double start = TimeOfDateTime(T.StartTime).msecsSinceStartOfDay() / double(kMsPerDay);
  const double end = TimeOfDateTime(T.EndTime).msecsSinceStartOfDay() / double(kMsPerDay);
  const double blocked = start < end ? end - start : 1 - start + end;
  return 24 - blocked * 24;
}

int BlockedDays(const TTimeRestriction& T) {
  if (!T.Enabled) return 7;
  return int(T.DayMask.count(u'1'));
}

QTime ReadTime(TCustomIniFile& Ini, const QString& Key) {
  const QString text = Ini.ReadString(kRestrictions, Key, QString()).trimmed();
  for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"), QStringLiteral("h:mm:ss AP"),
                                QStringLiteral("h:mm AP")}) {
    const QTime t = QTime::fromString(text, format);
    if (t.isValid()) return t;
  }
  return QTime();
}

TDateTime TimeValue(const QTime& T) { return T.msecsSinceStartOfDay() / double(kMsPerDay); }

}  // namespace

TSendingLimitState& SendingLimits() {
  static TSendingLimitState state;
  return state;
}

void LoadSendingLimitSettings(TCustomIniFile& Ini, bool FreshPeriods) {
  TSendingLimitState& s = SendingLimits();
  ReadSettings(Ini, s.Count);
  TTimeRestriction& t = s.Time;
  t.Enabled = ReadIniBool(Ini, kRestrictions, QStringLiteral("TimeRestrictionEnabled"), false);
  const QTime start = ReadTime(Ini, QStringLiteral("TimeRestrictionStartTime"));
  const QTime end = ReadTime(Ini, QStringLiteral("TimeRestrictionEndTime"));
  if (start.isValid() && end.isValid()) {
    t.StartTime = TimeValue(start);
    t.EndTime = TimeValue(end);
  } else {
    t.StartTime = TimeValue(QTime(6, 0));
    t.EndTime = TimeValue(QTime(18, 0));
    t.Enabled = false;
  }
  t.DayMask = ReadIniString(Ini, kRestrictions, QStringLiteral("TimeRestrictionDays"), QStringLiteral("1111111"));
  t.AllowAutomated = ReadIniBool(Ini, kRestrictions, QStringLiteral("TimeRestrictionAllowAutomated"), false);
  TAmazonLimits& a = s.Amazon;
  a.RecipientsPerSecond = ReadIniInteger(Ini, kRestrictions, QStringLiteral("AmazonMaxRecipPerSecond"), 1);
  a.RecipientsPerDay = ReadIniInteger(Ini, kRestrictions, QStringLiteral("AmazonMaxRecipientsPerDay"), 1000);
  // The settings files' date form, as the settings window writes it; the locale's form is still read.
  ReadSettingDate(Ini, kRestrictions, QStringLiteral("AmazonPeriodStart"), a.PeriodStart, 0);
  a.PeriodSentCount = ReadIniInteger(Ini, kRestrictions, QStringLiteral("AmazonPeriodSentCount"), 0);
  s.SmtpServerBoundByISPLimits =
      ReadIniBool(Ini, QStringLiteral("Servers"), QStringLiteral("SmtpServerBoundByISPLimits"), false);
  s.AmazonSmtpMaxRecipPerMessage =
      ReadIniInteger(Ini, QStringLiteral("Sending"), QStringLiteral("AmazonSmtpMaxRecipPerMessage"), 50);
  if (FreshPeriods) {
    s.Count.CountRestrictionPeriodStart = 0;
    s.Count.CountRestrictionSentCountForPeriod = 0;
    a.PeriodStart = 0;
  }
}

void SaveSendingLimitSettings(TCustomIniFile& Ini) {
  const TSendingLimitState& s = SendingLimits();
  WriteSettings(Ini, s.Count);
  const TTimeRestriction& t = s.Time;
  WriteIniBool(Ini, kRestrictions, QStringLiteral("TimeRestrictionEnabled"), t.Enabled);
  Ini.WriteString(kRestrictions, QStringLiteral("TimeRestrictionStartTime"),
                  TimeOfDateTime(t.StartTime).toString(QStringLiteral("HH:mm:ss")));
  Ini.WriteString(kRestrictions, QStringLiteral("TimeRestrictionEndTime"),
                  TimeOfDateTime(t.EndTime).toString(QStringLiteral("HH:mm:ss")));
  Ini.WriteString(kRestrictions, QStringLiteral("TimeRestrictionDays"), t.DayMask);
  WriteIniBool(Ini, kRestrictions, QStringLiteral("TimeRestrictionAllowAutomated"), t.AllowAutomated);
  const TAmazonLimits& a = s.Amazon;
  WriteIniInteger(Ini, kRestrictions, QStringLiteral("AmazonMaxRecipPerSecond"), a.RecipientsPerSecond);
  WriteIniInteger(Ini, kRestrictions, QStringLiteral("AmazonMaxRecipientsPerDay"), a.RecipientsPerDay);
  WriteSettingDate(Ini, kRestrictions, QStringLiteral("AmazonPeriodStart"), a.PeriodStart);
  WriteIniInteger(Ini, kRestrictions, QStringLiteral("AmazonPeriodSentCount"), a.PeriodSentCount);
  WriteIniBool(Ini, QStringLiteral("Servers"), QStringLiteral("SmtpServerBoundByISPLimits"),
               s.SmtpServerBoundByISPLimits);
  WriteIniInteger(Ini, QStringLiteral("Sending"), QStringLiteral("AmazonSmtpMaxRecipPerMessage"),
                  s.AmazonSmtpMaxRecipPerMessage);
}

bool IsMethodBoundByISPLimits(int Method) {
  if (Method == 2) return false;
  if (Method == 5) return State().SmtpServerBoundByISPLimits;
  return true;
}

bool IsSendingRestricted(int Method, bool Automated) {
  if (Method != 0 && !IsMethodBoundByISPLimits(Method)) return false;
  const TTimeRestriction& t = State().Time;
  const bool timeApplies = t.Enabled && !(Automated && t.AllowAutomated);
  return IsCountRestrictionActive(State().Count) || timeApplies;
}

bool ExceededMaximumSendingCountForPeriod(int Method) {
  const QString tag = QStringLiteral("ExceededMaximumSendingCountForPeriod");
  const TSendingLimitState& s = State();
  const bool active = IsCountRestrictionActive(s.Count) && !s.SendWithoutLimits;
  bool result = false;
  if (IsMethodBoundByISPLimits(Method) && active) {
    result = s.Count.CountRestrictionSentCountForPeriod >= s.Count.CountRestrictionMaxRecipients &&
             NowMs() < CountPeriodEndMs();
    AddToDebugLog(tag, QStringLiteral("Recipients Remaining: %1 / %2 (Ends: %3): %4")
                           .arg(s.Count.CountRestrictionSentCountForPeriod)
                           .arg(s.Count.CountRestrictionMaxRecipients)
                           .arg(FriendlyText(CountPeriodEndMs()), BoolText(result)));
  } else if (active) {
    AddToDebugLog(tag, QStringLiteral("Method not bound"));
  }
  if (!result && IsAmazonMethod(Method)) {
    result = NowMs() < PeriodEndMs(true, Method) && s.Amazon.PeriodSentCount > s.Amazon.RecipientsPerDay;
    AddToDebugLog(tag, QStringLiteral("Bound by Amazon: ") + BoolText(result));
  }
  return result;
}

bool IsInBlockedSendingTime(int Method, bool Automated) {
  const TSendingLimitState& s = State();
  if (!IsMethodBoundByISPLimits(Method) || !s.Time.Enabled || s.SendWithoutLimits) return false;
  if (Automated && s.Time.AllowAutomated) return false;
  return InBlockedPeriodNow(s.Time);
}

bool IsSendingBlockedNow(int Method) {
  return ExceededMaximumSendingCountForPeriod(Method) || IsInBlockedSendingTime(Method, false);
}

bool IncrementSendingCountForCurrentRestrictedPeriod(int Method, int Count, int* Remaining) {
  TSendingLimitState& s = SendingLimits();
  if (Remaining) *Remaining = 0;
  if (!IsMethodBoundByISPLimits(Method) || (!IsCountRestrictionActive(s.Count) && !IsAmazonMethod(Method)))
    return true;
  const qint64 now = NowMs();
  // The period ends at its last millisecond; a count at the end moment itself
  // belongs to a new period, as ExceededMaximumSendingCountForPeriod sees it.
  if (now >= CountPeriodEndMs()) ResetRestrictedPeriod();
  if (IsAmazonMethod(Method) && now >= AmazonPeriodEndMs()) ResetAmazonPeriod();
  s.Count.CountRestrictionSentCountForPeriod += Count;
  if (IsAmazonMethod(Method)) s.Amazon.PeriodSentCount += Count;
  int remaining = s.Count.CountRestrictionMaxRecipients - s.Count.CountRestrictionSentCountForPeriod;
  if (IsAmazonMethod(Method)) remaining = std::min(remaining, s.Amazon.RecipientsPerDay - s.Amazon.PeriodSentCount);
  if (s.Count.CountRestrictionStrictLimiting && remaining <= 0) s.Count.CountRestrictionPeriodStart = FromMs(now);
  const QString tag = Count > 0 ? QStringLiteral("IncrementSendingCountForCurrentRestrictedPeriod")
                                : QStringLiteral("RecipientsRemainingForCurrentSendingPeriod");
  AddToDebugLog(tag, QStringLiteral("Recipients Remaining: %1 (%2) -  %3 / %4")
                         .arg(BoolText(remaining > 0))
                         .arg(remaining)
                         .arg(s.Count.CountRestrictionSentCountForPeriod)
                         .arg(s.Count.CountRestrictionMaxRecipients));
  if (IsAmazonMethod(Method))
    AddToDebugLog(tag, QStringLiteral("Amazon Recipients Remaining: %1 / %2")
                           .arg(s.Amazon.PeriodSentCount)
                           .arg(s.Amazon.RecipientsPerDay));
  if (Remaining) *Remaining = remaining;
  return remaining > 0;
}

int PeriodRecipientsRemaining(int Method) {
  const TSendingLimitState& s = SendingLimits();
  if (!IsMethodBoundByISPLimits(Method) || s.SendWithoutLimits) return -1;
  // Amazon's daily quota binds the API and its SMTP alike.
  if (!IsCountRestrictionActive(s.Count) && Method != 6 && Method != 7) return -1;
  return RecipientsRemainingForCurrentSendingPeriod(Method);
}

int RecipientsRemainingForCurrentSendingPeriod(int Method) {
  int remaining = 0;
  IncrementSendingCountForCurrentRestrictedPeriod(Method, 0, &remaining);
  if (remaining < 0) {
    AddToDebugLog(QStringLiteral("RecipientsRemainingForCurrentSendingPeriod"),
                  QStringLiteral("ERROR Invalid Remaining Count: %1").arg(remaining));
    return 0;
  }
  return remaining;
}

TDateTime GetRestrictedPeriodEnd(bool IncludeAmazon, int Method) { return FromMs(PeriodEndMs(IncludeAmazon, Method)); }

TDateTime GetNextTimeWindowStart() {
  const TDateTime now = CurrentDateTime();
  const TDateTime endToday = EncodeDateTime(DateOfDateTime(now), TimeOfDateTime(State().Time.EndTime));
  if (ToMs(endToday) > ToMs(now)) return endToday;
  return EncodeDateTime(DateOfDateTime(now).addDays(1), TimeOfDateTime(State().Time.EndTime));
}

QString GetSendingResumeText(int Method, const QString& DefaultText) {
  if (Method == 0) Method = SendingProfiles().GetSendingMethod(kAutomatedRole);
  const qint64 now = NowMs();
  const bool exceeded = ExceededMaximumSendingCountForPeriod(Method);
  const bool blocked = IsInBlockedSendingTime(Method, false);
  const qint64 end = exceeded ? PeriodEndMs(true, Method) : 0;
  const qint64 resume = blocked ? ToMs(GetNextTimeWindowStart()) : 0;
  if (blocked && resume > now && resume > end) return FriendlyText(resume);
  if (exceeded && end > now) return FriendlyText(end);
  return DefaultText;
}

QString GetSendingLimitStatusText(bool IncludeAmazon) {
  const TSendingLimitState& s = State();
  const qint64 now = NowMs();
  QString text;
  if (IncludeAmazon) {
    const int perDay = s.Amazon.RecipientsPerDay;
    if (now >= AmazonPeriodEndMs()) {
      text += QStringLiteral("\r\nAmazon Limit Remaining: %1 of %2").arg(perDay).arg(perDay);
    } else {
      text += QStringLiteral("\r\nAmazon Limit Period: %1 to %2")
                  .arg(FriendlyText(ToMs(s.Amazon.PeriodStart)), FriendlyText(AmazonPeriodEndMs()));
      text += QStringLiteral("\r\nAmazon Limit Remaining: %1 of %2")
                  .arg(std::max(0, perDay - s.Amazon.PeriodSentCount))
                  .arg(perDay);
    }
  }
  if (IsCountRestrictionActive(s.Count)) {
    const int maximum = s.Count.CountRestrictionMaxRecipients;
    if (now >= CountPeriodEndMs()) {
      text += QStringLiteral("\r\nSending Limit Remaining: %1 of %2").arg(maximum).arg(maximum);
    } else {
      text += QStringLiteral("\r\nSending Limit Period: %1 to %2")
                  .arg(FriendlyText(ToMs(s.Count.CountRestrictionPeriodStart)), FriendlyText(CountPeriodEndMs()));
      text += QStringLiteral("\r\nSending Limit Remaining: %1 of %2")
                  .arg(RecipientsRemainingForCurrentSendingPeriod(0))
                  .arg(maximum);
    }
  }
  if (s.Time.Enabled) {
    const QString until = FriendlyText(ToMs(GetNextTimeWindowStart()));
    if (!InBlockedPeriodNow(s.Time))
      text += QStringLiteral("\r\nSending Status: Enabled");
    else if (s.Time.AllowAutomated)
      text += QStringLiteral("\r\nSending Status: Admin messages disabled until %1").arg(until);
    else
      text += QStringLiteral("\r\nSending Status: Disabled until %1").arg(until);
  }
  return text;
}

qint64 GetEstimatedSendingSeconds(int Sent, int Total, int Method, const TTimeRestriction& Time,
                                  const TSendingCountRestriction& Count, double SecondsPerRecipient) {
  if (Sent == Total) return 0;
  if (SecondsPerRecipient <= 0) SecondsPerRecipient = GetMeasuredDeliveryTime(Method);
  const qint64 remaining = qint64(Total) - Sent;
  const bool bound = IsMethodBoundByISPLimits(Method);
  qint64 result = RoundHalfEven(double(remaining) * SecondsPerRecipient);
  if (bound && IsCountRestrictionActive(Count)) {
    const double perRecipient = Count.CountRestrictionPerMinutes * 60.0 / Count.CountRestrictionMaxRecipients;
    result = std::max(result, RoundHalfEven(double(remaining) * perRecipient));
  }
  if (IsAmazonMethod(Method)) {
    // The slower of the service's two rates.
    const TAmazonLimits& a = State().Amazon;
    double perRecipient = 0;
    if (a.RecipientsPerSecond > 0) perRecipient = 1.0 / a.RecipientsPerSecond;
    if (a.RecipientsPerDay > 0) perRecipient = std::max(perRecipient, 86400.0 / a.RecipientsPerDay);
    result = std::max(result, RoundHalfEven(double(remaining) * perRecipient));
  }
  if (bound && Time.Enabled && result > 0) {
    const qint64 freeSeconds = RoundHalfEven(FreeHoursADay(Time) * 3600);
    if (freeSeconds > 0 && result > freeSeconds)
      result = RoundHalfEven(double(result) / double(freeSeconds) * 86400.0);
  }
  return result;
}

QString GetEstimatedSendingTimeText(int Sent, int Total, int Method, double SecondsPerRecipient) {
  const qint64 seconds =
      GetEstimatedSendingSeconds(Sent, Total, Method, State().Time, State().Count, SecondsPerRecipient);
  return seconds > 0 ? SecondsToDurationText(seconds, false, true) : QString();
}

QString GetSendingThroughputText(const TSendingCountRestriction& Count, const TTimeRestriction& Time, bool ShowAll) {
  const double hoursADay = FreeHoursADay(Time);
  const int blockedDays = BlockedDays(Time);
  if (!IsCountRestrictionActive(Count)) {
    const QString hours = FloatToStrFixed(1, true, hoursADay);
    if (blockedDays == 0 || blockedDays == 7) return QStringLiteral("%1 hours/day").arg(hours);
    const qint64 week = RoundHalfEven(blockedDays * hoursADay + (7 - blockedDays) * 24.0);
    if (ShowAll) return QStringLiteral("%1-%2 hours/day, %3 hours/week").arg(hours).arg(24).arg(week);
    return QStringLiteral("%1 hours/week").arg(week);
  }
  const int maximum = Count.CountRestrictionMaxRecipients;
  const int minutes = Count.CountRestrictionPerMinutes;
  if (minutes > 1440)
    return QStringLiteral("%1/%2 days").arg(IntToStrSep(maximum), FloatToStrFixed(1, false, minutes / 1440.0));
  QString hourText;
  qint64 perHour = 0;
  if (minutes <= 60) {
    perHour = RoundHalfEven(maximum * 60.0 / minutes);
    hourText = QStringLiteral("%1/hour").arg(IntToStrSep(perHour));
  }
  const auto countFor = [&](double hours) -> qint64 {
    if (minutes <= 60) return RoundHalfEven(hours * double(perHour));
    double periods = hours * 60.0 / minutes;
    if (periods > 0 && periods < 1) periods = 1;
    return RoundHalfEven(maximum * periods);
  };
  const qint64 blockedDayCount = countFor(hoursADay);
  const qint64 freeDayCount = countFor(24);
  const QString dayText = blockedDayCount == freeDayCount
                              ? QStringLiteral("%1/day").arg(IntToStrSep(freeDayCount))
                              : QStringLiteral("%1-%2/day").arg(IntToStrSep(blockedDayCount), IntToStrSep(freeDayCount));
  QString weekText;
  if (blockedDays < 7)
    weekText =
        QStringLiteral("%1/week").arg(IntToStrSep(blockedDays * blockedDayCount + (7 - blockedDays) * freeDayCount));
  if (!ShowAll) return hourText.isEmpty() ? dayText : hourText;
  QStringList parts;
  for (const QString& part : {hourText, dayText, weekText})
    if (!part.isEmpty()) parts << part;
  return parts.join(QStringLiteral("; "));
}

QString GetAmazonDailyLimitText() {
  return QStringLiteral("%1/day").arg(IntToStrSep(State().Amazon.RecipientsPerDay));
}

void ResetRestrictedPeriod() {
  TSendingLimitState& s = SendingLimits();
  s.Count.CountRestrictionSentCountForPeriod = 0;
  s.Count.CountRestrictionPeriodStart = CurrentDateTime();
}

void ResetAmazonPeriod() {
  TSendingLimitState& s = SendingLimits();
  s.Amazon.PeriodSentCount = 0;
  s.Amazon.PeriodStart = CurrentDateTime();
}
