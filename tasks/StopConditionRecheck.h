#pragma once

#include "foundation/DateRoutines.h"

class TdmML;

// "Recheck Sending Tasks for Unsubscribers": a task's last checks set back
// so the next sending run checks it again.

// The date a last check becomes: Now minus FrequencyDays minus one day when
// Last lies after Now minus FrequencyDays; Last itself otherwise.
TDateTime RecheckedDate(TDateTime Last, TDateTime Now, int FrequencyDays);

// Walks tblSendTasks from its first row with its filter off and sets back
// LastCheckedUnsubscribed and LastCheckedStopConditions of every task by
// RecheckedDate, posting the rows changed; the filter state is restored
// however it ends. The number of tasks changed.
int RecheckStopConditions(TdmML& DM, TDateTime Now, int FrequencyDays);
