#pragma once

#include <QWidget>

class TSafeHtmlView;

// The help window: the pages of the help folder in the program's safe view
// (no script runs, nothing is fetched; web links go to the desktop), links
// between pages followed inside the folder.
class TfrmHelpViewer : public QWidget {
  Q_OBJECT
public:
  explicit TfrmHelpViewer(QWidget* Parent = nullptr);

  // Shows Topic ("page.htm#anchor") of Folder. A topic that is not a plain
  // page name or a page that is not there shows one message instead; false
  // then. Nothing outside Folder is read.
  bool ShowTopic(const QString& Folder, const QString& Topic);
  // The message shown in place of a page.
  void ShowMessage(const QString& Text);
  // The page shown ('' while a message shows) and its anchor.
  QString CurrentPage() const { return fPage; }
  QString CurrentAnchor() const { return fAnchor; }
  TSafeHtmlView* View() const { return fView; }

  // The program's one help window, made on first use.
  static TfrmHelpViewer& Instance();

private:
  void FollowLink(const QUrl& Url);

  TSafeHtmlView* fView;
  QString fFolder;
  QString fPage, fAnchor;
};
