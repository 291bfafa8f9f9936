/*
 * Builds the ordered list of folders that may hold the program's data files and looks names up in
 * it. Every lookup rebuilds the list and probes the disk, so a file added while the program runs
 * is found by the next call. The names already reported as missing are kept for the whole run and
 * shared by the lookup and the reset.
 */
#include "foundation/ProgramDataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"

namespace {

// A function-local static, so the set is built at its first use.
QSet<QString>& ToldMissing() {
  static QSet<QString> told;
  return told;
}

QString WithSlash(const QString& Folder) { return Folder.endsWith(u'/') ? Folder : Folder + u'/'; }

}  // namespace

QStringList ProgramDataFolders() {
  QStringList folders;
  const auto add = [&folders](const QString& Folder) {
    // An unset QVT_DATA_DIR or a missing application object arrives here as empty text and is
    // dropped.
    if (Folder.isEmpty() || QDir::isRelativePath(Folder)) return;
    // Cleaning makes equal folders compare equal: with the program in /usr/bin,
    // "/usr/bin/../share/quorvant" becomes "/usr/share/quorvant/", and the last add is then
    // skipped as a duplicate.
    const QString clean = WithSlash(QDir::cleanPath(Folder));
    if (!folders.contains(clean)) folders << clean;
  };
  const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
  add(program);
  add(qEnvironmentVariable("QVT_DATA_DIR"));
  if (!program.isEmpty()) add(program + QStringLiteral("/../share/quorvant"));
  add(QStringLiteral("/usr/local/share/quorvant"));
  add(QStringLiteral("/usr/share/quorvant"));
  return folders;
}

QString ProgramDataFile(const QString& Name, bool TellIfMissing) {
  const QStringList folders = ProgramDataFolders();
  for (const QString& folder : folders) {
    const QString path = folder + Name;
    // A folder with the same name doesn't count here, while ProgramDataFolderOf accepts one.
    if (QFileInfo(path).isFile()) return path;
  }
  if (TellIfMissing && !ToldMissing().contains(Name)) {
    // Recorded before the message is shown, so a further lookup of the same name made meanwhile
    // stays silent.
    ToldMissing().insert(Name);
    AddToDebugLog(QStringLiteral("ProgramDataFile"), QStringLiteral("Missing: ") + Name + QStringLiteral(" in ") +
                                                         folders.join(QStringLiteral(", ")));
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("The data file \"%1\" was not found. It belongs beside the program, in one of these "
                                   "folders:\r\n\r\n%2\r\n\r\nQuorvant goes on without it.")
                        .arg(Name, QDir::toNativeSeparators(folders.join(QStringLiteral("\r\n")))),
                    TMessageButtons::OK);
  }
  return QString();
}

QString ProgramDataFolderOf(const QString& Name) {
  const QStringList folders = ProgramDataFolders();
  for (const QString& folder : folders)
    if (QFileInfo(folder + Name).exists()) return folder;
  // Without an application object the first entry is not the program's folder but the next one
  // that qualified.
  return folders.isEmpty() ? QString() : folders.first();
}

void ResetMissingDataFileNotices() { ToldMissing().clear(); }
