#pragma once

#include <QString>

struct TDatabaseProperties;

// Folder texts of a database derived from its properties record.

// The database folder, or "%DB%" when it is the default database folder
// (the portable form the settings store).
QString GetDatabaseFolderText(const TDatabaseProperties& Properties);
// The folder of the members' photos: "Photos/" inside the database folder.
QString GetPhotosFolder(const TDatabaseProperties& Properties);
