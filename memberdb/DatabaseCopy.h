#pragma once

#include <QString>

class TdmML;

// Copying and deleting database folders and settings folders. Messages go
// through the user-message routine, progress through the main window's.

// Copies the database files of Source into Dest (made when missing): with
// WithSendLists the sending tasks' send lists too, with CopySettings the
// "Config" sub-folder while each database has its own settings. Unless
// Overwrite, a database file already in Dest asks once whether to overwrite.
// A folder equal to Source, or (unless IsBackup) inside it, is refused
// before anything is written. On a failure or cancel the files this copy created are deleted
// again (none after the user agreed to overwrite), and the folders this copy
// made for Dest when they are empty; errors are shown with ShowErrors. IsBackup picks
// the texts of the backup before an upgrade.
bool CopyDatabase(const QString& Source, const QString& Dest, bool WithSendLists, bool CopySettings, bool ShowErrors,
                  bool Overwrite, bool IsBackup);
// Asks for a folder with the database folder chooser and copies the open
// database there; ShowDone tells where it went.
void CopyDatabaseToFolder(TdmML& Module, bool ShowDone);
// Copies the settings files of Source and its "Responder" and
// "GroupMessages" sub-folders into Dest. With Ask an existing "Settings.ini"
// in Dest asks first and existing files are overwritten (else kept); with
// SaveFirst the program's settings are saved before.
bool CopySettingsFolder(const QString& Source, const QString& Dest, bool ShowErrors, bool SaveFirst, bool Ask);
// Asks for a folder and copies the current settings folder there.
void CopySettingsToFolder(bool ShowDone);
// Deletes the database's own files in Folder (the list tables' files, the
// send lists and the information files; nothing else), its lock file unless
// a running copy holds it, and then Folder when it is empty. False, with a message, on failure or cancel.
bool DeleteDatabase(const QString& Folder);
// The database's files in Folder with the send lists: their number in Count
// and their size in kilobytes as the result; -1 when Folder holds no database.
int CountDatabaseFiles(const QString& Folder, int& Count);
// Whether FileName (a base name) is one of a database folder's own files.
bool IsDatabaseOwnFile(const QString& FileName);
