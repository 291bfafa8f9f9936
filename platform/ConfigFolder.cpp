#include "platform/ConfigFolder.h"

#include <QDir>
#include <QFile>

#include "platform/SpecialFolders.h"

QString ProgramConfigFolder(bool Create) {
  const QString base = GetSpecialFolderPath(TSpecialFolder::AppData);
  if (base.isEmpty()) return QString();
  const QString folder = base + QStringLiteral("/Vantrel/Quorvant/");
  if (Create && !QDir(folder).exists()) {
    if (!QDir().mkpath(folder)) return QString();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  return folder;
}
