#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/ProgramSettings.h"

class TCustomIniFile;

// The program-wide sending limits: at most N recipients in M minutes, a
// blocked sending time on chosen days, and the cloud service's rates
// (method 6). Periods are half-open: a period that starts at S and lasts D
// covers S up to but not including S + D, and moments are compared to the
// millisecond, so a check at the very end of a period already counts in the
// next one.

// The blocked sending time; it may pass midnight.
struct TTimeRestriction {
  bool Enabled = false;
  TDateTime StartTime = 0.25;  // time of day
  TDateTime EndTime = 0.75;
  QString DayMask = QStringLiteral("1111111");  // Monday first; "1" blocks that day
  bool AllowAutomated = false;  // automated messages may be sent inside the block
};

// The cloud service's rates and its rolling 24-hour counter.
struct TAmazonLimits {
  int RecipientsPerSecond = 1;
  int RecipientsPerDay = 1000;
  int PeriodSentCount = 0;
  TDateTime PeriodStart = 0;
};

struct TSendingLimitState {
  TSendingCountRestriction Count;
  TTimeRestriction Time;
  TAmazonLimits Amazon;
  bool SendWithoutLimits = false;  // one send tick ignores the count limit and the blocked time
  bool SmtpServerBoundByISPLimits = false;
  int AmazonSmtpMaxRecipPerMessage = 50;
};

// The one state of the program.
TSendingLimitState& SendingLimits();

// Reads / writes the state from / to the main settings file. With
// FreshPeriods (the stored date format differs from the current one) the
// period starts and the period count read as 0.
void LoadSendingLimitSettings(TCustomIniFile& Ini, bool FreshPeriods);
void SaveSendingLimitSettings(TCustomIniFile& Ini);

bool IsMethodBoundByISPLimits(int Method);
bool IsSendingRestricted(int Method, bool Automated);
bool ExceededMaximumSendingCountForPeriod(int Method);
bool IsInBlockedSendingTime(int Method, bool Automated);
bool IsSendingBlockedNow(int Method);
// Counts Count recipients handed over (0 only asks); True while recipients
// remain in the current period. Remaining (when given) gets their number.
bool IncrementSendingCountForCurrentRestrictedPeriod(int Method, int Count, int* Remaining = nullptr);
// The recipients left in the current period, never below 0; 0 also for a
// method no limit binds.
int RecipientsRemainingForCurrentSendingPeriod(int Method);
// The recipients a limit of the sending period still allows the method; -1
// when no limit binds it.
int PeriodRecipientsRemaining(int Method);
TDateTime GetRestrictedPeriodEnd(bool IncludeAmazon, int Method);
TDateTime GetNextTimeWindowStart();
QString GetSendingResumeText(int Method, const QString& DefaultText);
QString GetSendingLimitStatusText(bool IncludeAmazon);
qint64 GetEstimatedSendingSeconds(int Sent, int Total, int Method, const TTimeRestriction& Time,
                                  const TSendingCountRestriction& Count, double SecondsPerRecipient);
QString GetEstimatedSendingTimeText(int Sent, int Total, int Method, double SecondsPerRecipient);
QString GetSendingThroughputText(const TSendingCountRestriction& Count, const TTimeRestriction& Time, bool ShowAll);
QString GetAmazonDailyLimitText();
void ResetRestrictedPeriod();
void ResetAmazonPeriod();
