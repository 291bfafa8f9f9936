#include "memberdb/DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "memberdb/DatabaseCreation.h"
#include "memberdb/DatabaseDialogHooks.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/dmML.h"

namespace {

const QString kCancelled = QStringLiteral("Backup was Cancelled!");

// The absolute, cleaned form of a folder, through its links when it exists.
QString NormalFolder(const QString& Folder) {
  const QFileInfo info(ExcludeTrailingSlash(QString(Folder).replace('\\', '/')));
  const QString canonical = info.canonicalFilePath();
  return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

bool FolderWithin(const QString& Folder, const QString& Parent) {
  const QString folder = NormalFolder(Folder), parent = NormalFolder(Parent);
  return folder == parent || folder.startsWith(parent == "/" ? parent : parent + '/');
}

// The database's own files of Folder, in list order.
QStringList OwnDatabaseFiles(const QString& Folder, bool WithSendLists, int& Kilobytes) {
  QStringList listed;
  Kilobytes = ListDatabaseFiles(listed, Folder, WithSendLists);
  if (Kilobytes < 0) return {};
  QStringList own;
  qint64 bytes = 0;
  for (const QString& file : listed) {
    if (!IsDatabaseOwnFile(QFileInfo(file).fileName())) continue;
    own << file;
    bytes += GetFileSize64(file);
  }
  Kilobytes = int(bytes / 1024);
  return own;
}

// The lock file through which running copies share the database; deleted
// with it only while no copy holds a range of it.
const QString kLockFile = QStringLiteral("qvt_lock.lck");
const QString kJournalFile = QStringLiteral("qvt_journal.jnl");

// Whether a lock on any range of FileName is held (through any handle).
bool LockFileHeld(const QString& FileName) {
  const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return QFileInfo::exists(FileName);  // cannot tell: keep it
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;  // to the end of every possible range
  const bool held = ::fcntl(fd, F_OFD_SETLK, &whole) != 0;
  ::close(fd);
  return held;
}

// The outermost folder that mkpath(Folder) would create, '' when Folder exists.
QString FirstMissingFolder(const QString& Folder) {
  QString missing;
  for (QString path = QDir::cleanPath(QFileInfo(Folder).absoluteFilePath()); !QFileInfo::exists(path);) {
    missing = path;
    const QString parent = QFileInfo(path).path();
    if (parent == path) break;
    path = parent;
  }
  return missing;
}

// Removes the empty folders from Folder up to and including Top.
void RemoveEmptyFoldersUpTo(const QString& Folder, const QString& Top) {
  QString path = QDir::cleanPath(QFileInfo(Folder).absoluteFilePath());
  while (QDir().rmdir(path) && path != Top) path = QFileInfo(path).path();
}

}  // namespace

bool IsDatabaseOwnFile(const QString& FileName) {
  const QFileInfo info(FileName);
  const QString base = info.completeBaseName().toLower(), suffix = info.suffix().toLower();
  if (suffix == "ddt") return base == "qvt_info" || base == "qvt_vizc" || base == "qvt_cust";
  if (suffix != "dat" && suffix != "idx" && suffix != "blb") return false;
  return FindListTable(base + ".dat") || base == "qvt_log" || base.startsWith("qvt_send_task");
}

bool CopyDatabase(const QString& Source, const QString& Dest, bool WithSendLists, bool CopySettings, bool ShowErrors,
                  bool Overwrite, bool IsBackup) {
  const auto hourglass = ShowHourglass();
  const QString caption = IsBackup ? QStringLiteral("Backing Up Database") : QStringLiteral("Copying Database");
  const QString text = IsBackup ? QStringLiteral("Backing up mailing list prior to upgrading")
                                : QStringLiteral("Copying your mailing list to a new folder");
  const QString source = IncludeTrailingSlash(Source), dest = IncludeTrailingSlash(Dest);
  QStringList written;        // files this copy created in Dest
  QString madeFrom;           // the outermost folder this copy made for Dest
  bool overwriteAgreed = false;
  bool result = false;
  try {
    // Only the folder's own files are copied, never its sub-folders, so the
    // backup before an upgrade may go into a sub-folder of the database.
    if (NormalFolder(dest) == NormalFolder(source) || (!IsBackup && FolderWithin(dest, source)))
      throw EError("A database cannot be copied into its own folder or a folder inside it: " + dest);
    if (!SafeDirectoryExists(dest)) {
      const QString missing = FirstMissingFolder(dest);
      if (!QDir().mkpath(dest)) throw EError("Cannot create: " + dest);
      madeFrom = missing;
    }
    int kilobytes = 0;
    const QStringList files = OwnDatabaseFiles(source, WithSendLists, kilobytes);
    if (files.isEmpty()) throw EError("Cannot find database files in: " + source);
    bool ask = !Overwrite;
    for (int i = 0; i < files.size(); ++i) {
      if (!MainWindow::ShowProgress(caption, text, i, int(files.size()), true, true)) throw EError(kCancelled);
      const QString target = dest + QFileInfo(files[i]).fileName();
      const bool existed = QFileInfo::exists(target);
      if (existed && ask) {
        if (ShowUserMessage(TMessageKind::Question,
                            QStringLiteral("A Quorvant database already exists in the folder, %1.\r\n\r\nAre you sure "
                                           "you want to overwrite it?")
                                .arg(dest),
                            TMessageButtons::YesNo) != TMessageAnswer::Yes) {
          MainWindow::HideProgress(false);
          return false;
        }
        ask = false;
        overwriteAgreed = true;
      }
      if (!CopyFileChecked(files[i], target, true))
        throw EError(QStringLiteral("Error copying files.  Check there is sufficient disk space"));
      if (!existed) written << target;
    }
    if (CopySettings && EachDBHasOwnSettings() && SafeDirectoryExists(source + "Config"))
      CopySettingsFolder(source + "Config/", dest + "Config/", ShowErrors, true, Overwrite);
    result = true;
  } catch (const std::exception& e) {
    const QString message = ExceptionMessage(e);
    AddToDebugLog(QStringLiteral("CopyDatabase"), "Error: " + message);
    if (!overwriteAgreed) {
      for (const QString& file : written)
        if (!SafeDeleteFile(file)) AddToDebugLog(QStringLiteral("CopyDatabase"), "Error: cannot delete " + file);
      if (!madeFrom.isEmpty()) RemoveEmptyFoldersUpTo(dest, madeFrom);
    }
    if (ShowErrors && message != kCancelled)
      ShowUserMessage(TMessageKind::Warning, "An error was encountered copying your database: " + message);
  }
  MainWindow::HideProgress(false);
  return result;
}

void CopyDatabaseToFolder(TdmML& Module, bool ShowDone) {
  if (!Module.DatabaseOpen) return;
  QString folder;
  if (!ChooseDatabaseFolderDialog(QStringLiteral("Copy Database"),
                                  QStringLiteral("Select a destination folder to copy your database\r\nNote: It is "
                                                 "recommended that you create a new folder"),
                                  true, folder))
    return;
  Module.SaveDatabase(true);
  if (!CopyDatabase(Module.DatabaseProperties.GetDatabaseFolder(), folder, true, true, true, false, false)) return;
  if (ShowDone)
    ShowUserMessage(TMessageKind::Information,
                    "Your database has been copied to: \r\n" + folder +
                        "\r\n\r\n(Use \"File > Open Mailing List\" to switch to the copied database)");
}

bool CopySettingsFolder(const QString& Source, const QString& Dest, bool ShowErrors, bool SaveFirst, bool Ask) {
  const QString source = IncludeTrailingSlash(Source), dest = IncludeTrailingSlash(Dest);
  try {
    if (Ask && QFileInfo::exists(dest + "Settings.ini") &&
        ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("Settings files already exist in the folder, %1.\r\n\r\nAre you sure you want "
                                       "to overwrite them?")
                            .arg(dest),
                        TMessageButtons::YesNo) != TMessageAnswer::Yes)
      return false;
    if (FolderWithin(dest, source)) throw EError("Settings cannot be copied into their own folder: " + dest);
    for (const QString& folder : {dest, dest + "GroupMessages/", dest + "Responder/"})
      if (!QDir().mkpath(folder)) throw EError("Unable to create folder: " + folder);
    if (SaveFirst) SaveProgramSettings();
    bool copied = CopyFolderFiles(source, dest, QStringLiteral("*"), !Ask, ShowErrors);
    for (const char* sub : {"Responder/", "GroupMessages/"})
      if (copied && SafeDirectoryExists(source + sub))
        copied = CopyFolderFiles(source + sub, dest + sub, QStringLiteral("*"), !Ask, ShowErrors);
    return copied;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("CopySettingsFolder"), "Error: " + ExceptionMessage(e));
    if (ShowErrors) ShowUserMessage(TMessageKind::Warning, ExceptionMessage(e));
    return false;
  }
}

void CopySettingsToFolder(bool ShowDone) {
  QString folder;
  if (!ChooseDatabaseFolderDialog(QStringLiteral("Copy Settings"),
                                  QStringLiteral("Specify a folder to copy your current settings to:"), true, folder))
    return;
  if (CopySettingsFolder(GetSettingsFolder(), folder, true, true, true) && ShowDone)
    ShowUserMessage(TMessageKind::Information, "Your settings have been copied to: \r\n" + folder);
}

bool DeleteDatabase(const QString& Folder) {
  const QString folder = IncludeTrailingSlash(Folder);
  bool result = false;
  try {
    int kilobytes = 0;
    const QStringList files = OwnDatabaseFiles(folder, true, kilobytes);
    if (files.isEmpty()) throw EError("Cannot find database files in: " + folder);
    bool cancelled = false;
    for (int i = 0; i < files.size() && !cancelled; ++i) {
      if (!MainWindow::ShowProgress(QStringLiteral("Deleting Database"),
                                    QStringLiteral("Deleting mailing list files from folder"), i, int(files.size()),
                                    true, true)) {
        cancelled = true;
        break;
      }
      if (!SafeDeleteFile(files[i])) throw EError("Unable to delete file: " + files[i]);
    }
    if (!cancelled) {
      // The lock file and the engine's commit journal go only when no copy
      // of the program holds the database.
      if (!QFileInfo::exists(folder + kLockFile) || !LockFileHeld(folder + kLockFile)) {
        if (QFileInfo::exists(folder + kJournalFile)) SafeDeleteFile(folder + kJournalFile);
        if (QFileInfo::exists(folder + kLockFile)) SafeDeleteFile(folder + kLockFile);
      }
      QDir().rmdir(folder);  // only when empty
      result = true;
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("DeleteDatabase"), "Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Warning, "An error was encountered deleting your database: " + ExceptionMessage(e));
  }
  MainWindow::HideProgress(false);
  return result;
}

int CountDatabaseFiles(const QString& Folder, int& Count) {
  int kilobytes = 0;
  const QStringList files = OwnDatabaseFiles(IncludeTrailingSlash(Folder), true, kilobytes);
  Count = int(files.size());
  return files.isEmpty() ? -1 : kilobytes;
}
