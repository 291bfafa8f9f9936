/*
 * Finds style sheets by name and writes the wizard's pages to disk. A name from ListWebFormStyles
 * goes through WebFormStyleFile to become a path, which SaveWebFormFiles can then copy beside the
 * saved page.
 */
#include "incoming/webforms/WebFormFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/ProgramDataFiles.h"

namespace {
const QString kStylesFolder = QStringLiteral("Styles/");
const QString kCopiedStyle = QStringLiteral("Styles.css");

// A separator in the name would let the joined path point outside the style folder.
bool IsPlainBaseName(const QString& Name) {
  return !Name.isEmpty() && Name != "." && Name != ".." && !Name.contains('/') && !Name.contains('\\') &&
         !Name.contains(QChar(0));
}
}  // namespace

QString WebFormStylesFolder() { return ProgramDataFolderOf(kStylesFolder + "Default.css") + kStylesFolder; }

QStringList ListWebFormStyles(const QString& Folder) {
  QStringList names;
  // completeBaseName drops the last suffix alone, so "Dark.v2.css" is listed as "Dark.v2" and
  // WebFormStyleFile gets the same file back by adding ".css".
  for (const QFileInfo& f :
       QDir(Folder).entryInfoList({QStringLiteral("*.css")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
    names << f.completeBaseName();
  return names;
}

QString WebFormStyleFile(const QString& Folder, const QString& Name) {
  if (!IsPlainBaseName(Name)) return QString();
  const QString file = Folder + Name + ".css";
  return QFileInfo(file).isFile() ? file : QString();
}

bool SaveWebFormFiles(const QString& HtmlFile, const QString& StyleFile,
                      const std::function<QString(bool StyleCopied)>& MakeHtml) {
  const QString copy = QFileInfo(HtmlFile).absolutePath() + '/' + kCopiedStyle;
  // The copy must come before MakeHtml, whose page links the sheet according to this result. A
  // failed copy does not stop the save.
  const bool copied = !StyleFile.isEmpty() && CopyFileChecked(StyleFile, copy, true);
  return SaveStringToFile(HtmlFile, MakeHtml(copied));
}

QString WriteWebFormPreviewFile(const QString& Html) {
  const QString folder = GetTempFolder();
  if (folder.isEmpty()) return QString();
  QTemporaryFile file(folder + QStringLiteral("qvtwebform-XXXXXX.html"));
  // The page has to outlive this object, so deleting it later is up to the caller.
  file.setAutoRemove(false);
  if (!file.open()) return QString();
  const QByteArray bytes = Html.toUtf8();
  const bool written = file.write(bytes) == bytes.size() && file.flush();
  file.close();
  // With auto-removal off, a partly written page must be removed here by hand.
  if (!written || file.error() != QFileDevice::NoError) {
    file.remove();
    return QString();
  }
  return file.fileName();
}
