#pragma once

#include <QString>
#include <QStringList>

// The files that personalization may read ("%Read_From_File:"): only files
// the program owns, inside the message folders or the settings folder.

// The largest file read into a message.
constexpr qint64 kMaxPersonalizationFileBytes = 1024 * 1024;

// The message folders (from the program settings) and the settings folder,
// each with a trailing "/"; folders that do not exist are left out.
QStringList PersonalizationFileFolders();
// FileName is inside one of Folders (links resolved), names no ".." part
// and is a regular file. Folders empty: PersonalizationFileFolders().
bool IsPersonalizationFileAllowed(const QString& FileName, const QStringList& Folders = {});
