#pragma once

struct TOptionsValues;
struct TOptionsStoreResult;
struct TSettingsRecords;

// The values of the "Sending Email", "ISP Limits" and "Member Sending" pages
// beyond what the OK checks read: loaded from the records and stored back.
void LoadSendingPagesValues(const TSettingsRecords& Records, TOptionsValues& Values);
// Stores into Result's records and its role profiles.
void StoreSendingPagesValues(const TOptionsValues& Values, TOptionsStoreResult& Result);
