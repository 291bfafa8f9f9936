/*
 * Names, copies and finds the image files in the photo folder beside the database. Copying creates
 * the folder, picks a free name and then copies, raising EError when a step fails. Finding goes by
 * the file name alone before it tries the listed path.
 */
#include "mainwindow/MemberPhotos.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "memberdb/dmML.h"

namespace {

// The last part of a path written with "/" or "\".
QString PlainFileName(const QString& Path) {
  // With no separator both searches give -1, so the cut starts at 0 and keeps the whole text.
  const qsizetype cut = std::max(Path.lastIndexOf(u'/'), Path.lastIndexOf(u'\\'));
  return Path.mid(cut + 1);
}

}  // namespace

QString GetPhotoFolder(TdmML& DM) {
  QString folder = DM.DatabaseFolder();
  if (folder.isEmpty()) return QString();
  folder.replace(u'\\', u'/');
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder + QStringLiteral("Photos/");
}

QString MemberPhotoTargetName(const QString& PhotoFolder, int MemberID, const QString& SourceFile) {
  QString ext;
  for (QChar c : QFileInfo(PlainFileName(SourceFile)).suffix())
    if (c.isLetterOrNumber() && c.unicode() < 128) ext += c;
  ext = ext.left(10);
  const QString dot = ext.isEmpty() ? QString() : QStringLiteral(".") + ext;
  if (MemberID > 0)
    return MakeUniqueFileName(PhotoFolder + QStringLiteral("Member_%1").arg(MemberID) + dot, QStringLiteral("-"), 0);
  return MakeUniqueFileName(PhotoFolder + QStringLiteral("Member") + dot, QStringLiteral("_"), 0);
}

QString CopyMemberPhoto(const QString& PhotoFolder, int MemberID, const QString& SourceFile) {
  // mkpath also succeeds when the folder already exists, so repeated copies pass.
  if (PhotoFolder.isEmpty() || !QDir().mkpath(PhotoFolder))
    throw EError(QStringLiteral("Unable to create folder: ") + PhotoFolder);
  const QString target = MemberPhotoTargetName(PhotoFolder, MemberID, SourceFile);
  if (target.isEmpty() || !QFileInfo(SourceFile).isFile() || !CopyFileChecked(SourceFile, target, false))
    throw EError(QStringLiteral("Unable to copy file: ") + SourceFile);
  return target;
}

QString ResolveMemberPhoto(const QString& PhotoFolder, const QString& Path) {
  if (Path.isEmpty()) return QString();
  const QString name = PlainFileName(Path);
  // The two dot names stand for folders, never for a photo.
  if (!PhotoFolder.isEmpty() && !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")) {
    const QString local = PhotoFolder + name;
    if (QFileInfo(local).isFile()) return local;
  }
  return QFileInfo(Path).isFile() ? Path : QString();
}
