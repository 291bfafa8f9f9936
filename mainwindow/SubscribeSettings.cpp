#include "mainwindow/SubscribeSettings.h"

#include "mainwindow/SettingsRecords.h"

TAddressValidationSettings AddressValidationSettingsOf(const TSettingsRecords& Records) {
  TAddressValidationSettings settings;
  settings.CheckAddressesValid = Records.Flags.CheckAddressesValid;
  settings.AllowVantrelAddresses = Records.GeneralSending.AllowVantrelAddresses;
  settings.IgnoreDomains = Records.Flags.IgnoreDomains;
  return settings;
}

TSubscribeSettings SubscribeSettingsOf(const TSettingsRecords& Records, bool UserCanBeAsked) {
  TSubscribeSettings settings;
  settings.Database = Records.Database;
  settings.Validation = AddressValidationSettingsOf(Records);
  settings.UpdateFieldsOfOldEntry = Records.Flags.UpdateFieldsOfOldEntry;
  settings.Tracking = Records.Tracking;
  settings.DefaultNoMemberSending = Records.MemberSending.DefaultNoMemberSending;
  settings.AllowGroupsContainingSpaces = Records.Commands.AllowGroupsContainingSpaces;
  settings.UserCanBeAsked = UserCanBeAsked;
  return settings;
}

TListCommandSettings ListCommandSettingsOf(const TSettingsRecords& Records) {
  TListCommandSettings commands;
  commands.Subscribe = SubscribeSettingsOf(Records, true);
  commands.AddFailedUnsubscribesToRemovedList = Records.Flags.AddFailedUnsubscribesToRemovedList;
  commands.AckManualEntries = Records.Automated.AckManualEntries;
  commands.DoubleOptInManualEntries = Records.OptIn.DoubleOptInManualEntries;
  return commands;
}
