#pragma once

#include <QString>

#include "incoming/OutlookFolder.h"
#include "outlook/sync/OutlookSyncData.h"

// The contact synchronization's settings of [Outlook_Synchronization] in
// "Settings.ini", with the defaults of a missing key.
struct TOutlookSyncSettings {
  int SyncAction = 0;  // TOutlookSyncKind
  bool FirstSync = true;
  int OutlookOnlyContactAction = 1;
  int QvtOnlyContactAction = 2;
  int ContactChangedInBothAction = 5;
  TOutlookFolder OutlookContactsFolder;  // empty: the default contacts folder
  bool IncludeSubFolders = false;
  QString QVTSyncDatabase;     // "ALL" or the folder of the database the automatic run serves
  QString AddContactsToGroup;  // '' takes the groups from the contacts' categories
  bool SendAcknowledgements = true;
};

// What a run does.
enum TOutlookSyncKind : int { skImport = 0, skExport = 1, skSynchronize = 2 };

extern const QString kOutlookSyncSection;  // "Outlook_Synchronization"

// Reads the record from IniFileName; a stored FirstSync of False reads as
// NewDatabase. A failure ends the reading quietly, the fields not yet read
// keeping their values.
void LoadOutlookSyncSettings(TOutlookSyncSettings& Settings, const QString& IniFileName, bool NewDatabase);
// Writes the record; QVTSyncDatabase other than "ALL" (any case) is written
// as DatabaseFolder. A failure shows "Error encountered saving your Outlook
// Synchronization settings"; False then.
bool SaveOutlookSyncSettings(const TOutlookSyncSettings& Settings, const QString& IniFileName,
                             const QString& DatabaseFolder);

// Whether the automatic run serves the database in DatabaseFolder: "ALL"
// in any case, or the same folder ignoring case and trailing separators.
bool OutlookSyncServesDatabase(const QString& QVTSyncDatabase, const QString& DatabaseFolder);

// The task caption of a run kind; raises "Unknown Action" for another.
QString OutlookSyncTaskCaption(int SyncAction);
// The classification's actions of a run: FirstSync makes any kind an
// import; a run neither interactive nor allowed to delete deletes nothing
// and skips pairs changed on both sides. Raises "Unknown Action".
TSyncActionPlan OutlookSyncActionPlan(const TOutlookSyncSettings& Settings, bool Interactive, bool AllowDeletion);
