#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// What the program knows of one mailing-list database: the open one, or
// another folder read for a moment.
struct TDatabaseProperties {
  QString DatabasePath;  // as stored or chosen; "DB", "%DB%" or empty: the default folder
  QString DatabaseName;
  int UniqueRecords = 0;
  int DBRecords = 0;
  int Groups = 0;
  bool ContainsExampleEntry = false;
  bool HideNoGroupsWarning = false;
  bool NewDatabase = false;
  TDateTime LastMessageSentDate = 0;
  TDateTime CreateDate = 0;
  TDateTime LastAutoImportBlocking = 0;

  // ResolveDatabaseFolder of DatabasePath.
  QString GetDatabaseFolder() const;
};

// The version every table of a current database carries.
constexpr int CurrentDatabaseVersion = 1802;

// The folder of the database named Name in the product's user data folder,
// with a trailing "/"; Name is made a valid file name unless it is "DB".
QString DefaultDatabasePath(const QString& Name = QStringLiteral("DB"));
// Path with a trailing "/"; empty, "DB" or "%DB%" (with blanks or slashes
// around it, in any case) stand for DefaultDatabasePath().
QString ResolveDatabaseFolder(const QString& Path);

// The information file "qvt_info.ddt" of Folder. A missing DatabaseName reads
// as DefaultName, else "My Mailing List"; zero counts read as a new database.
TDatabaseProperties ReadDatabaseInformation(const QString& Folder, const QString& DefaultName);
QString ReadDatabaseName(const QString& Folder);
// Stores Properties in the information file, keeping its other keys: counts
// the edit, keeps the highest DBRecords ever saved and a stored CreateDate
// (a file without one takes Properties' CreateDate, else now).
// The file is replaced atomically; raises EError when it cannot be written.
void WriteDatabaseInformation(const QString& Folder, const TDatabaseProperties& Properties,
                              const QString& SettingsFolder);
