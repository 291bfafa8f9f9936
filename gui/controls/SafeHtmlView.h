#pragma once

#include <QString>
#include <QTextBrowser>

// A view of HTML that did not come from the program: no script runs and
// nothing is fetched from the network, so showing a message never tells a
// remote server it was opened. Local references (relative names, "file:"
// addresses, paths) are read only as plain base names inside the one folder
// given; everything else stays empty. A click on an http, https or mailto
// link hands it to the desktop's opener; no other link is followed.
class TSafeHtmlView : public QTextBrowser {
  Q_OBJECT
public:
  explicit TSafeHtmlView(QWidget* Parent = nullptr);

  // The folder local references are read from ('' reads none).
  void SetFolder(const QString& Folder);
  QString Folder() const { return fFolder; }
  // Shows Html.
  void ShowHtml(const QString& Html);
  // Shows the file FileName of the folder; false when it is not there or unreadable.
  bool ShowFile(const QString& FileName);
  // The largest file read for one reference.
  static constexpr qint64 kMaxResourceBytes = 32 * 1024 * 1024;

  // The bytes of a local reference of the folder; empty for anything else.
  QVariant loadResource(int Type, const QUrl& Name) override;

private:
  // The file of the folder a local reference names; '' for none.
  QString LocalFile(const QUrl& Name) const;
  void LinkClicked(const QUrl& Url);

  QString fFolder;
};
