#pragma once

#include <QDate>
#include <QString>

#include <functional>

#include "foundation/ProgramSettings.h"

// The backup of the mailing list: the members exported to a dated CSV file
// in the backup folder with copies of the settings files beside it, or, by
// e-mail, a temporary export queued as an automated message.

// The backup folder with a trailing "/": the setting, or the database's
// folder when the setting, upper-cased and stripped of blanks, "%", "/"
// and "\", is empty, "DB" or "DB-FOLDER".
QString BackupFolder(const QString& Setting, const QString& DatabaseFolder);
// "<folder>Backup-<database name>-<yyyy-mm-dd>.csv"; the name is made a
// plain file name first.
QString BackupFileName(const QString& Folder, const QString& DatabaseName, const QDate& Date);
// Copies a settings file without its protected keys (names ending in "X"),
// written in one step with mode 0600. False when it cannot be read or written.
bool CopySettingsWithoutSecrets(const QString& Source, const QString& Dest);
// The name of the copy of a settings file: the extension replaced by "_backup.ini".
QString SettingsBackupName(const QString& Folder, const QString& FileName);

// What the backup needs of the program.
struct TBackupContext {
  TDatabaseBackup Settings;
  QString DatabaseFolder;  // with trailing "/"
  QString DatabaseName;
  QString SettingsFolder;  // with trailing "/"
  QString RemoteAdminCcAddress;  // [Remote_Admin_Commands] RemoteAdminCommandsCcAddress
  std::function<void()> SaveSettings;      // writes all settings first
  std::function<void()> CommenceTimer;     // re-arms the timers so a queued message goes out
  std::function<bool()> OperationCancelled;
};

// BackUpMailingList of the main window (messages through the user-message
// routine).
bool BackUpMailingList(const TBackupContext& Context, bool ShowMessages, bool ShowErrors, bool AsCommandReply);
// Exports the members of Group ('' all) to FileName ('' a new temporary
// "Backup.csv" or "Export.csv") and queues it to Address (a comma list) as an
// automated message. A temporary file is deleted when the export or the
// queueing failed.
bool SendMailingList(const TBackupContext& Context, const QString& Address, const QString& Group,
                     const QString& FileName, bool AsCommandReply, bool IsBackup, bool ShowProgress);
