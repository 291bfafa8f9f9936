#pragma once

struct TSettingsRecords;

// The settings of the member lookups and current-record accessors
// (MemberRecordServices) taken from the settings records: duplicate
// addresses, name guessing and the star thresholds. Called when the settings
// are loaded and whenever the user changed them; the services' hooks stay.
void LoadMemberRecordSettingsFrom(const TSettingsRecords& Records);
