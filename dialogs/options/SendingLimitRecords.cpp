#include "dialogs/options/SendingLimitRecords.h"

#include "dialogs/options/SettingsRecords.h"
#include "sending/SendingLimits.h"

namespace {

// The state as the records hold it; what only the state knows comes from Base.
TSendingLimitState StateOf(const TSettingsRecords& R, const TSendingLimitState& Base) {
  TSendingLimitState s = Base;
  s.Count = R.CountRestriction;
  s.Time.Enabled = R.TimeRestriction.TimeRestrictionEnabled;
  s.Time.StartTime = R.TimeRestriction.TimeRestrictionStartTime;
  s.Time.EndTime = R.TimeRestriction.TimeRestrictionEndTime;
  s.Time.DayMask = R.TimeRestriction.TimeRestrictionDays;
  s.Time.AllowAutomated = R.TimeRestriction.TimeRestrictionAllowAutomated;
  s.SmtpServerBoundByISPLimits = R.Flags.SmtpServerBoundByISPLimits;
  s.AmazonSmtpMaxRecipPerMessage = R.GeneralSending.AmazonSmtpMaxRecipPerMessage;
  s.Amazon.RecipientsPerSecond = R.Amazon.AmazonMaxRecipPerSecond;
  s.Amazon.RecipientsPerDay = R.Amazon.AmazonMaxRecipientsPerDay;
  s.Amazon.PeriodSentCount = R.Amazon.AmazonPeriodSentCount;
  s.Amazon.PeriodStart = R.Amazon.AmazonPeriodStart;
  return s;
}

void WriteState(const TSendingLimitState& S, TSettingsRecords& R) {
  R.CountRestriction = S.Count;
  R.TimeRestriction.TimeRestrictionEnabled = S.Time.Enabled;
  R.TimeRestriction.TimeRestrictionStartTime = S.Time.StartTime;
  R.TimeRestriction.TimeRestrictionEndTime = S.Time.EndTime;
  R.TimeRestriction.TimeRestrictionDays = S.Time.DayMask;
  R.TimeRestriction.TimeRestrictionAllowAutomated = S.Time.AllowAutomated;
  R.Flags.SmtpServerBoundByISPLimits = S.SmtpServerBoundByISPLimits;
  R.GeneralSending.AmazonSmtpMaxRecipPerMessage = S.AmazonSmtpMaxRecipPerMessage;
  R.Amazon.AmazonMaxRecipPerSecond = S.Amazon.RecipientsPerSecond;
  R.Amazon.AmazonMaxRecipientsPerDay = S.Amazon.RecipientsPerDay;
  R.Amazon.AmazonPeriodSentCount = S.Amazon.PeriodSentCount;
  R.Amazon.AmazonPeriodStart = S.Amazon.PeriodStart;
}

// The state as it was last made equal to the records.
TSendingLimitState& Synced() {
  static TSendingLimitState synced;
  return synced;
}

// Target takes Now's value where Now moved away from Synced.
template <class T>
void TakeChanged(const T& Now, const T& Was, T& Target) {
  if (!(Now == Was)) Target = Now;
}

}  // namespace

void LoadSendingLimitsFrom(const TSettingsRecords& R) {
  SendingLimits() = StateOf(R, SendingLimits());
  Synced() = SendingLimits();
}

void ApplySendingLimitChoices(const TSettingsRecords& R) {
  TSendingLimitState& s = SendingLimits();
  const TSendingLimitState chosen = StateOf(R, s);
  s.Count.CountRestrictionEnabled = chosen.Count.CountRestrictionEnabled;
  s.Count.CountRestrictionMaxRecipients = chosen.Count.CountRestrictionMaxRecipients;
  s.Count.CountRestrictionPerMinutes = chosen.Count.CountRestrictionPerMinutes;
  s.Count.CountRestrictionStrictLimiting = chosen.Count.CountRestrictionStrictLimiting;
  s.Time = chosen.Time;
  s.SmtpServerBoundByISPLimits = chosen.SmtpServerBoundByISPLimits;
  s.SendWithoutLimits = false;
  // The records now hold the running counters of the state.
  TSendingLimitState synced = Synced();
  synced.Count.CountRestrictionEnabled = s.Count.CountRestrictionEnabled;
  synced.Count.CountRestrictionMaxRecipients = s.Count.CountRestrictionMaxRecipients;
  synced.Count.CountRestrictionPerMinutes = s.Count.CountRestrictionPerMinutes;
  synced.Count.CountRestrictionStrictLimiting = s.Count.CountRestrictionStrictLimiting;
  synced.Time = s.Time;
  synced.SmtpServerBoundByISPLimits = s.SmtpServerBoundByISPLimits;
  Synced() = synced;
}

void StoreSendingLimitsInto(TSettingsRecords& R) {
  // What sending changed in the state since the last sync wins; the rest
  // of the records stands, and the state follows the records again.
  const TSendingLimitState& now = SendingLimits();
  const TSendingLimitState& was = Synced();
  TSendingLimitState merged = StateOf(R, now);
  const TSendingCountRestriction &c = now.Count, &cw = was.Count;
  TSendingCountRestriction& cm = merged.Count;
  TakeChanged(c.CountRestrictionEnabled, cw.CountRestrictionEnabled, cm.CountRestrictionEnabled);
  TakeChanged(c.CountRestrictionMaxRecipients, cw.CountRestrictionMaxRecipients, cm.CountRestrictionMaxRecipients);
  TakeChanged(c.CountRestrictionPerMinutes, cw.CountRestrictionPerMinutes, cm.CountRestrictionPerMinutes);
  TakeChanged(c.CountRestrictionStrictLimiting, cw.CountRestrictionStrictLimiting, cm.CountRestrictionStrictLimiting);
  TakeChanged(c.CountRestrictionPeriodStart, cw.CountRestrictionPeriodStart, cm.CountRestrictionPeriodStart);
  TakeChanged(c.CountRestrictionSentCountForPeriod, cw.CountRestrictionSentCountForPeriod,
              cm.CountRestrictionSentCountForPeriod);
  TakeChanged(now.Time.Enabled, was.Time.Enabled, merged.Time.Enabled);
  TakeChanged(now.Time.StartTime, was.Time.StartTime, merged.Time.StartTime);
  TakeChanged(now.Time.EndTime, was.Time.EndTime, merged.Time.EndTime);
  TakeChanged(now.Time.DayMask, was.Time.DayMask, merged.Time.DayMask);
  TakeChanged(now.Time.AllowAutomated, was.Time.AllowAutomated, merged.Time.AllowAutomated);
  TakeChanged(now.SmtpServerBoundByISPLimits, was.SmtpServerBoundByISPLimits, merged.SmtpServerBoundByISPLimits);
  TakeChanged(now.AmazonSmtpMaxRecipPerMessage, was.AmazonSmtpMaxRecipPerMessage, merged.AmazonSmtpMaxRecipPerMessage);
  TakeChanged(now.Amazon.RecipientsPerSecond, was.Amazon.RecipientsPerSecond, merged.Amazon.RecipientsPerSecond);
  TakeChanged(now.Amazon.RecipientsPerDay, was.Amazon.RecipientsPerDay, merged.Amazon.RecipientsPerDay);
  TakeChanged(now.Amazon.PeriodSentCount, was.Amazon.PeriodSentCount, merged.Amazon.PeriodSentCount);
  TakeChanged(now.Amazon.PeriodStart, was.Amazon.PeriodStart, merged.Amazon.PeriodStart);
  WriteState(merged, R);
  SendingLimits() = merged;
  Synced() = merged;
}
