#include "foundation/ShellRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/RegistryRoutines.h"
#include "foundation/UserMessages.h"

namespace {

bool IsExecutable(const QFileInfo& info) {
  return info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

[[noreturn]] void Refuse(const QString& target, const QString& reason) {
  throw EError(QStringLiteral("Cannot open %1: %2").arg(target, reason));
}

// The URL to hand to the desktop for an "open": a web or mail address, or
// a local folder or a file that is not a program.
QUrl OpenableUrl(const QString& target, bool folderOnly) {
  const QUrl url(target, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  QString local = target;
  if (url.isValid() && scheme.size() > 1) {
    if (folderOnly) Refuse(target, QStringLiteral("not a folder"));
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return url;
    if (scheme != "file") Refuse(target, QStringLiteral("only web and mail addresses can be opened"));
    local = url.toLocalFile();
  }
  const QFileInfo info(local);
  if (!info.exists()) Refuse(target, QStringLiteral("the file does not exist"));
  if (folderOnly && !info.isDir()) Refuse(target, QStringLiteral("not a folder"));
  // A desktop entry is a program launcher even without the executable flag.
  if (!info.isDir() && (!info.isFile() || IsExecutable(info) || IsFileExt(local, QStringLiteral(".desktop"))))
    Refuse(target, QStringLiteral("programs and special files are not opened"));
  return QUrl::fromLocalFile(info.absoluteFilePath());
}

void PrintFile(const QString& target) {
  const QFileInfo info(target);
  if (!info.isFile()) Refuse(target, QStringLiteral("the file does not exist"));
  // An absolute path never reads as an option of the print command.
  if (!QProcess::startDetached(QStringLiteral("lp"), {info.absoluteFilePath()}))
    Refuse(target, QStringLiteral("the printing system cannot be started"));
}

// The names a ";"-separated list stands for; wildcard names become the
// matching files of their folder.
QStringList ExpandNames(const QString& files) {
  QStringList names;
  for (const QString& part : files.split(';', Qt::SkipEmptyParts)) {
    const QString name = ExtractFileName(part);
    if (!name.contains('*') && !name.contains('?')) {
      names << part;
      continue;
    }
    QStringList matches;
    const QString folder = ExtractFilePath(part).isEmpty() ? QStringLiteral(".") : ExtractFilePath(part);
    if (GetFileList(matches, folder, true, true, QStringLiteral("*.*"), true, false, false, name)) names << matches;
  }
  return names;
}

}  // namespace

void ShellVerb(QWidget*, const QString& fileName, const QString& params, int verb) {
  const QString target = fileName.isEmpty() ? params : fileName;
  if (target.isEmpty()) Refuse(QStringLiteral("''"), QStringLiteral("no file given"));
  if (verb == svPrint) return PrintFile(target);
  const QUrl url = OpenableUrl(target, verb == svExplore);
  if (!OpenWithDesktop(url)) Refuse(target, QStringLiteral("no program is set up to open it"));
}

bool TryShellVerb(QWidget* wnd, const QString& fileName, const QString& params, int verb) {
  try {
    ShellVerb(wnd, fileName, params, verb);
    return true;
  } catch (const EError&) {
    return false;
  }
}

bool ShellOpenFile(QWidget* wnd, const QString& fileName, const QString& params) {
  return TryShellVerb(wnd, fileName, params, svOpen);
}

bool ShellPrintFile(QWidget* wnd, const QString& fileName) { return TryShellVerb(wnd, fileName, QString(), svPrint); }

void ShellOpen(QWidget* wnd, const QString& fileName) {
  if (!TryShellVerb(wnd, fileName, QString(), svOpen))
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("Error encountered launching your web browser"),
                    TMessageButtons::OK, wnd);
}

int RunAndWait(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(-1)) return -1;
  process.waitForFinished(-1);
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool RegisterFileAssociation(const QString& Ext, const QString& TypeName, const QString& Description,
                             const QString& IconFile) {
  const QString classes = QStringLiteral("SOFTWARE\\Classes\\");
  const QString program = GetAppExeName();
  if (Ext.isEmpty() || TypeName.isEmpty() || program.isEmpty()) return false;
  try {
    WriteRegKeyString(classes + TypeName + "\\Shell\\Open\\Command", QString(),
                      '"' + program + "\" \"%1\"");
    WriteRegKeyString(classes + TypeName, QString(), Description);
    const bool ownIcon = !IconFile.isEmpty() && QFileInfo::exists(IconFile);
    WriteRegKeyString(classes + TypeName + "\\DefaultIcon", QString(), (ownIcon ? IconFile : program) + ",0");
    WriteRegKeyString(classes + Ext, QString(), TypeName);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ShellDeleteFiles(QWidget* wnd, const QString& files, bool toRecycleBin, bool confirm, bool, bool showErrors) {
  const QStringList names = ExpandNames(files);
  if (names.isEmpty()) return false;
  if (confirm) {
    const QString what = names.size() == 1 ? names[0] : QStringLiteral("these %1 items").arg(names.size());
    if (ShowUserMessage(TMessageKind::Question, QStringLiteral("Are you sure you want to delete %1?").arg(what),
                        TMessageButtons::YesNo, wnd) != TMessageAnswer::Yes)
      return false;
  }
  bool ok = true;
  for (const QString& name : names) {
    const QFileInfo info(name);
    bool deleted = false;
    if (!info.exists() && !info.isSymLink())
      deleted = false;
    else if (toRecycleBin)
      deleted = QFile::moveToTrash(name);
    else if (info.isDir() && !info.isSymLink())
      deleted = QDir(name).removeRecursively();
    else
      deleted = QFile::remove(name);
    if (!deleted) {
      ok = false;
      if (showErrors) ShowUserMessage(TMessageKind::Error, QStringLiteral("Cannot delete %1.").arg(name),
                                      TMessageButtons::OK, wnd);
    }
  }
  return ok;
}

bool ShellDeleteFolder(QWidget* wnd, const QString& folder, bool toRecycleBin, bool confirm, bool silent,
                       bool showErrors) {
  return ShellDeleteFiles(wnd, ExcludeTrailingSlash(folder), toRecycleBin, confirm, silent, showErrors);
}

bool DeleteFolder(QWidget* wnd, const QString& folder, bool showErrors) {
  return ShellDeleteFolder(wnd, folder, false, false, true, showErrors);
}
