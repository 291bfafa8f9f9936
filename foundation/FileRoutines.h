#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"

class QDropEvent;

// Files: deleting, verified copy and move, sizes and times, whole-file text,
// appending to rotating log files.

// Deletes every file of folder whose name matches mask; a file that cannot
// be deleted is passed over. False when the folder cannot be listed; raises
// EError "No values specified" for an empty folder or mask.
bool DeleteFilesByMask(const QString& folder, const QString& mask);
// True when the name is empty or the file does not exist, else whether it was deleted.
bool SafeDeleteFile(const QString& fileName);
// Copies source over dest (dest is replaced only once the copy is complete),
// keeping the permissions (the copy is never open to more users than source,
// not even while it is made) and modification time; with verifySize true only
// when both then have the same size.
bool CopyFileChecked(const QString& source, const QString& dest, bool verifySize);
// CopyFileChecked, then deletes source (clearing its read-only flag if that
// is what stops it); when source stays, the copy is deleted and the result is false.
bool MoveFileChecked(const QString& source, const QString& dest, bool verifySize);
// Moves source to dest, or, when a file of that name is there (or appears
// meanwhile), to the first free numbered name beside it ("a (2).txt"); never
// replaces a file. The name it got; '' when the move failed (source stays).
QString MoveFileToFreeName(const QString& source, const QString& dest);
// Copies the plain files of source matching mask into the existing folder
// dest under their own names; skipExisting leaves files already in dest
// alone. The first failure ends the copy (told to the user with showError).
bool CopyFolderFiles(const QString& source, const QString& dest, const QString& mask, bool skipExisting,
                     bool showError);
// A fresh name for a copy of fileName in the temporary folder, reserved by
// creating it empty and exclusively; '' when none can be made.
QString GetTempCopyName(const QString& fileName);

// Size in bytes; 0 for a missing file or a folder.
qint64 GetFileSize64(const QString& fileName);
// GetFileSize64 div 1024.
qint64 GetFileSizeKB(const QString& fileName);
// Size (capped at 4 GB - 1), creation time (the modification time when the
// file system keeps none) and modification time, local, to two seconds;
// false when the file does not exist.
bool GetFileTimes(const QString& fileName, quint32& size, TDateTime& created, TDateTime& modified);
// The creation or last-write time; 0 when the file does not exist.
TDateTime GetFileDate(const QString& fileName, bool created);
// A file time as a local date-time to two seconds (the DOS date-time
// range, 1980-2107); 0 for an invalid time or one out of that range.
TDateTime FileTimeToLocalDateTime(const QDateTime& fileTime);
// The date-time of a packed DOS file date (date in the high word), now when it is invalid.
TDateTime FileDateToDateTimeOrNow(qint32 fileDate);
// Whether the owner may not write the file / gives the owner write access;
// false on failure.
bool IsFileReadOnly(const QString& fileName);
bool ClearReadOnlyFlag(const QString& fileName);

// The whole file as text (UTF-8, or Windows-1252 for bytes that are not
// UTF-8), line ends as they are; raises EError when it cannot be opened and
// gives '' when reading fails after that.
QString LoadFileToString(const QString& fileName);
// Creates or replaces the file with s (UTF-8) in one step; false on failure.
bool SaveStringToFile(const QString& fileName, const QString& s);
// Appends line to a log file. With maxSizeMB > 0 (at most 10) a file over
// that size is first renamed to archiveName (in the file's folder), or to
// "<name>-yyyy-mm-dd<ext>" of today, made unique with "_". With overwrite or
// a new file, the file starts with header (when not empty); with privateFile
// a file it creates is readable by the user only. False when opening or
// writing fails.
bool AppendLineToFile(const QString& fileName, const QString& line, bool overwrite, int maxSizeMB,
                      const QString& archiveName, const QString& header, bool privateFile = false);
// True when the file does not exist or the user agrees to overwrite it.
bool ConfirmOverwrite(const QString& fileName);
// False for an empty name, else whether the file exists.
bool FileExistsNonEmptyName(const QString& fileName);
// The full path of fileName; the name itself when that fails.
QString GetFullPath(const QString& fileName);
// Adds the file to the desktop's recently used documents.
void AddToRecentDocuments(const QString& fileName);
// Clears list and adds the first local file of a drop; accepts the drop.
void GetDroppedFiles(QDropEvent* msg, QStringList& list);
// One of the program's first four arguments equals s, ignoring ASCII case.
bool HasCommandLineParam(const QString& s);
