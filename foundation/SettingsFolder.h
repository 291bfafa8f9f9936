#pragma once

#include <QString>
#include <QStringList>

// The settings folder: the product's per-user data folder, or the "Config"
// folder of the open database while each database has its own settings.
// "Settings.ini" and the list files live there.

// Each database keeps its own settings in DatabaseFolder + "Config/" while
// OwnSettings is set; either way the cached settings folder is forgotten.
void SetDatabaseSettings(const QString& DatabaseFolder, bool OwnSettings);
// Forgets the cached settings folder, so the next call finds it again.
void ForgetSettingsFolder();
// Whether each database has its own settings (see SetDatabaseSettings).
bool EachDBHasOwnSettings();
// The product's per-user data folder with trailing "/", created on demand.
QString GetProductUserFolder();
// The settings folder with trailing "/", created on demand and cached. When
// it cannot be made, "Cannot create config folder: <message>" goes to the
// debug log and the program's folder serves.
QString GetSettingsFolder();
// The settings folder + FileName. With FallBack, while each database has its
// own settings, a file missing there but present in the product's user
// folder is taken from there.
QString SettingsFolderPath(const QString& FileName, bool FallBack = false);
// The full path of "Settings.ini" in the settings folder.
QString GetSettingsIniFilename();

// Where LoadSettingsList found a list.
enum class TSettingsListSource { SettingsFolder, DefaultFile, BuiltIn };

// Fills List by the settings-folder rule: FileName in the settings folder
// wins (even when empty), then DefaultFile (when given) beside the program,
// then BuiltIn. A read error shows "Error encountered loading <FileName>."
// and leaves the built-in entries.
TSettingsListSource LoadSettingsList(QStringList& List, const QString& FileName, const QString& DefaultFile,
                                     const QStringList& BuiltIn);
// Writes List as FileName in the settings folder; false on failure.
bool SaveSettingsList(const QStringList& List, const QString& FileName);
