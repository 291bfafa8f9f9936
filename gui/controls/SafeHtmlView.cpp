/*
 * Shows HTML in a text browser, reading local files from one folder and passing web and mail links
 * to the desktop. ShowFile and loadResource both find their file through LocalFile. SetFolder
 * comes first, since the base address and the lookup depend on fFolder.
 */
#include "gui/controls/SafeHtmlView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "foundation/DesktopOpener.h"

TSafeHtmlView::TSafeHtmlView(QWidget* Parent) : QTextBrowser(Parent) {
  // With its own navigation off, the browser still reports clicks through anchorClicked, which
  // LinkClicked handles.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setReadOnly(true);
  connect(this, &QTextBrowser::anchorClicked, this, &TSafeHtmlView::LinkClicked);
  connect(this, &QTextBrowser::highlighted, this, [this](const QUrl& Url) { setToolTip(Url.toDisplayString()); });
}

void TSafeHtmlView::SetFolder(const QString& Folder) {
  fFolder = Folder.isEmpty() ? QString() : QDir(Folder).absolutePath();
}

void TSafeHtmlView::ShowHtml(const QString& Html) {
  // The final slash marks the folder as a directory; without it relative names would resolve
  // against its parent.
  document()->setBaseUrl(fFolder.isEmpty() ? QUrl() : QUrl::fromLocalFile(fFolder + QLatin1Char('/')));
  setHtml(Html);
}

bool TSafeHtmlView::ShowFile(const QString& FileName) {
  const QString file = LocalFile(QUrl::fromLocalFile(FileName));
  QFile f(file);
  // The size is checked before reading, so an oversized file is never loaded into memory.
  if (file.isEmpty() || f.size() > kMaxResourceBytes || !f.open(QIODevice::ReadOnly)) return false;
  ShowHtml(QString::fromUtf8(f.readAll()));
  return true;
}

QString TSafeHtmlView::LocalFile(const QUrl& Name) const {
  if (fFolder.isEmpty()) return {};
  const QString scheme = Name.scheme().toLower();
  QString path;
  if (scheme == QLatin1String("file"))
    path = Name.toLocalFile();
  else if (scheme.isEmpty())
    path = Name.path();
  else
    return {};
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Only the last part of the path is kept: "sub/pic.png" looks for pic.png directly in the
  // folder. Backslashes were turned into slashes first so that they separate parts too.
  const QString base = QFileInfo(path).fileName();
  if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) return {};
  const QString file = QDir(fFolder).filePath(base);
  return QFileInfo(file).isFile() ? file : QString();
}

QVariant TSafeHtmlView::loadResource(int Type, const QUrl& Name) {
  Q_UNUSED(Type);
  // A refused reference answers an empty value, not none: for none the
  // document would read a local file by itself.
  const QString file = LocalFile(Name);
  if (file.isEmpty()) return QByteArray();
  QFile f(file);
  if (f.size() > kMaxResourceBytes || !f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

void TSafeHtmlView::LinkClicked(const QUrl& Url) {
  const QString scheme = Url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
    OpenWithDesktop(Url);
}
