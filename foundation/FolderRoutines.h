#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "platform/SpecialFolders.h"

// Where the program's folders are, folder names and folder listings. Folder
// paths handed out end in "/"; "\" in a path given counts as a separator.

// The special folder's path without trailing slash; '' when not known.
QString GetSpecialFolder(TSpecialFolder folder);
// The folder the program's installation folder lies in.
QString GetProgramFilesFolder();
// The user's documents folder with trailing slash; '' when not known.
QString GetMyDocumentsFolder();
// The per-user private temporary folder with trailing slash ('' when it cannot be made).
QString GetTempFolder();
// The folder of the system's programs.
QString GetSystemFolder();
// Full name of the running program file.
QString GetAppExeName();
// Folder of GetAppExeName with trailing slash.
QString GetAppFolder();
// The per-user data folder: the XDG data folder + "Vantrel/" + appName + "/"
// (the program's folder when that is unknown). With create it is made when
// missing; when that fails the temporary folder is given instead.
QString GetUserDataFolder(const QString& appName, bool create);
// Creates prefix + a stamp of now inside the temporary folder; the folder
// with trailing slash, '' when it cannot be made.
QString MakeDatedTempFolder(const QString& prefix, bool showError);

// Creates folder with its missing parents, asking first with prompt; true
// when it exists afterwards. Paths of three characters or fewer are never
// created. With showError a failure is told to the user.
bool CreateFolder(const QString& folder, bool prompt, bool showError);
// True when folder exists, else CreateFolder without a prompt.
bool EnsureFolder(const QString& folder, bool showError);
// The full path of folder's parent, with trailing slash.
QString GetParentFolder(const QString& folder);
// The last component of a folder path (a trailing separator ignored).
QString GetLastFolderName(const QString& path);
// Whether two paths name the same folder (compared after normalising
// separators, "." and ".." and the trailing slash).
bool SameFolder(const QString& a, const QString& b);
// S trimmed, then "/" appended unless it is empty or ends in "/" or "\".
QString AddTrailingBackslash(const QString& s);
QString IncludeTrailingSlash(const QString& s);
// S trimmed, then one trailing "/" or "\" removed.
QString ExcludeTrailingSlash(const QString& s);
// Existence tests that never raise.
bool SafeDirectoryExists(const QString& folder);
bool SafeFileExists(const QString& fileName);
// True for an empty name, else whether the (empty) folder was removed.
bool SafeRemoveDir(const QString& folder);

// Fills list with the subfolders of folder (full paths or names); with
// modifiedBefore > 0 folders modified later are left out. False on failure
// (told to the user with showError).
bool GetSubFolderList(QStringList& list, const QString& folder, bool fullPaths, TDateTime modifiedBefore,
                      bool showError);
// Fills list with the entries of folder that match mask ("*.*" when empty)
// and extList (see FileExtInList; an empty one takes all): hidden entries (names beginning with ".")
// only with includeHidden, entries that are neither files nor folders only
// with includeSystem, folders only with includeFolders. Entries are given
// as full paths, names without extension, or names. Recursive searches the
// matching subfolders too (not hidden ones unless includeHidden, never
// through links). False on failure (a missing folder included).
bool GetFileList(QStringList& list, const QString& folder, bool includeHidden, bool includeSystem,
                 const QString& extList, bool fullPaths, bool noExtensions, bool showError,
                 const QString& mask = QString(), bool includeFolders = false, bool recursive = false);
