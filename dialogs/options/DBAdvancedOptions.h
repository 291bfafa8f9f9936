#pragma once

#include <QString>
#include <QStringList>

#include "dialogs/options/SettingsRecords.h"

// The values of the "Advanced Options" window of the database options, read
// from the settings records and stored back on OK.

// The three states of the logging box.
enum class TLoggingBoxState { Unchecked, Checked, Grayed };

struct TDBAdvancedValues {
  // "Disable all logging ...": checked when all three logs are disabled.
  TLoggingBoxState FastDB = TLoggingBoxState::Unchecked;
  bool ConfirmAllSubscribes = false;
  bool SaveSubscribeMessages = false;
  bool IncludeTime = true;
  bool MaximumVacationDaysOn = true;  // the box; the spin holds the days
  int MaximumVacationDays = 90;
  bool GuessFirstLastName = true;
  bool CanJoinMultiple = true;
  bool FixNameCasing = true;
  bool AlwaysShowFailures = true;
  QString IgnoreDomains;
  bool BeepOnCompletingSlowOperation = false;
  int StarStatusCriteria = 0;
  int Star1Status = 10;
  int Star2Status = 25;
  int Star3Status = 50;
  int GrayedMonths = 5;
};

// The days the spin shows while the vacation box is unchecked.
constexpr int kDefaultVacationDays = 90;

// The logging box over the three disabling switches: checked when all are
// on, unchecked when none is, else grayed.
TLoggingBoxState LoggingBoxStateOf(bool DisableHistory, bool DisableStatistics, bool DisableSendingLogs);
// The window's values from the records.
TDBAdvancedValues LoadDBAdvancedValues(const TSettingsRecords& Records);
// Stores Edited into Records; Shown is what the window showed. The logging
// switches change only when the box is not grayed and differs from what was
// shown. Returns the notices to show first (the single-group notice when
// multiple groups were switched off).
QStringList StoreDBAdvancedValues(const TDBAdvancedValues& Shown, const TDBAdvancedValues& Edited,
                                  TSettingsRecords& Records);
// The star status criteria, in the combo's order.
enum TStarStatusCriterion : int {
  sscMessagesSent = 0,
  sscMessagesReceived = 1,
  sscMembershipLength = 2,
  sscUserActivity = 3,
  sscUserResponses = 4,
};
// The unit label beside the star thresholds for a criterion.
QString StarStatusUnit(int Criterion);
// The notice shown when members are restricted to a single group.
QString SingleGroupNotice();
