#include "memberdb/DatabaseDialogHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<bool(const QString&, const QString&, bool, QString&)> gChooseFolder{"SetChooseDatabaseFolderHook",
                                                                                "the database folder chooser"};
TServiceHook<bool(QString&, QString&, QString&)> gAskNewDatabase{"SetAskNewDatabaseHook", "the new-database window"};
TServiceHook<bool(QString&, int)> gAskPassword{"SetAskPasswordHook", "the database password prompt"};
TServiceHook<bool(const QString&, QString&)> gAskNewPassword{"SetAskNewPasswordHook", "the database encryption window"};
TServiceHook<bool()> gSaveSettings{"SetSaveProgramSettingsHook", "the saving of the program's settings"};
TServiceHook<void(bool)> gSettingsLocation{"SetChangeSettingsLocationHook", "the settings location"};

}  // namespace

void SetChooseDatabaseFolderHook(std::function<bool(const QString&, const QString&, bool, QString&)> Hook) {
  gChooseFolder.Set(std::move(Hook));
}
bool ChooseDatabaseFolderDialog(const QString& Caption, const QString& Hint, bool AllowNewFolder, QString& Folder) {
  return gChooseFolder.Provided() && gChooseFolder(Caption, Hint, AllowNewFolder, Folder);
}

void SetAskNewDatabaseHook(std::function<bool(QString&, QString&, QString&)> Hook) {
  gAskNewDatabase.Set(std::move(Hook));
}
bool AskNewDatabaseDialog(QString& Folder, QString& Name, QString& Password) {
  return gAskNewDatabase.Provided() && gAskNewDatabase(Folder, Name, Password);
}

void SetAskPasswordHook(std::function<bool(QString&, int)> Hook) { gAskPassword.Set(std::move(Hook)); }
bool AskPasswordDialog(QString& Password, int Mode) { return gAskPassword.Provided() && gAskPassword(Password, Mode); }

void SetAskNewPasswordHook(std::function<bool(const QString&, QString&)> Hook) { gAskNewPassword.Set(std::move(Hook)); }
bool AskNewPasswordDialog(const QString& CurrentPassword, QString& NewPassword) {
  return gAskNewPassword.Provided() && gAskNewPassword(CurrentPassword, NewPassword);
}

void SetSaveProgramSettingsHook(std::function<bool()> Hook) { gSaveSettings.Set(std::move(Hook)); }
bool SaveProgramSettings() { return gSaveSettings.Provided() && gSaveSettings(); }

void SetChangeSettingsLocationHook(std::function<void(bool)> Hook) { gSettingsLocation.Set(std::move(Hook)); }
void ChangeSettingsLocation(bool EachDBHasOwnSettings) {
  if (gSettingsLocation.Provided()) gSettingsLocation(EachDBHasOwnSettings);
}
