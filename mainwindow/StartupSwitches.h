#pragma once

#include <QString>
#include <QStringList>

// What a set of start-up or handed-over arguments asks for.
enum class TSwitchAction {
  None,
  Import,                  // "/IMPORT:" naming an existing file
  CheckForNewEntries,      // "/C"
  OutlookSync,             // "/X"
  ForwardOutlookMessage,   // "/F"
  SendToOutlookSelection,  // "/S"
  AddMailItemsToGroup,     // "/A"
  AddContactsToGroup,      // "/B"
  HideToTray,              // "/TRAY" with close-to-tray on and the tray icon hidden
  OpenFile,                // anything else without "/DB:" or "/IMPORT:"
};

struct TSwitchContext {
  bool ImportFileFound = false;  // GetSwitchValue found the "/IMPORT:" file
  bool CloseToTray = false;
  bool TrayIconVisible = false;
};

// The switch table: the first rule that matches Param1 (compared upper-cased) wins.
TSwitchAction SwitchAction(const QString& Param1, const QString& Param2, const QString& Param3,
                           const TSwitchContext& Context);

// The value after Prefix of the first of the three that, trimmed and
// upper-cased, begins with it. IsFolder: true when the folder holds a
// database ("qvt_main.dat"); else true when the file exists. A folder or
// file that is not found is told in an error box; no value is false.
bool GetSwitchValue(const QString& Prefix, const QString& Param1, const QString& Param2, const QString& Param3,
                    bool IsFolder, QString& Value);

// The kinds of files opened by their extension (case ignored).
enum class TFileKind { None, WebForm, MemberFile, MessageFile, Campaign };
// ExtendedMapi: Extended MAPI is in use for Outlook, which also sends
// ".msg", ".eml", ".htm", ".html" and ".txt" files.
TFileKind FileKindOfExtension(const QString& FileName, bool ExtendedMapi);

// The toolbar add-in's item-list file: "~EIDTEMP.eid", made unique with "_"
// and a number before the extension (case ignored).
bool IsItemListFileName(const QString& FileName);
// The Outlook entry IDs of an argument: the lines of an existing file (at
// most 1 MiB and 10,000 IDs are read), else the argument as one ID. The file
// is deleted after reading only when it is an item-list file lying in
// TempFolder; any other file stays.
QStringList ReadOutlookEntryIDs(const QString& EntryIDOrFile, const QString& TempFolder);
