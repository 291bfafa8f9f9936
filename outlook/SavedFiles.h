#pragma once

#include <QByteArray>
#include <QString>

#include "platform/MailClient.h"

// The files the mail-client routines write: attachments saved into a
// chosen folder and working copies in the per-user temporary folder, each
// created exclusively; working copies never outlive the routine.

// Writes Data into Folder under the plain base name of Name (any folder
// part dropped, made valid, "att" when nothing is left), made unique there
// with "[n]"; the path. Raises EError when it cannot be written.
QString SaveAttachmentData(const QString& Folder, const QString& Name, const QByteArray& Data);
// A working copy of Data named after Name, read back as text and deleted.
QString ReadThroughTempCopy(const QString& Name, const QByteArray& Data);
// The item saved as plain text (its report text, else its body) into a
// working copy named Prefix + a random number, read back and deleted.
QString ReadSavedItemText(const PMailItem& Item, const QString& Prefix);

// A working file in the per-user temporary folder, made exclusively from a
// base name (unique with "_" and the date) and deleted when the object goes.
class TWorkingFile {
public:
  // Raises EError when no file can be made.
  explicit TWorkingFile(const QString& BaseName);
  ~TWorkingFile();
  TWorkingFile(const TWorkingFile&) = delete;
  TWorkingFile& operator=(const TWorkingFile&) = delete;

  const QString& Path() const { return fPath; }
  // Writes Data, synced. Raises EError.
  void Write(const QByteArray& Data) const;
  // The file is not deleted by this object (a caller took it over).
  void Release() { fPath.clear(); }

private:
  QString fPath;
};
