/*
 * Deletes a sending log and its companions once the log's resolved folder proves to be the
 * send-log folder itself.
 */
#include "sending/mailsend/SendLogFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "sending/mailsend/SendLogText.h"

bool DeleteSendLogFiles(const QString& LogFile, const QString& SendLogsFolder) {
  if (LogFile.trimmed().isEmpty()) return true;
  if (SendLogsFolder.trimmed().isEmpty()) return false;
  const QString folder = QDir(SendLogsFolder).canonicalPath();
  const QFileInfo info(LogFile);
  // The folder of the log, resolved, must be the send-log folder itself.
  if (folder.isEmpty() || QDir(info.absolutePath()).canonicalPath() != folder) return false;
  if (info.fileName().isEmpty() || info.isSymLink()) return false;
  bool ok = true;
  for (const QString& file : QStringList{info.absoluteFilePath()} + SendLogCompanions(info.absoluteFilePath())) {
    const QFileInfo f(file);
    // exists() is false for a link whose target is gone, hence the second test. remove() stands
    // before ok, so one failure does not stop the later deletions.
    if (f.exists() || f.isSymLink()) ok = QFile::remove(file) && ok;
  }
  return ok;
}
