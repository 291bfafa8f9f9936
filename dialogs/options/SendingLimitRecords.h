#pragma once

struct TSettingsRecords;

// The settings records are what "Settings.ini" holds; the sending limit
// state (SendingLimits()) is what sending obeys. The records fill the state
// when the settings are loaded, the chosen limits replace the state's when
// the Options window stores them, and what sending changed in the state
// goes back into the records before they are saved.

// Every limit and counter of the records into the state.
void LoadSendingLimitsFrom(const TSettingsRecords& Records);
// The chosen limits (count, time, internal-server exemption) into the state,
// keeping its running counters; a pending one-time override ends.
void ApplySendingLimitChoices(const TSettingsRecords& Records);
// What sending changed in the state since the last of these calls goes into
// the records (the running counters); the records' own changes stand. The
// state then equals the records.
void StoreSendingLimitsInto(TSettingsRecords& Records);
