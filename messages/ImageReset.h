#pragma once

#include <QString>
#include <QStringList>

// The first file of every edited picture: entry i says that the picture now
// showing Currents[i] started as FirstFiles[i]. Names compare as exact
// canonical paths.
class TImageReset {
 public:
  // Notes that a picture showing A now shows B; chains A -> B -> C keep A.
  void Record(const QString& A, const QString& B);
  // The first file of the picture showing Current when it differs from
  // Current, else ''. With Remove the entry is taken out, and a first file
  // that no longer exists gives ''.
  QString GetFirstFile(const QString& Current, bool Remove);
  // GetFirstFile(Current, false) is not empty.
  bool HasFirstFile(const QString& Current);

 private:
  QStringList FirstFiles;  // canonical paths
  QStringList Currents;    // canonical paths, parallel to FirstFiles
};
