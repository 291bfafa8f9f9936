#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The start-up switches that opening a database obeys; the main window reads
// them from its command line.
struct TDatabaseSwitches {
  bool Repair = false;       // "/REPAIR": repair every table at the open
  bool Optimize = false;     // "/OPTIMIZE": optimise every table at the open
  bool Rebuild = false;      // "/REBUILD": offer the structure check at the open
  bool CheckDB = false;      // "/CHECKDB": the first open checks the structure
  bool Share = false;        // "/SHARE": strict change detection
  bool OwnSettings = false;  // "/OwnSettings": each database has its own settings
  QString DatabaseFolder;    // "/DB:" with a folder that holds a database, else ''
};

// What opening, creating and closing a database asks of later parts of the
// program. An empty hook does what is named beside it.
struct TDatabaseOpenHooks {
  // Brings an older database (or, with CheckTables, any) to the current
  // version; false when it must not be opened (default: the installed
  // upgrade of DatabaseUpgradeHooks.h).
  std::function<bool(const QString& Folder, int Version, bool CheckTables)> UpgradeDatabase;
  // Imports the oldest database format in Folder into a new database there
  // (default: nothing).
  std::function<void(const QString& Folder)> ImportOldestFormat;
  // The main window: the database was opened and its information read
  // (views, group tree, custom-field columns; default: nothing).
  std::function<void()> DatabaseOpened;
  // The main window enables its database actions when Open (default: nothing).
  std::function<void(bool Open)> UpdateDatabaseActions;
  // The splash window: hide it / whether it shows (defaults: nothing, false).
  std::function<void()> HideSplash;
  std::function<bool()> SplashShowing;
  // The recent list changed: rebuild its menus (default: nothing).
  std::function<void(const QStringList& Folders)> RecentDatabasesChanged;
  // Backs the open database up when it is closed (default: nothing).
  std::function<void()> BackUpMailingList;
  // The database dialogs (empty: those of DatabaseDialogHooks.h). ChooseDatabaseFolder fills
  // Folder; AskNewDatabase fills the new database's folder, name and
  // password ('' for none); AskPassword asks for one database password;
  // AskNewPassword for the password that encrypts the database ('' none).
  std::function<bool(const QString& Caption, const QString& Hint, bool AllowNewFolder, QString& Folder)>
      ChooseDatabaseFolder;
  std::function<bool(QString& Folder, QString& Name, QString& Password)> AskNewDatabase;
  std::function<bool(QString& Password, int Mode)> AskPassword;
  std::function<bool(const QString& CurrentPassword, QString& NewPassword)> AskNewPassword;
};
