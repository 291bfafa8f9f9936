#pragma once

#include <functional>

#include "sending/OtherSendingOptions.h"

struct TSettingsRecords;

// What "Other Sending Options" needs from the program: its settings records
// (null while there are none), the context of the dialog's rules, and the
// saving of the settings after OK.
struct TOtherSendingOptionsHost {
  std::function<TSettingsRecords*()> Records;
  std::function<TOtherSendingContext()> Context;
  std::function<void()> Save;
};

// The records the dialog edits, inside the program's records.
TOtherSendingRecords OtherSendingRecordsOf(TSettingsRecords& Records);

// Opens the dialog through SetOtherSendingOptionsHook, over Host.
void InstallOtherSendingOptionsServices(TOtherSendingOptionsHost Host);
