#include "messages/ImageReset.h"

#include <QFileInfo>

#include "messages/PictureToolFiles.h"

void TImageReset::Record(const QString& A, const QString& B) {
  const QString a = CanonicalPicturePath(A), b = CanonicalPicturePath(B);
  if (a == b) return;
  qsizetype i = Currents.indexOf(a);
  if (i < 0) i = FirstFiles.indexOf(a);
  if (i >= 0) {
    Currents[i] = b;
    return;
  }
  FirstFiles.append(a);
  Currents.append(b);
}

QString TImageReset::GetFirstFile(const QString& Current, bool Remove) {
  const QString current = CanonicalPicturePath(Current);
  const qsizetype i = Currents.indexOf(current);
  if (i < 0) return QString();
  QString first = FirstFiles[i];
  if (first == current) first.clear();
  if (Remove) {
    FirstFiles.removeAt(i);
    Currents.removeAt(i);
    if (!first.isEmpty() && !QFileInfo::exists(first)) first.clear();
  }
  return first;
}

bool TImageReset::HasFirstFile(const QString& Current) { return !GetFirstFile(Current, false).isEmpty(); }
