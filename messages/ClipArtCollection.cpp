/*
 * Lists categories and picture files straight from the disk on each call, with no cache.
 * CollectFrom walks the tree and leaves the choice of files in each folder to ClipArtFilesIn.
 */
#include "messages/ClipArtCollection.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

QFileInfoList SubFolders(const QString& Folder) {
  return QDir(Folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

void CollectFrom(QStringList& List, const QString& Folder, int Depth) {
  // Folder's direct subfolders are level 1, so level 16 is still collected and level 17 returns at
  // once.
  if (Depth > kMaxClipArtDepth) return;
  for (const QFileInfo& sub : SubFolders(Folder)) {
    if (sub.fileName().startsWith(QLatin1Char('.')) || sub.isSymLink()) continue;
    // A folder's own files come before those of its subfolders, so List is sorted within each
    // folder but not as a whole.
    List.append(ClipArtFilesIn(sub.filePath()));
    CollectFrom(List, sub.filePath(), Depth + 1);
  }
}

}  // namespace

QString AllClipArtCategory() { return QStringLiteral("All Clip Art"); }

QStringList ClipArtExtensions() {
  QStringList result;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) result.append(QString::fromLatin1(format).toLower());
  return result;
}

QStringList ClipArtCategories(const QString& Folder) {
  QStringList result;
  for (const QFileInfo& sub : SubFolders(Folder)) result.append(sub.fileName());
  return result;
}

QStringList ClipArtFilesIn(const QString& Folder) {
  const QStringList extensions = ClipArtExtensions();
  QStringList result;
  for (const QFileInfo& file : QDir(Folder).entryInfoList(QDir::Files, QDir::Name))
    if (extensions.contains(file.suffix().toLower())) result.append(file.filePath());
  return result;
}

void CollectClipArt(QStringList& List, const QString& Folder) { CollectFrom(List, Folder, 1); }

QString ClipArtDisplayName(const QString& File) {
  // Only the last suffix is dropped: "red_car.v2.png" is shown as "red car.v2".
  return QFileInfo(File).completeBaseName().replace(QLatin1Char('_'), QLatin1Char(' '));
}
