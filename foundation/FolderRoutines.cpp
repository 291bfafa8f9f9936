#include "foundation/FolderRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/FileNames.h"
#include "foundation/TrimRoutines.h"
#include "foundation/UserMessages.h"

namespace {

// The path with "/" separators only.
QString Slashed(QString path) { return path.replace('\\', '/'); }

QString WithSlash(const QString& path) { return path.isEmpty() ? path : AddTrailingBackslash(path); }

QRegularExpression MaskExpression(const QString& mask) {
  const QString m = mask.isEmpty() || mask == "*.*" ? QStringLiteral("*") : mask;
  return QRegularExpression(QRegularExpression::wildcardToRegularExpression(m),
                            QRegularExpression::CaseInsensitiveOption);
}

void AddEntries(QStringList& list, const QString& folder, const QRegularExpression& mask, bool includeHidden,
                bool includeSystem, const QString& extList, bool fullPaths, bool noExtensions,
                bool includeFolders, bool recursive) {
  QDir dir(folder);
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    if (!mask.match(name).hasMatch()) continue;
    const bool hidden = name.startsWith('.');
    const bool isFolder = entry.isDir();
    const bool system = !isFolder && !entry.isFile();
    const bool wanted = (includeHidden || !hidden) && (includeSystem || !system) && (includeFolders || !isFolder) &&
                        FileExtInList(name, extList);
    if (wanted) list.append(fullPaths ? entry.filePath() : noExtensions ? ExtractFileNameNoExt(name) : name);
    if (recursive && isFolder && !entry.isSymLink() && (includeHidden || !hidden))
      AddEntries(list, entry.filePath(), mask, includeHidden, includeSystem, extList, fullPaths, noExtensions,
                 includeFolders, recursive);
  }
}

void TellCannotOpenFolder(const QString& folder, bool showError) {
  if (showError)
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Unable to change to the folder, %1.").arg(folder));
}

}  // namespace

QString GetSpecialFolder(TSpecialFolder folder) { return GetSpecialFolderPath(folder); }

QString GetProgramFilesFolder() { return GetSpecialFolder(TSpecialFolder::ProgramFiles); }

QString GetMyDocumentsFolder() { return WithSlash(GetSpecialFolder(TSpecialFolder::Documents)); }

QString GetTempFolder() { return WithSlash(GetUserTempFolder()); }

QString GetSystemFolder() { return GetSpecialFolder(TSpecialFolder::System); }

QString GetAppExeName() {
  return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString GetAppFolder() { return WithSlash(ExtractFilePath(GetAppExeName())); }

QString GetUserDataFolder(const QString& appName, bool create) {
  const QString local = GetSpecialFolder(TSpecialFolder::LocalAppData);
  const QString folder = local.isEmpty() ? GetAppFolder() : WithSlash(local) + "Vantrel/" + appName + "/";
  if (create && !EnsureFolder(folder, false)) return GetTempFolder();
  return folder;
}

QString MakeDatedTempFolder(const QString& prefix, bool showError) {
  const QString temp = GetTempFolder();
  if (temp.isEmpty()) return QString();
  const QString folder = temp + prefix + DateTimeToStyledText(2, 2, "-", CurrentDateTime(), true);
  return CreateFolder(folder, false, showError) ? AddTrailingBackslash(folder) : QString();
}

bool CreateFolder(const QString& folder, bool prompt, bool showError) {
  const QString path = TrimStr(folder);
  if (path.size() <= 3) return false;
  if (QFileInfo(Slashed(path)).isDir()) return true;
  if (prompt &&
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("The folder, %1, does not exist.  Would you like to create it?").arg(path),
                      TMessageButtons::OKCancel) != TMessageAnswer::OK)
    return false;
  if (QDir().mkpath(Slashed(path)) && QFileInfo(Slashed(path)).isDir()) return true;
  if (showError)
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was encountered whilst trying to create the folder, %1.").arg(path));
  return false;
}

bool EnsureFolder(const QString& folder, bool showError) {
  return SafeDirectoryExists(folder) || CreateFolder(folder, false, showError);
}

QString GetParentFolder(const QString& folder) {
  const QString parent = QDir::cleanPath(QFileInfo(Slashed(AddTrailingBackslash(folder)) + "..").absoluteFilePath());
  return AddTrailingBackslash(parent);
}

QString GetLastFolderName(const QString& path) {
  QString p = path;
  if (!p.isEmpty() && IsPathSeparator(p.back())) p.chop(1);
  return ExtractFileName(p);
}

bool SameFolder(const QString& a, const QString& b) {
  const auto norm = [](const QString& p) { return AddTrailingBackslash(QDir::cleanPath(Slashed(TrimStr(p)))); };
  return norm(a) == norm(b);
}

QString AddTrailingBackslash(const QString& s) {
  const QString t = TrimStr(s);
  if (t.isEmpty() || IsPathSeparator(t.back())) return t;
  return t + '/';
}

QString IncludeTrailingSlash(const QString& s) { return AddTrailingBackslash(s); }

QString ExcludeTrailingSlash(const QString& s) {
  QString t = TrimStr(s);
  if (!t.isEmpty() && IsPathSeparator(t.back())) t.chop(1);
  return t;
}

bool SafeDirectoryExists(const QString& folder) {
  return !folder.isEmpty() && QFileInfo(Slashed(folder)).isDir();
}

bool SafeFileExists(const QString& fileName) {
  if (fileName.isEmpty()) return false;
  const QFileInfo info(fileName);
  return info.exists() && !info.isDir();
}

bool SafeRemoveDir(const QString& folder) {
  if (folder.isEmpty()) return true;
  return QDir().rmdir(Slashed(folder));
}

bool GetSubFolderList(QStringList& list, const QString& folder, bool fullPaths, TDateTime modifiedBefore,
                      bool showError) {
  list.clear();
  const QDir dir(Slashed(folder));
  if (folder.isEmpty() || !dir.exists()) {
    TellCannotOpenFolder(folder, showError);
    return false;
  }
  const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Unsorted);
  for (const QFileInfo& entry : entries) {
    if (modifiedBefore > 0 && QDateTimeToDateTime(entry.lastModified()) > modifiedBefore) continue;
    list.append(fullPaths ? entry.filePath() : entry.fileName());
  }
  return true;
}

bool GetFileList(QStringList& list, const QString& folder, bool includeHidden, bool includeSystem,
                 const QString& extList, bool fullPaths, bool noExtensions, bool showError, const QString& mask,
                 bool includeFolders, bool recursive) {
  list.clear();
  if (folder.isEmpty() || !QFileInfo(Slashed(folder)).isDir()) {  // "Directory not found"
    TellCannotOpenFolder(folder, showError);
    return false;
  }
  QStringList found;
  AddEntries(found, QDir::cleanPath(Slashed(folder)), MaskExpression(mask), includeHidden, includeSystem,
             extList.isEmpty() ? QStringLiteral("*.*") : extList, fullPaths, noExtensions, includeFolders,
             recursive);
  list = std::move(found);
  return true;
}
