#pragma once

#include <QString>

// The [Database] keys of "Settings.ini" that opening a database reads.
struct TDatabaseOpenSettings {
  int DBUsageProfile = 0;
  bool StrictChangeDetection = false;
  bool OptimisticRecordLocking = false;
  bool AllowSubGroups = false;
  bool CompressDBIndexes = true;
};

// The keys of IniFileName; a missing file or key gives the default above.
TDatabaseOpenSettings ReadDatabaseSettings(const QString& IniFileName);

// Strict change detection is on with load mode 3, the setting, or "/SHARE".
bool StrictChangeDetectionInForce(int DBUsageProfile, bool StrictChangeDetection, bool ShareSwitch);
