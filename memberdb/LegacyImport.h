#pragma once

#include <QString>
#include <functional>

class TdmLegacyDB;
class TdmML;

// The settings the import of an old folder reads.
struct TLegacyImportSettings {
  bool GuessFirstLastName = true;  // [Database] GuessFirstLastName
  bool GuessCountry = true;        // [Database] GuessCountry
  int MessageRecipientCount = 49;  // [Settings] MessageRecipientCount
};

// How an import ended.
enum class TLegacyImportResult { Done, Cancelled, Failed };

// Copies the open old tables and text lists of Legacy into the open database
// of DM in nine tasks, through the member database's own routines, and
// reports the number of members added. A cancel stops at once without the
// closing box; a failure shows the error box. Rows written before stay, and
// the member count reached is logged. MembersAdded (when given) takes it.
TLegacyImportResult ImportLegacyData(TdmLegacyDB& Legacy, const TLegacyImportSettings& Settings,
                                     int* MembersAdded = nullptr);

// Creates a new database in Folder (no name or password), opens it and, when
// it is open, opens the old tables of Folder and imports them. The module of
// the old tables lives for the one import, so no old file stays held.
void CreateDatabaseFromLegacy(TdmML& DM, const QString& Folder, const TLegacyImportSettings& Settings);

// The import command: asks, shows the folder chooser for old folders and
// imports the chosen folder into the open database; after a completed import
// Refresh (the main window's home page and view) runs. True when imported.
bool ImportLegacyDatabase(TdmML& DM, const TLegacyImportSettings& Settings, const std::function<void()>& Refresh);
