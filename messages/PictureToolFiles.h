#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The picture files the picture tools wrote while one editor was open. Only
// such a file may be deleted by undo, reset or a cleared step, and only when
// the document no longer points at it: a file in the shared images folder
// that the tools did not write may belong to another message or draft.
class TPictureToolFiles {
 public:
  // Notes File as written by a picture tool.
  void Written(const QString& File);
  // Whether File was written by the tools and is not yet released.
  bool Owns(const QString& File) const;
  // Deletes File when the tools wrote it and Referenced (the files the
  // document points at) does not hold it; true when it was deleted.
  bool Discard(const QString& File, const QStringList& Referenced);
  // Gives up ownership of every file in Referenced: a saved message or draft
  // now uses them, so they must outlive this editor's undo and reset.
  void Release(const QStringList& Referenced);

 private:
  QSet<QString> Files;  // canonical paths
};

// The exact path of File for comparisons: canonical when it exists, else
// the cleaned absolute path. File names on Linux are case-sensitive.
QString CanonicalPicturePath(const QString& File);

// The name a tool's new file for File is made from: File's name, with the
// extension ".jpg" when pictures of File's type cannot be written.
QString EditedPictureName(const QString& File);
