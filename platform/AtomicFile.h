#pragma once

#include <QByteArray>
#include <QString>

// Replaces FileName with Data in one step: the bytes go to a new temporary
// file in the same folder, which is flushed to disk and renamed over FileName,
// so a reader sees the old file or the new one, never a part. With OwnerOnly
// the file is created with mode 0600 (otherwise 0666 less the umask, or the
// mode of the file it replaces). False (FileName untouched) on any failure.
bool WriteFileAtomically(const QString& FileName, const QByteArray& Data, bool OwnerOnly);

// Replaces Dest with a copy of the plain file Source in the same way, the
// temporary file being created private and given Source's permission bits
// before any byte is written, so that the copy is never open to more users
// than Source, not even while it is made. False (Dest untouched) on failure.
bool CopyFileAtomically(const QString& Source, const QString& Dest);

// How MoveFileNoReplace ended.
enum class TNoReplaceMove {
  Moved,   // Source is now Dest, both folders synced
  Exists,  // Dest exists; nothing changed
  Failed,  // Source stays where it was
};
// Moves the file Source to the name Dest in one step that never replaces a
// file there, not even one that appears during the move (a rename refused
// when Dest exists; across file systems a synced copy linked into place).
TNoReplaceMove MoveFileNoReplace(const QString& Source, const QString& Dest);

// Writes the entries of the folder that holds FileName to disk, so that a
// file just renamed or linked there keeps its name through a crash.
bool SyncParentFolder(const QByteArray& FileName);
