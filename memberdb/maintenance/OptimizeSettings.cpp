/*
 * Loads and saves the optimise settings by walking tables that pair an ini key with a field of
 * TOptimizeSettings. Both directions use the same tables, so a new setting needs a field and one
 * table row.
 */
#include "memberdb/maintenance/OptimizeSettings.h"

#include <algorithm>

#include "foundation/IniRoutines.h"

namespace {

// Field is a pointer to member: s.*k.Field is the flag in s that belongs to Key.
struct TBoolKey {
  const char* Key;
  bool TOptimizeSettings::*Field;
};
struct TMonthKey {
  const char* Key;
  int TOptimizeSettings::*Field;
};

// The key texts are what stands in saved ini files; a renamed key is no longer found and its
// setting falls back to the default.
constexpr TBoolKey kBoolKeys[] = {
    {"Optimize", &TOptimizeSettings::Optimize},         {"Repair", &TOptimizeSettings::Repair},
    {"SendingTasks", &TOptimizeSettings::SendingTasks}, {"SendingLogs", &TOptimizeSettings::SendingLogs},
    {"Statistics", &TOptimizeSettings::Statistics},     {"Errors", &TOptimizeSettings::Errors},
    {"DBLogs", &TOptimizeSettings::DBLogs},             {"UpdateCounts", &TOptimizeSettings::UpdateCounts},
};
constexpr TMonthKey kMonthKeys[] = {
    {"SendingTasks_Months", &TOptimizeSettings::SendingTasksMonths},
    {"SendingLogs_Months", &TOptimizeSettings::SendingLogsMonths},
    {"Statistics_Months", &TOptimizeSettings::StatisticsMonths},
    {"Errors_Months", &TOptimizeSettings::ErrorsMonths},
    {"DBLogs_Months", &TOptimizeSettings::DBLogsMonths},
};
// These two are read from and written to kOptimizeSettingsSection whatever section the caller
// names, so saving the defaults changes them for automatic runs too.
constexpr TBoolKey kAutomaticKeys[] = {
    {"UpdateUserGroupCounts", &TOptimizeSettings::UpdateUserGroupCounts},
    {"CheckForOldTempFiles", &TOptimizeSettings::CheckForOldTempFiles},
};

}  // namespace

QString OptimizeSection(bool Automatic) { return Automatic ? kOptimizeSettingsSection : kOptimizeDefaultsSection; }

TOptimizeSettings LoadOptimizeSettings(TCustomIniFile& Ini, const QString& Section) {
  // A fresh object supplies the fallback for each missing key, so the defaults are kept in the
  // struct alone.
  const TOptimizeSettings defaults;
  TOptimizeSettings s;
  for (const TBoolKey& k : kBoolKeys) s.*k.Field = ReadIniBool(Ini, Section, k.Key, defaults.*k.Field);
  // Out-of-range values are pulled to the nearest limit: a stored -3 becomes 0, which the
  // deletions take as every row.
  for (const TMonthKey& k : kMonthKeys)
    s.*k.Field = std::clamp(ReadIniInteger(Ini, Section, k.Key, defaults.*k.Field), 0, kMaxOptimizeMonths);
  for (const TBoolKey& k : kAutomaticKeys)
    s.*k.Field = ReadIniBool(Ini, kOptimizeSettingsSection, k.Key, defaults.*k.Field);
  return s;
}

void SaveOptimizeSettings(TCustomIniFile& Ini, const QString& Section, const TOptimizeSettings& Settings) {
  for (const TBoolKey& k : kBoolKeys) WriteIniBool(Ini, Section, k.Key, Settings.*k.Field);
  // Written as given; the range is applied on loading.
  for (const TMonthKey& k : kMonthKeys) WriteIniInteger(Ini, Section, k.Key, Settings.*k.Field);
  for (const TBoolKey& k : kAutomaticKeys) WriteIniBool(Ini, kOptimizeSettingsSection, k.Key, Settings.*k.Field);
}
