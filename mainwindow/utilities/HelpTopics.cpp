#include "mainwindow/utilities/HelpTopics.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "foundation/DebugLogHook.h"
#include "foundation/DesktopOpener.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"

namespace {

void WarnMissing(const QString& Path) {
  ShowUserMessage(TMessageKind::Warning,
                  QStringLiteral("The help file, %1, cannot be found.  Please reinstall Quorvant.").arg(Path));
}

}  // namespace

QString HelpFolder() { return IncludeTrailingSlash(QCoreApplication::applicationDirPath()) + QStringLiteral("Help/"); }

bool ParseHelpTopic(const QString& Topic, QString& Page, QString& Anchor) {
  const qsizetype hash = Topic.indexOf(QLatin1Char('#'));
  Page = (hash < 0 ? Topic : Topic.left(hash)).trimmed();
  Anchor = hash < 0 ? QString() : Topic.mid(hash + 1);
  if (Page.isEmpty()) Page = QStringLiteral("index.htm");
  return !Page.contains(QLatin1Char('/')) && !Page.contains(QLatin1Char('\\')) && Page != QLatin1String(".") &&
         Page != QLatin1String("..") && !Page.contains(QChar(0));
}

bool ShowHelpTopic(const QString& Topic, const QString& Folder) {
  QString page, anchor;
  if (!ParseHelpTopic(Topic, page, anchor)) {
    AddToDebugLog(QStringLiteral("ShowHelpTopic"), QStringLiteral("Refused topic: ") + Topic);
    return false;
  }
  const QString folder = IncludeTrailingSlash(Folder);
  if (!QFileInfo(folder).isDir()) {
    WarnMissing(folder);
    return false;
  }
  const QFileInfo file(folder + page);
  if (!file.isFile()) {
    WarnMissing(file.filePath());
    return false;
  }
  QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
  if (!anchor.isEmpty()) url.setFragment(anchor);
  return OpenWithDesktop(url);
}
