#pragma once

#include <QString>

// The temporary folders and files of incoming mail: folders named "~qvt"
// and the date as "yymmdd" in the program's own temporary folder.

// Makes a new, unique attachments folder for a run; its path with trailing
// "/", '' when it cannot be made.
QString MakeAttachmentsFolder();
// The file name an attachment is saved under inside Folder: the plain base
// name of Name (any path and "\" dropped, made valid, never "." or ".."),
// "att" and the date when nothing is left, made unique with "[" and a number.
QString AttachmentFilePath(const QString& Folder, const QString& Name);
// Removes Folder when its path holds "~qvt" (ignoring case) and its canonical
// path lies inside the program's temporary folder ("Flag: "); any other path
// is left ("SKIP: "). DeleteTree removes the whole tree, else only an empty
// folder. True when removed.
bool CheckDeleteTemporaryAttachmentsFolder(const QString& Folder, bool DeleteTree);
