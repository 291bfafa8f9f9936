#include "dialogs/options/SendingLimitRecords.h"

#include "dialogs/options/SettingsRecords.h"
#include "sending/SendingLimits.h"

namespace {

TTimeRestriction TimeOf(const TTimeRestrictionSettings& S) {
  TTimeRestriction t;
  t.Enabled = S.TimeRestrictionEnabled;
  t.StartTime = S.TimeRestrictionStartTime;
  t.EndTime = S.TimeRestrictionEndTime;
  t.DayMask = S.TimeRestrictionDays;
  t.AllowAutomated = S.TimeRestrictionAllowAutomated;
  return t;
}

}  // namespace

void LoadSendingLimitsFrom(const TSettingsRecords& R) {
  TSendingLimitState& s = SendingLimits();
  s.Count = R.CountRestriction;
  s.Time = TimeOf(R.TimeRestriction);
  s.SmtpServerBoundByISPLimits = R.Flags.SmtpServerBoundByISPLimits;
  s.AmazonSmtpMaxRecipPerMessage = R.GeneralSending.AmazonSmtpMaxRecipPerMessage;
  s.Amazon.RecipientsPerSecond = R.Amazon.AmazonMaxRecipPerSecond;
  s.Amazon.RecipientsPerDay = R.Amazon.AmazonMaxRecipientsPerDay;
  s.Amazon.PeriodSentCount = R.Amazon.AmazonPeriodSentCount;
  s.Amazon.PeriodStart = R.Amazon.AmazonPeriodStart;
}

void ApplySendingLimitChoices(const TSettingsRecords& R) {
  TSendingLimitState& s = SendingLimits();
  const TSendingCountRestriction& c = R.CountRestriction;
  s.Count.CountRestrictionEnabled = c.CountRestrictionEnabled;
  s.Count.CountRestrictionMaxRecipients = c.CountRestrictionMaxRecipients;
  s.Count.CountRestrictionPerMinutes = c.CountRestrictionPerMinutes;
  s.Count.CountRestrictionStrictLimiting = c.CountRestrictionStrictLimiting;
  s.Time = TimeOf(R.TimeRestriction);
  s.SmtpServerBoundByISPLimits = R.Flags.SmtpServerBoundByISPLimits;
  s.SendWithoutLimits = false;
}

void StoreSendingLimitsInto(TSettingsRecords& R) {
  const TSendingLimitState& s = SendingLimits();
  R.CountRestriction = s.Count;
  R.TimeRestriction.TimeRestrictionEnabled = s.Time.Enabled;
  R.TimeRestriction.TimeRestrictionStartTime = s.Time.StartTime;
  R.TimeRestriction.TimeRestrictionEndTime = s.Time.EndTime;
  R.TimeRestriction.TimeRestrictionDays = s.Time.DayMask;
  R.TimeRestriction.TimeRestrictionAllowAutomated = s.Time.AllowAutomated;
  R.Flags.SmtpServerBoundByISPLimits = s.SmtpServerBoundByISPLimits;
  R.Amazon.AmazonMaxRecipPerSecond = s.Amazon.RecipientsPerSecond;
  R.Amazon.AmazonMaxRecipientsPerDay = s.Amazon.RecipientsPerDay;
  R.Amazon.AmazonPeriodSentCount = s.Amazon.PeriodSentCount;
  R.Amazon.AmazonPeriodStart = s.Amazon.PeriodStart;
}
