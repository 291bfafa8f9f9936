#pragma once

#include "importexport/ImportContext.h"

struct TSettingsRecords;

// The import routines' settings for a run with nobody to ask (a remote
// command's addresses or script, a watched folder, the check against the
// blocked-address list), from the program's settings.
TImportSettings UnattendedImportSettingsOf(const TSettingsRecords& R);
