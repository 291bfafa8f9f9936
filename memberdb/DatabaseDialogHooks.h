#pragma once

#include <QString>

#include <functional>

// The database dialogs as the member database reaches them; the forms of
// gui/memberdb install them. Without a provider each answers "cancelled"
// and logs the missing service once.

// The folder chooser: Folder in (where to start, may be '') and out.
void SetChooseDatabaseFolderHook(
    std::function<bool(const QString& Caption, const QString& Hint, bool AllowNewFolder, QString& Folder)> Hook);
bool ChooseDatabaseFolderDialog(const QString& Caption, const QString& Hint, bool AllowNewFolder, QString& Folder);
// The new-database window: the folder, name and password ('' for none).
void SetAskNewDatabaseHook(std::function<bool(QString& Folder, QString& Name, QString& Password)> Hook);
bool AskNewDatabaseDialog(QString& Folder, QString& Name, QString& Password);
// The password prompt; Mode 1 asks for the confirmation.
void SetAskPasswordHook(std::function<bool(QString& Password, int Mode)> Hook);
bool AskPasswordDialog(QString& Password, int Mode);
// The encryption window: the new password ('' removes it).
void SetAskNewPasswordHook(std::function<bool(const QString& CurrentPassword, QString& NewPassword)> Hook);
bool AskNewPasswordDialog(const QString& CurrentPassword, QString& NewPassword);

// The main window's settings: saves them now (default: false, nothing saved).
void SetSaveProgramSettingsHook(std::function<bool()> Hook);
bool SaveProgramSettings();
// The main window's settings take the new "each database has its own
// settings" choice and are marked for saving (default: nothing).
void SetChangeSettingsLocationHook(std::function<void(bool EachDBHasOwnSettings)> Hook);
void ChangeSettingsLocation(bool EachDBHasOwnSettings);
