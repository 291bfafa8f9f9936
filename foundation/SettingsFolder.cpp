#include "foundation/SettingsFolder.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/StringListRoutines.h"
#include "foundation/UserMessages.h"

namespace {
struct TSettingsFolderState {
  QString DatabaseFolder;
  bool OwnSettings = false;
  QString Cached;
};

TSettingsFolderState& State() {
  static TSettingsFolderState state;
  return state;
}
}  // namespace

void SetDatabaseSettings(const QString& DatabaseFolder, bool OwnSettings) {
  State().DatabaseFolder = DatabaseFolder;
  State().OwnSettings = OwnSettings;
  ForgetSettingsFolder();
}

void ForgetSettingsFolder() { State().Cached.clear(); }

bool EachDBHasOwnSettings() { return State().OwnSettings && !State().DatabaseFolder.isEmpty(); }

QString GetProductUserFolder() { return GetUserDataFolder(QStringLiteral("Quorvant"), true); }

QString GetSettingsFolder() {
  TSettingsFolderState& s = State();
  if (!s.Cached.isEmpty()) return s.Cached;
  try {
    const QString folder = EachDBHasOwnSettings()
                               ? AddTrailingBackslash(AddTrailingBackslash(s.DatabaseFolder) + "Config")
                               : GetUserDataFolder(QStringLiteral("Quorvant"), false);
    if (!EnsureFolder(folder, false)) throw EError(QStringLiteral("Cannot create config folder"));
    s.Cached = folder;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SettingsFolder"), "Cannot create config folder: " + ExceptionMessage(e));
    s.Cached = GetAppFolder();
  }
  return s.Cached;
}

QString SettingsFolderPath(const QString& FileName, bool FallBack) {
  const QString path = GetSettingsFolder() + FileName;
  if (FallBack && !FileName.isEmpty() && EachDBHasOwnSettings() && !SafeFileExists(path)) {
    const QString user = GetProductUserFolder() + FileName;
    if (SafeFileExists(user)) return user;
  }
  return path;
}

QString GetSettingsIniFilename() { return SettingsFolderPath(QStringLiteral("Settings.ini")); }

TSettingsListSource LoadSettingsList(QStringList& List, const QString& FileName, const QString& DefaultFile,
                                     const QStringList& BuiltIn) {
  const QString path = SettingsFolderPath(FileName, true);
  if (SafeFileExists(path)) {
    if (LoadListFromFile(List, path)) return TSettingsListSource::SettingsFolder;
  } else if (!DefaultFile.isEmpty()) {
    const QString fallback = GetAppFolder() + DefaultFile;
    if (!SafeFileExists(fallback)) {
      List = BuiltIn;
      return TSettingsListSource::BuiltIn;
    }
    if (LoadListFromFile(List, fallback)) return TSettingsListSource::DefaultFile;
  } else {
    List = BuiltIn;
    return TSettingsListSource::BuiltIn;
  }
  ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered loading %1.").arg(FileName));
  List = BuiltIn;
  return TSettingsListSource::BuiltIn;
}

bool SaveSettingsList(const QStringList& List, const QString& FileName) {
  return SaveListToFile(List, SettingsFolderPath(FileName));
}
