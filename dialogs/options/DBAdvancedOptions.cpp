/*
 * Converts between the settings records and the values of the advanced database options window.
 * The caller keeps the result of LoadDBAdvancedValues as Shown and passes it with the edited
 * values to StoreDBAdvancedValues. Comparing the two decides about the single-group notice and the
 * logging switches; the other values are simply overwritten from Edited. Nothing is kept between
 * the calls.
 */
#include "dialogs/options/DBAdvancedOptions.h"

TLoggingBoxState LoggingBoxStateOf(bool DisableHistory, bool DisableStatistics, bool DisableSendingLogs) {
  if (DisableHistory && DisableStatistics && DisableSendingLogs) return TLoggingBoxState::Checked;
  if (!DisableHistory && !DisableStatistics && !DisableSendingLogs) return TLoggingBoxState::Unchecked;
  // A mix, such as history disabled while the other two logs are kept, fits neither a set nor a
  // clear box.
  return TLoggingBoxState::Grayed;
}

TDBAdvancedValues LoadDBAdvancedValues(const TSettingsRecords& R) {
  TDBAdvancedValues v;
  // One box stands for three switches in two records: history and statistics under Database,
  // sending logs under GeneralSending.
  v.FastDB = LoggingBoxStateOf(R.Database.DisableHistory, R.Database.DisableStatistics,
                               R.GeneralSending.DisableSendingLogs);
  v.ConfirmAllSubscribes = R.Database.ConfirmAllSubscribes;
  v.SaveSubscribeMessages = R.Database.SaveSubscribeMessages;
  v.IncludeTime = R.Display.IncludeTime;
  // The record has no separate switch: zero or fewer days means off. A stored 0 loads as a clear
  // box with 90 in the spin, and storing that writes 0 again, not 90.
  v.MaximumVacationDaysOn = R.Flags.MaximumVacationDays > 0;
  v.MaximumVacationDays = v.MaximumVacationDaysOn ? R.Flags.MaximumVacationDays : kDefaultVacationDays;
  v.GuessFirstLastName = R.Database.GuessFirstLastName;
  v.CanJoinMultiple = R.Database.MultipleCategorySupport;
  v.FixNameCasing = R.Database.FixNameCasing;
  v.AlwaysShowFailures = R.Flags.AlwaysShowProcessingFailures;
  v.IgnoreDomains = R.Flags.IgnoreDomains;
  v.BeepOnCompletingSlowOperation = R.Display.BeepOnCompletingSlowOperation;
  v.StarStatusCriteria = R.Display.StarStatusCriteria;
  v.Star1Status = R.Display.StarStatus1Star;
  v.Star2Status = R.Display.StarStatus2Star;
  v.Star3Status = R.Display.StarStatus3Star;
  v.GrayedMonths = R.Display.GrayStatus;
  return v;
}

QStringList StoreDBAdvancedValues(const TDBAdvancedValues& Shown, const TDBAdvancedValues& Edited,
                                  TSettingsRecords& R) {
  QStringList notices;
  // Only the change from multiple to single gives the notice, so storing an unchanged single-group
  // setting stays silent.
  if (Shown.CanJoinMultiple && !Edited.CanJoinMultiple) notices << SingleGroupNotice();
  // The thresholds and months are copied as given, with no range or order check here.
  R.Display.StarStatusCriteria = Edited.StarStatusCriteria;
  R.Display.StarStatus1Star = Edited.Star1Status;
  R.Display.StarStatus2Star = Edited.Star2Status;
  R.Display.StarStatus3Star = Edited.Star3Status;
  R.Display.GrayStatus = Edited.GrayedMonths;
  // Clearing the box gives up the number of days, since the zero that means off takes its place.
  R.Flags.MaximumVacationDays = Edited.MaximumVacationDaysOn ? Edited.MaximumVacationDays : 0;
  R.Database.ConfirmAllSubscribes = Edited.ConfirmAllSubscribes;
  R.Database.SaveSubscribeMessages = Edited.SaveSubscribeMessages;
  R.Database.GuessFirstLastName = Edited.GuessFirstLastName;
  R.Database.FixNameCasing = Edited.FixNameCasing;
  R.Database.MultipleCategorySupport = Edited.CanJoinMultiple;
  // A grayed box must not write, because one value for all three switches would wipe out the
  // user's mix. With only history disabled the box loads grayed, and storing it untouched keeps
  // that. Setting it then disables all three, and clearing it enables all three.
  if (Edited.FastDB != TLoggingBoxState::Grayed && Edited.FastDB != Shown.FastDB) {
    const bool disable = Edited.FastDB == TLoggingBoxState::Checked;
    R.Database.DisableHistory = disable;
    R.Database.DisableStatistics = disable;
    R.GeneralSending.DisableSendingLogs = disable;
  }
  R.Flags.AlwaysShowProcessingFailures = Edited.AlwaysShowFailures;
  R.Flags.IgnoreDomains = Edited.IgnoreDomains;
  R.Display.BeepOnCompletingSlowOperation = Edited.BeepOnCompletingSlowOperation;
  R.Display.IncludeTime = Edited.IncludeTime;
  return notices;
}

QString StarStatusUnit(int Criterion) {
  switch (Criterion) {
    case sscMembershipLength: return QStringLiteral("Years");
    case sscUserActivity: return QStringLiteral("Actions");
    case sscUserResponses: return QStringLiteral("Responses");
    // Covers both message criteria and any value outside the list.
    default: return QStringLiteral("Messages");
  }
}

QString SingleGroupNotice() {
  return QStringLiteral(
      "You have specified that members can only belong to a single group.  This change will only affect new "
      "subscriptions to your mailing list.  Existing groups members may already be subscribed to multiple groups.  "
      "To change the group membership of existing mailing list members, select Edit>Group Membership from the main "
      "menu.");
}
