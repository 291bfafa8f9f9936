#pragma once

#include <QString>
#include <QStringList>

#include "incoming/OutlookFolder.h"
#include "platform/MailClient.h"

// The way into the mail client for the whole program: the application and
// its logged-on session, the Extended MAPI switch, the client's version and
// bitness, folders and items by path or entry ID. Main thread only.

// The application class (found once per run when [Toolbox]
// AlwaysCheckOutlookAutomationClass is on): the running instance, else a new
// one. Raises EError with the reason, ", ProgID: " and the class name.
PMailClient GetOutlookApp();
// InitializeExtendedMAPI, GetOutlookApp, the "MAPI" session and
// MAPIProfileLogin; raises EError on failure.
void GetOutlookAppAndNameSpace(PMailClient& App, PMailSession& NameSpace);
// Logs on to the configured profile (Logoff first), or to the default one
// without a profile name; raises EError "An error was encountered logging
// into your profile: " + the reason.
void MAPIProfileLogin(IMailSession& NameSpace);
// A profile name is configured.
bool HasMAPIProfile();

// Whether the low-level objects are used: the setting, turned off on its
// first use in a run when the client is 64-bit; fixed for the run after that.
bool ExtendedMAPISwitch();
// When the switch is on: once per run, logs the library's version, marks the
// module initialised and makes the MAPIUtils object; failures are swallowed.
void InitializeExtendedMAPI();
// Cleans the MAPIUtils object up and clears the initialised mark.
void UninitializeExtendedMAPI();
bool ExtendedMAPIInitialized();

// The application class to use: "Outlook.Application" when its key exists
// under HKEY_CLASSES_ROOT, else the highest "Outlook.Application.N" (N from
// 18 down to 8) that does, else "Outlook.Application".
QString FindOutlookApplicationClass();
// Repairs a missing "Outlook.Application" key from the highest versioned one
// after asking the user; everything is logged, nothing raises.
void CheckOutlookClassDefinitions();
// The key exists under HKEY_CLASSES_ROOT (read access).
bool ClassKeyExists(const QString& Key);
// Copies the key with its values and subkeys under HKEY_CLASSES_ROOT; False on failure.
bool CopyClassKey(const QString& Source, const QString& Target);

// The version code of the application (cached once known; 0 unknown).
int GetOutlookVersion(const IMailClient* App);
// The code of a version text, which becomes the cached code; an empty or
// unknown text gives the cached code.
int OutlookVersion(const QString& VersionText);
// "Outlook 2000" .. "Outlook 2016+ (64 bit)"; "Unknown" for another code.
QString OutlookVersionName(int Code);
// "Outlook" while the version is unknown, else the name of the cached code.
QString GetOutlookVersionName();
bool IsOutlook2007OrLater();
// The client is a 64-bit build of version 2010 or later, by the registry's
// "Bitness" value; False on failure. Installed as foundation's OutlookIs64Bit.
bool ReadOutlookIs64Bit();

// Opens the folder: the default folder DefaultKind for an empty folder, the
// Inbox, the default contacts, by entry ID (then by path, then by path under
// "Personal Folders//") or by path. A failure is logged, shown when ShowError
// is set (ErrorPrefix before the text) and answered False.
bool NavigateToOLFolder(IMailSession& NameSpace, const TOutlookFolder& Folder, PMailFolder& OutlookFolder,
                        const QString& ErrorPrefix, bool ShowError, int DefaultKind);
// The folder names from the store down to the folder of EntryID.
bool GetItemPathFromEntryID(IMailSession& NameSpace, const QString& EntryID, QStringList& Names, bool ShowError);
// The item of EntryID in any store: 0 mail item, 2 contact, 7 distribution
// list, -1 not found or another kind.
int GetItemFromEntryID(IMailSession& NameSpace, const QString& EntryID, PMailItem& Item, bool ShowError);
// Makes (or with AskFirst, finds or asks to make) the subfolder Name of
// Parent (the default store for an empty Parent); NewFolder holds it, or is
// empty when nothing was made or found. True when NewFolder was set.
bool CreateOutlookFolder(const TOutlookFolder& Parent, const QString& Name, bool AskFirst, TOutlookFolder& NewFolder,
                         bool ShowErrors);
// The item count of the folder (DefaultKind -1) or of the default folder
// DefaultKind; -1 on failure.
int OutlookFolderItemCount(const TOutlookFolder& Folder, int DefaultKind, bool ShowErrors);
int DefaultFolderItemCount(int DefaultKind, bool ShowErrors);
int CountOutlookFolderItems(const TOutlookFolder& Folder, bool ShowErrors);
// Connection test of an incoming-mail folder; shows the count when asked.
bool TestOutlookFolder(const TOutlookFolder& Folder, bool ShowResult);

// Module start and end: the finalisation (UninitializeExtendedMAPI, the
// MAPIUtils object released), then a fresh start with nothing cached.
void ResetOutlookModule();
