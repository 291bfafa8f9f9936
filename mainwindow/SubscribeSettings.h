#pragma once

#include "memberdb/SubscribeCommand.h"
#include "memberdb/UnsubscribeCommand.h"

struct TSettingsRecords;

// The settings of the subscribe command and the address rules, taken from
// the program's loaded settings records. UserCanBeAsked tells whether a user
// is there to answer the approval question and the group chooser.
TSubscribeSettings SubscribeSettingsOf(const TSettingsRecords& Records, bool UserCanBeAsked);
TAddressValidationSettings AddressValidationSettingsOf(const TSettingsRecords& Records);
// The settings of the list commands the administrator's removals use.
TListCommandSettings ListCommandSettingsOf(const TSettingsRecords& Records);
