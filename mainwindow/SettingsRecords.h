#pragma once

// The settings records live with the options logic, which edits them.
#include "dialogs/options/SettingsRecords.h"
