#pragma once

#include <QString>

#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsTable.h"

class TCustomIniFile;

// What the corrections after a load depend on besides the file.
struct TSettingsLoadContext {
  bool SafeMode = false;
  int WindowWidth = 0;           // 0: not known, no upper bound for the properties panel
  int ModePanelWidth = 0;        // the window's current widths
  int PropertiesPanelWidth = 0;
  bool DebugPanelVisible = false;
  bool ProfilesLoaded = false;        // sending profiles were read in this load
  bool WebFormSubjectsFound = false;  // "WebFormSubjects.ddt" was in the settings folder
  QString DatabaseState;              // state text of the open database ('' none)
  QString DatabasePath;
};

// The value rules applied after the tables were read into S: clamped and
// corrected values, defaults that depend on other values or older keys, the
// time rule and the date-format guard. Before holds what S held before the
// load (the group name cache keeps it unless the database state matches).
void ApplyLoadRules(TCustomIniFile& Ini, TSettingsRecords& S, const TSettingsRecords& Before,
                    const TSettingsReadResult& Read, const TSettingsLoadContext& Context);

// What the resolved values of a save depend on besides the records.
struct TSettingsSaveContext {
  QString CurrentModeText;  // the window's current view ('' keeps the loaded one)
  bool DebugLogOn = false;
  QString DatabaseState;
};

// The records as they are written: the values that are written resolved
// replaced by their resolved form. Resolving UseExtendedMAPI may turn it off
// in S itself (for a 64-bit Outlook).
TSettingsRecords ResolvedForSaving(TSettingsRecords& S, const TSettingsSaveContext& Context);

// The folder a backup goes to when none is set: the folder of the older
// BackUpFilename key, else the open database's folder.
QString DefaultBackUpFolder(const QString& OlderBackUpFilename);
