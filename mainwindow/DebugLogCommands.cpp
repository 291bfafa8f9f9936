#include "mainwindow/DebugLogCommands.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "mainwindow/DebugLog.h"

bool EnableDebugLogging(TDebugLog& Log, bool Deep, bool DirectShown, QWidget* Parent) {
  if (!Log.Enabled() &&
      ShowUserMessage(TMessageKind::Question, QStringLiteral("Are you sure you want to enable Debug Logging?"),
                      TMessageButtons::YesNo, Parent) == TMessageAnswer::Yes)
    Log.SetEnabled(true);
  if (!Log.Enabled()) return false;
  Log.SetDeepLogging(Deep);
  Log.LogProgramHeader();
  const bool direct = DirectShown || Deep;
  Log.AddToDebugLog(QStringLiteral("Debug Log"),
                    QStringLiteral("Direct Logging: ") + (direct ? QStringLiteral("True") : QStringLiteral("False")),
                    true);
  return true;
}

void AddDebugLogComment(TDebugLog& Log, const QString& Comment) {
  if (!Comment.isEmpty()) Log.AddToDebugLog(QStringLiteral("User Comment"), Comment, true);
}

void ShowDebugLogFile(const TDebugLog& Log) {
  const QString file = Log.FileName();
  if (file.isEmpty() || !QFileInfo(file).isFile())
    throw EError(QStringLiteral("Debug log file not found: ") + Log.DebugFolder() + QStringLiteral("Debuglog.txt"));
  OpenWithDesktop(QUrl::fromLocalFile(Log.DebugFolder()));
}

void ResetDebugLogFile(TDebugLog& Log) {
  const bool wasOn = Log.Enabled();
  Log.SetEnabled(false);
  QString failure;
  const QString file = Log.FileName();
  if (!file.isEmpty() && QFileInfo(file).isFile()) {
    const QFileInfo info(file);
    const QString old = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_OLD.txt");
    if (QFileInfo::exists(old) && !QFile::remove(old)) failure = QStringLiteral("Cannot delete ") + old;
    else if (!QFile::rename(file, old)) failure = QStringLiteral("Cannot rename ") + file + QStringLiteral(" to ") + old;
  }
  if (wasOn) {
    Log.SetEnabled(true);
    Log.LogProgramHeader();
  }
  if (!failure.isEmpty()) throw EError(failure);
}
