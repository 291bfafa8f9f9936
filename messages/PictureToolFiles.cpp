#include "messages/PictureToolFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

QString CanonicalPicturePath(const QString& File) {
  if (File.isEmpty()) return QString();
  const QFileInfo info(File);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void TPictureToolFiles::Written(const QString& File) {
  if (!File.isEmpty()) Files.insert(CanonicalPicturePath(File));
}

bool TPictureToolFiles::Owns(const QString& File) const { return Files.contains(CanonicalPicturePath(File)); }

bool TPictureToolFiles::Discard(const QString& File, const QStringList& Referenced) {
  const QString path = CanonicalPicturePath(File);
  if (path.isEmpty() || !Files.contains(path)) return false;
  for (const QString& used : Referenced)
    if (CanonicalPicturePath(used) == path) return false;
  if (!QFile::remove(path) && QFileInfo::exists(path)) return false;
  Files.remove(path);
  return true;
}

void TPictureToolFiles::Release(const QStringList& Referenced) {
  for (const QString& used : Referenced) Files.remove(CanonicalPicturePath(used));
}

QString EditedPictureName(const QString& File) {
  const QFileInfo info(File);
  const QByteArray suffix = info.suffix().toLower().toLatin1();
  if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix)) return info.fileName();
  return info.completeBaseName() + QStringLiteral(".jpg");
}
