#include "memberdb/DatabaseSettings.h"

#include "foundation/BoolRoutines.h"
#include "foundation/IniFile.h"

TDatabaseOpenSettings ReadDatabaseSettings(const QString& IniFileName) {
  TMemIniFile ini(IniFileName);
  const QString section = QStringLiteral("Database");
  const auto flag = [&](const char* key, bool fallback) {
    return StrToBoolean(ini.ReadString(section, QLatin1String(key), QString()), fallback);
  };
  TDatabaseOpenSettings result;
  bool ok = false;
  const int profile = ini.ReadString(section, QStringLiteral("DBUsageProfile"), QString()).trimmed().toInt(&ok);
  if (ok) result.DBUsageProfile = profile;
  result.StrictChangeDetection = flag("StrictChangeDetection", false);
  result.OptimisticRecordLocking = flag("OptimisticRecordLocking", false);
  result.AllowSubGroups = flag("AllowSubGroups", false);
  result.CompressDBIndexes = flag("CompressDBIndexes", true);
  return result;
}

bool StrictChangeDetectionInForce(int DBUsageProfile, bool StrictChangeDetection, bool ShareSwitch) {
  return DBUsageProfile == 3 || StrictChangeDetection || ShareSwitch;
}
