#pragma once

class TdmML;

// Checks of the current task's send list against the member database: each
// marks pending rows of members (UserID above 0) in one statement over the
// list file, adds the rows marked to the task's SkippedCount and records
// when it ran. Which 1 is the sending copy, any other value the editing copy.
// Errors are logged and, with ShowErrors, shown.

// Members deleted from the database since the list was built: status 9.
void CheckCurrentSendListForUnsubscribers(TdmML& DM, int Which, bool ShowErrors);
// The task's stop conditions (joined group, custom field value, recent
// activity): status 10.
void CheckCurrentSendListForStopConditions(TdmML& DM, int Which, bool ShowErrors);
