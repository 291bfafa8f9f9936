/*
 * Creates, fills and removes the folders that hold the attachments of incoming mail. The "~qvt"
 * mark in a folder's name ties the parts together: creation writes it, and deletion refuses a path
 * without it. Attachment names come from the mail itself, so they are reduced to a plain file name
 * before being joined to the folder.
 */
#include "incoming/retrieval/TemporaryAttachments.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"

namespace {

QString DateStamp() { return QDate::currentDate().toString(QStringLiteral("yyMMdd")); }

// Path lies inside Root (both canonical).
bool LiesInside(const QString& Path, const QString& Root) {
  if (Root.isEmpty() || Path.isEmpty()) return false;
  // The closing slash keeps a sibling out: "/tmp/ab" starts with "/tmp/a" but not with "/tmp/a/".
  const QString root = Root.endsWith(u'/') ? Root : Root + u'/';
  return Path.startsWith(root) && Path.size() > root.size();
}

}  // namespace

QString MakeAttachmentsFolder() {
  const QString temp = GetTempFolder();
  if (temp.isEmpty()) return QString();
  const QString folder = MakeUniqueFolderName(temp + QStringLiteral("~qvt") + DateStamp(), QStringLiteral("_"));
  if (folder.isEmpty() || !QDir().mkpath(folder)) return QString();
  // The folder holds private mail, so access is limited to its owner.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return IncludeTrailingSlash(folder);
}

QString AttachmentFilePath(const QString& Folder, const QString& Name) {
  QString base = Name;
  // Backslashes are turned first so that one split handles both styles: "C:\temp\data.bin" gives
  // "data.bin" and "../../evil.txt" gives "evil.txt".
  base.replace(u'\\', u'/');
  base = base.section(u'/', -1);
  base = MakeValidFileName(base, false, 200).trimmed();
  while (base.startsWith(u'.')) base.remove(0, 1);
  // A name such as ".." has lost its dots by now and is empty, so it becomes "att" and the date.
  if (base.isEmpty() || IsDotFolder(base)) base = QStringLiteral("att") + DateStamp();
  return MakeUniqueFileName(IncludeTrailingSlash(Folder) + base, QStringLiteral("["), 0);
}

bool CheckDeleteTemporaryAttachmentsFolder(const QString& Folder, bool DeleteTree) {
  const QString tag = QStringLiteral("CheckDeleteTemporaryAttachmentsFolder");
  const QString canonical = QFileInfo(Folder).canonicalFilePath();
  const QString temp = QFileInfo(GetTempFolder()).canonicalFilePath();
  // A missing folder has an empty canonical path and is skipped. The last test looks at the
  // resolved folder's own name, so a link or ".." cannot lead to an unmarked folder.
  if (!Folder.contains(QStringLiteral("~qvt"), Qt::CaseInsensitive) || !LiesInside(canonical, temp) ||
      !QFileInfo(canonical).fileName().contains(QStringLiteral("~qvt"), Qt::CaseInsensitive)) {
    AddToDebugLog(tag, QStringLiteral("SKIP: ") + Folder);
    return false;
  }
  AddToDebugLog(tag, QStringLiteral("Flag: ") + Folder);
  QDir dir(canonical);
  return DeleteTree ? dir.removeRecursively() : QDir().rmdir(canonical);
}
