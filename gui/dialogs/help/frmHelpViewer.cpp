/*
 * Shows help pages from a folder in a window of its own and follows the links inside them.
 * ShowTopic parses the topic, checks that the page file exists and loads it; FollowLink sends
 * relative links back to ShowTopic with the remembered folder, so they pass the same checks.
 */
#include "gui/dialogs/help/frmHelpViewer.h"

#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>

#include "dialogs/help/HelpTopicTable.h"
#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"
#include "gui/controls/SafeHtmlView.h"

TfrmHelpViewer::TfrmHelpViewer(QWidget* Parent) : QWidget(Parent, Qt::Window), fView(new TSafeHtmlView(this)) {
  setObjectName(QStringLiteral("frmHelpViewer"));
  setWindowTitle(QStringLiteral("Quorvant Help"));
  fView->setObjectName(QStringLiteral("webHelp"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fView);
  // An open help window does not keep the application running after its other windows have closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(760, 600);
  connect(fView, &QTextBrowser::anchorClicked, this, &TfrmHelpViewer::FollowLink);
}

bool TfrmHelpViewer::ShowTopic(const QString& Folder, const QString& Topic) {
  QString page, anchor;
  // Cleared first and set again only after the page has loaded, so after a failure both are empty
  // instead of naming the previous page.
  fPage.clear();
  fAnchor.clear();
  if (!ParseHelpTopic(Topic, page, anchor)) {
    AddToDebugLog(QStringLiteral("ShowHelpTopic"), QStringLiteral("Refused topic: ") + Topic);
    ShowMessage(QStringLiteral("The help topic \"%1\" is not a page of the help.").arg(Topic));
    return false;
  }
  fFolder = IncludeTrailingSlash(Folder);
  fView->SetFolder(fFolder);
  if (!QFileInfo(fFolder + page).isFile() || !fView->ShowFile(page)) {
    ShowMessage(QStringLiteral("The help page \"%1\" cannot be found in %2.  Please reinstall Quorvant.")
                    .arg(page, fFolder));
    return false;
  }
  fPage = page;
  fAnchor = anchor;
  if (!anchor.isEmpty()) fView->scrollToAnchor(anchor);
  return true;
}

void TfrmHelpViewer::ShowMessage(const QString& Text) {
  // The text can quote a topic taken from a link, so it is escaped to appear as characters and not
  // as markup.
  fView->ShowHtml(QStringLiteral("<html><body><p>%1</p></body></html>").arg(Text.toHtmlEscaped()));
}

void TfrmHelpViewer::FollowLink(const QUrl& Url) {
  // Web and mail links are the safe view's; a relative link is another page
  // of the folder, or an anchor of this one.
  if (!Url.scheme().isEmpty()) return;
  if (Url.path().isEmpty()) {
    if (Url.hasFragment()) fView->scrollToAnchor(Url.fragment());
    return;
  }
  ShowTopic(fFolder, Url.path() + (Url.hasFragment() ? QStringLiteral("#") + Url.fragment() : QString()));
}

TfrmHelpViewer& TfrmHelpViewer::Instance() {
  static QPointer<TfrmHelpViewer> viewer;
  // The QPointer turns null when the window is deleted, so the next call creates a new one.
  if (!viewer) viewer = new TfrmHelpViewer;
  return *viewer;
}
