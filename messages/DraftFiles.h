#pragma once

#include <QString>

// Drafts: messages saved without a name, kept in the settings folder as
// "~QVTDraft.qvt", "~QVTDraft (2).qvt" and so on.

// The file's name begins with "~QVTDraft" and its extension is ".qvt" (both any case).
bool IsDraftFile(const QString& FileName);
// The first free draft name in Folder ('' when every numbered name is taken).
QString GetDraftFileName(const QString& Folder);
// A draft (IsDraftFile) whose real path lies directly in Folder's real path;
// false for any other file, a missing file or a missing folder.
bool IsDraftOfFolder(const QString& FileName, const QString& Folder);
