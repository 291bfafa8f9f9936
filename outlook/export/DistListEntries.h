#pragma once

#include <QString>

class TCustomIniFile;

// The [DistributionLists] section of the settings file: per group the entry
// ID of the distribution list last made for it.

extern const QString kDistListSection;  // "DistributionLists"

// The group name as a key: "%", "=", ";", "#", "[", "]", '"', control
// characters and blanks at either end written as "%" and two hex digits,
// so that any name gives one key of its own that the file keeps intact.
QString DistListKey(const QString& GroupName);
// The entry ID stored for the group; '' for none.
QString ReadDistListEntryID(TCustomIniFile& Ini, const QString& GroupName);
void WriteDistListEntryID(TCustomIniFile& Ini, const QString& GroupName, const QString& EntryID);
