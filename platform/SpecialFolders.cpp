#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QHash<int, QString>& Overrides() {
  static QHash<int, QString> overrides;
  return overrides;
}

QString gFallbackTemp;  // random-named private folder, once one was needed

QString NoTrailingSlash(QString path) {
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

// True when path is a real folder (not a link) of this user with no access
// for others, making it so when it is ours but too open.
bool IsPrivateFolder(const QString& path) {
  const QByteArray p = QFile::encodeName(path);
  struct stat st {};
  if (lstat(p.constData(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  if ((st.st_mode & 077) != 0 && chmod(p.constData(), 0700) != 0) return false;
  return true;
}

// Creates path with mode 0700 unless it exists; true when it is then private.
bool MakePrivateFolder(const QString& path) {
  const QByteArray p = QFile::encodeName(path);
  if (mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
  return IsPrivateFolder(path);
}

QString MakeRandomPrivateFolder(const QString& base) {
  QByteArray tmpl = QFile::encodeName(base + QStringLiteral("/quorvant-%1-XXXXXX").arg(geteuid()));
  if (!mkdtemp(tmpl.data())) return QString();
  return QFile::decodeName(tmpl);
}

}  // namespace

QString GetSpecialFolderPath(TSpecialFolder folder) {
  const auto it = Overrides().constFind(static_cast<int>(folder));
  if (it != Overrides().constEnd()) return NoTrailingSlash(*it);
  switch (folder) {
    case TSpecialFolder::LocalAppData:
      return NoTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    case TSpecialFolder::AppData:
      return NoTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    case TSpecialFolder::Documents:
      return NoTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    case TSpecialFolder::Desktop:
      return NoTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    case TSpecialFolder::ProgramFiles: {
      if (!QCoreApplication::instance()) return QString();
      QDir dir(QCoreApplication::applicationDirPath());
      return dir.cdUp() ? NoTrailingSlash(dir.absolutePath()) : QString();
    }
    case TSpecialFolder::System:
      return QStringLiteral("/usr/bin");
    case TSpecialFolder::Temp:
      return GetUserTempFolder();
  }
  return QString();
}

QString GetUserTempFolder() {
  const auto it = Overrides().constFind(static_cast<int>(TSpecialFolder::Temp));
  if (it != Overrides().constEnd()) {
    const QString path = NoTrailingSlash(*it);
    if (!QDir().mkpath(path)) return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }
  const QString base = NoTrailingSlash(QDir::tempPath());
  const QString named = base + QStringLiteral("/quorvant-%1").arg(geteuid());
  if (MakePrivateFolder(named)) return named;
  // The fixed name is unusable (taken by another user, a link, a file):
  // a random-named folder is private by construction.
  if (gFallbackTemp.isEmpty() || !IsPrivateFolder(gFallbackTemp))
    gFallbackTemp = MakeRandomPrivateFolder(base);
  return gFallbackTemp;
}

void SetSpecialFolderOverride(TSpecialFolder folder, const QString& path) {
  if (path.isEmpty())
    Overrides().remove(static_cast<int>(folder));
  else
    Overrides().insert(static_cast<int>(folder), path);
}
