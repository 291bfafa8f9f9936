#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// File names: their parts, extension tests, valid and unique names. Both "/"
// and "\" count as folder separators in a name given to these routines.

// True for "/" and "\".
inline bool IsPathSeparator(QChar c) { return c == '/' || c == '\\'; }
// The name after the last separator.
QString ExtractFileName(const QString& path);
// The folder part with its trailing separator ('' for a bare name).
QString ExtractFilePath(const QString& path);
// The extension of the name part with its dot; '' when the name has none.
QString ExtractFileExt(const QString& path);
// Path with the extension of its name part replaced by ext (dot included).
QString ChangeFileExt(const QString& path, const QString& ext);
// The name without folder and without its last extension.
QString ExtractFileNameNoExt(const QString& fileName);

// The file's extension equals ext ignoring case; a leading "*" of ext is ignored.
bool IsFileExt(const QString& fileName, const QString& ext);
// Whether the extension is in a list like "*.HTM;*.HTML;" ("," also
// separates; "*.*" takes all; a name without extension counts as ".NOTHING").
bool FileExtInList(const QString& fileName, const QString& extList);
// An HTML name (".htm", ".html"), with alsoXmlMht also ".xml" and ".mht".
bool IsHtmlFileName(const QString& fileName, bool alsoXmlMht);
// True when s holds one of \ / : * ? " < > |; with showMessage the user is told which.
bool HasInvalidFileNameChars(const QString& s, bool showMessage);
// S without the characters above (and apostrophes with noApostrophe), cut to
// maxLen characters when maxLen > 0.
QString MakeValidFileName(const QString& s, bool noApostrophe, int maxLen);
// Name is "." or "..".
bool IsDotFolder(const QString& name);

// The first free name from fileName: fileName itself, then numbered with
// separator ("(" gives "a (2).txt", "[" "a [2].txt", others "a_2.txt"),
// continuing a number the name already has; with digits > 0 always
// numbered from 1 with at least that many digits. '' when all are taken.
QString MakeUniqueFileName(const QString& fileName, const QString& separator, int digits);
// Folder itself when free, else "folder (2)" (separator "(") or
// folder + separator + n, n from 2. '' when all are taken.
QString MakeUniqueFolderName(const QString& folder, const QString& separator);
// A free name in fileName's folder: the valid name, separator, value as
// "yyyy-mm-dd", separator, "hh-mm-ss" and the extension.
QString MakeDatedFileName(const QString& fileName, const QString& separator, TDateTime value);
