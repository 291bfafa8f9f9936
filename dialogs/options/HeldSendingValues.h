#pragma once

#include <functional>

struct TSettingsRecords;

// Runs Dialog with [Settings] MessageRecipientCount and [MessageChecking]
// SendReminderForUnassignedGroups of Live holding the Options window's
// values; both are put back afterwards, also when Dialog raises.
void RunWithHeldSendingValues(TSettingsRecords& Live, int RecipientsPerMessage, bool SendReminder,
                              const std::function<void()>& Dialog);
