#include "dialogs/WatchedFolders.h"

#include <QFileInfo>
#include <QStringList>

#include "dialogs/FileErrorQuestion.h"
#include "foundation/DebugLogHook.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "memberdb/MainWindowServices.h"

namespace {

void Log(const QString& Text) { AddToDebugLog(QStringLiteral("ProcessWatchedFolder"), Text); }

QString SubFolder(const QString& Folder, const QString& Name) {
  QString path = Folder;
  if (!path.endsWith(u'/') && !path.endsWith(u'\\')) path += u'/';
  return path + Name + u'/';
}

}  // namespace

QString WatchedFolderExtensions(bool SendMode) {
  return SendMode ? QStringLiteral("*.qvt;*.xmsg;*.htm;*.html;*.txt")
                  : QStringLiteral("*.formtxt;*.txt;*.csv;*.xls;*.xlsx;*.xlsm;*.xlsb;*.xltx;*.xltm;*.mdb;*.odt;*.adt;"
                                   "*.xscript");
}

void ProcessWatchedFolderFiles(const QString& Folder, bool SendMode,
                               const std::function<bool(const QString& File, const QString& Name)>& ProcessFile) {
  if (Folder.trimmed().isEmpty()) return;
  MainWindow::SetOperationCancelled(false);
  QStringList files;
  // A missing folder is told to the user at every check.
  GetFileList(files, Folder, false, false, WatchedFolderExtensions(SendMode), true, false, true);
  const QString done = SubFolder(Folder, QStringLiteral("Done"));
  if (files.isEmpty() || !EnsureFolder(done, false)) return;
  Log(QStringLiteral("Start: %1 file(s) in %2").arg(files.size()).arg(Folder));
  const QString caption = SendMode ? QStringLiteral("Automatically Sending Files")
                                   : QStringLiteral("Automatically Importing Files");
  const QString message = SendMode ? QStringLiteral("Generating message from file: %1")
                                   : QStringLiteral("Importing from file: %1");
  for (int i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    const QString name = QFileInfo(file).fileName();
    try {
      if (!MainWindow::ShowProgress(caption, message.arg(name), i, int(files.size()), true, true) ||
          MainWindow::OperationCancelled()) {
        Log(QStringLiteral("Cancelled"));
        break;
      }
      const QString moved = MoveFileToFreeName(file, done + name);
      if (moved.isEmpty()) {
        Log(QStringLiteral("Cannot move to Done: ") + file);
        break;
      }
      const bool handled = ProcessFile(moved, name);
      Log(moved + (handled ? QStringLiteral(": processed") : QStringLiteral(": failed")));
      if (!handled) {
        const QString failed = SubFolder(Folder, QStringLiteral("Failed"));
        if (!EnsureFolder(failed, false) || MoveFileToFreeName(moved, failed + name).isEmpty())
          Log(QStringLiteral("Cannot move to Failed: ") + moved);
      }
    } catch (const std::exception& e) {
      if (!ContinueAfterFileError(QStringLiteral("ProcessWatchedFolder"), file, e)) break;
    }
  }
  MainWindow::HideProgress(false);
}
