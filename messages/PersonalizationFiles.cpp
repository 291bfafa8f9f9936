#include "messages/PersonalizationFiles.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/SettingsFolder.h"
#include "messages/MessageSettings.h"

namespace {

QString CanonicalFolder(const QString& Folder) {
  if (Folder.trimmed().isEmpty()) return QString();
  const QString canonical = QFileInfo(Folder).canonicalFilePath();
  if (canonical.isEmpty() || !QFileInfo(canonical).isDir()) return QString();
  return canonical.endsWith(u'/') ? canonical : canonical + u'/';
}

}  // namespace

QStringList PersonalizationFileFolders() {
  QStringList folders;
  QStringList candidates = MessageSettings().MessageFolders;
  candidates << GetSettingsFolder();
  for (const QString& folder : candidates) {
    const QString canonical = CanonicalFolder(folder);
    if (!canonical.isEmpty() && !folders.contains(canonical)) folders << canonical;
  }
  return folders;
}

bool IsPersonalizationFileAllowed(const QString& FileName, const QStringList& Folders) {
  QString name = FileName;
  name.replace(u'\\', u'/');
  if (name.isEmpty() || name.split(u'/').contains(QStringLiteral(".."))) return false;
  const QFileInfo info(name);
  if (!info.isAbsolute()) return false;
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) return false;
  QStringList roots;
  for (const QString& folder : Folders.isEmpty() ? PersonalizationFileFolders() : Folders) {
    const QString root = CanonicalFolder(folder);
    if (!root.isEmpty()) roots << root;
  }
  for (const QString& root : roots)
    if (canonical.startsWith(root)) return true;
  return false;
}
