#include "mainwindow/utilities/HelpTopics.h"

#include <QCoreApplication>

#include "foundation/FolderRoutines.h"
#include "gui/dialogs/help/frmHelpViewer.h"

QString HelpFolder() { return IncludeTrailingSlash(QCoreApplication::applicationDirPath()) + QStringLiteral("Help/"); }

bool ShowHelpTopic(const QString& Topic, const QString& Folder) {
  TfrmHelpViewer& viewer = TfrmHelpViewer::Instance();
  const bool shown = viewer.ShowTopic(Folder, Topic);
  viewer.show();
  viewer.raise();
  viewer.activateWindow();
  return shown;
}
