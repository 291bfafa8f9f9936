#pragma once

#include <QString>

class TCustomIniFile;

// The maintenance tasks chosen in the optimise dialog and their age limits
// in months (0: all rows). One record per section of "Settings.ini":
// "Optimize_Defaults" for the manual dialog, "Optimize_Settings" for the
// automatic optimisation of the daily run.
struct TOptimizeSettings {
  bool Optimize = true;
  bool Repair = true;
  bool SendingTasks = true;
  int SendingTasksMonths = 3;
  bool SendingLogs = true;
  int SendingLogsMonths = 36;
  bool Statistics = false;
  int StatisticsMonths = 36;
  bool Errors = false;
  int ErrorsMonths = 12;
  bool DBLogs = false;
  int DBLogsMonths = 36;
  bool UpdateCounts = false;
  // Always read from "Optimize_Settings", whichever section the dialog shows.
  bool UpdateUserGroupCounts = false;
  bool CheckForOldTempFiles = true;

  bool operator==(const TOptimizeSettings&) const = default;
};

inline const QString kOptimizeDefaultsSection = QStringLiteral("Optimize_Defaults");
inline const QString kOptimizeSettingsSection = QStringLiteral("Optimize_Settings");
// The section of a mode: automatic works on the automatic settings.
QString OptimizeSection(bool Automatic);

// The largest month count a month box takes.
constexpr int kMaxOptimizeMonths = 1000;

// Reads the keys of Section with their defaults (month counts kept within
// 0..1000), and the two keys that always live in "Optimize_Settings".
TOptimizeSettings LoadOptimizeSettings(TCustomIniFile& Ini, const QString& Section);
// Writes the keys of Section (and the two of "Optimize_Settings").
void SaveOptimizeSettings(TCustomIniFile& Ini, const QString& Section, const TOptimizeSettings& Settings);
