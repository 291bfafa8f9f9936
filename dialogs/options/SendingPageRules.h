#pragma once

#include <QString>

#include <array>

#include "foundation/ProgramSettings.h"
#include "sending/SendingLimits.h"

// The plain rules of the Options window's "Sending Email" and "ISP Limits"
// pages: how the count period is shown, the day list, which controls are
// enabled and the throughput text.

// The units of "recipients per", in the order of cmbSendLimitPeriod.
enum class TSendLimitPeriodUnit { Minutes, Hours, Days };

// A count period as the page shows it.
struct TSendLimitPeriod {
  int Value = 60;
  TSendLimitPeriodUnit Unit = TSendLimitPeriodUnit::Minutes;
};

// A period divisible by 1440 as days, else one not divisible by 60 as
// minutes, else as hours.
TSendLimitPeriod SendLimitPeriodOf(int Minutes);
// The value times 1, 60 or 1440.
int SendLimitPeriodMinutes(const TSendLimitPeriod& Period);
// The caption of a unit: "minute(s)", "hour(s)", "day(s)".
QString SendLimitPeriodCaption(TSendLimitPeriodUnit Unit);

// The days Monday to Sunday as the day list shows them: a missing character
// counts as checked.
std::array<bool, 7> SendLimitDayChecks(const QString& Days);
// The stored day string: at most seven characters of "1" and "0".
QString SendLimitDayString(const QString& CheckStates);

// Sending methods the stagger rule looks at.
constexpr int kSmtpSendingMethod = 4;
constexpr int kInternalServerSendingMethod = 5;

// Staggering can be switched on unless the administrator's profile sends by
// SMTP with several threads or through the internal server with several
// connections.
bool StaggerSendingAllowed(int Method, int SmtpThreadCount, int InternalConnectionCount);

// The switches of the ISP Limits page.
struct TISPLimitsSwitches {
  bool CountLimit = false;      // "Don't send to more than "
  bool Stagger = false;         // "Stagger delivery"
  bool TimeLimit = false;       // "Don't send between"
  bool StaggerAllowed = true;   // StaggerSendingAllowed at loading
  bool InternalServer = false;  // a chosen profile sends through the internal server
};

// What the switches enable.
struct TISPLimitsEnabling {
  bool CountControls = false;  // limit, period and unit
  bool Strict = false;
  bool StaggerBox = false;
  bool StaggerDelay = false;
  bool TimeControls = false;  // days, both times, "Including automated messages"
  bool ServerNotBound = false;
};
TISPLimitsEnabling ISPLimitsEnablingOf(const TISPLimitsSwitches& Switches);

// The throughput label: shown only while the count or the time box is checked.
struct TThroughputDescription {
  bool Visible = false;
  QString Text;
};
// Count and Time as the page shows them (Count.CountRestrictionEnabled is
// the count box, Time.Enabled the time box).
TThroughputDescription ThroughputDescriptionOf(const TSendingCountRestriction& Count, const TTimeRestriction& Time);
