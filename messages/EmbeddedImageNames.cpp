/*
 * Builds the names of a message's pictures and decides which folder they go to. MakeSafeImageName
 * cleans a name, MakeImageFileName proposes a free path from it, and CreateImageFile claims that
 * path on disk. Code that is going to write needs the last, as a proposed path can be taken at any
 * moment. The folder tests compare paths as text, so both sides are first brought to the same
 * form.
 */
#include "messages/EmbeddedImageNames.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsRoutines.h"
#include "platform/ExclusiveFile.h"

namespace {
QString Slashed(const QString& Path) { return IncludeTrailingSlash(QString(Path).replace('\\', '/')); }
}  // namespace

QString MakeSafeImageName(const QString& Name, const QString& DefaultName) {
  static const QString kSeparators = QStringLiteral(" #%*+;<>");
  QString out;
  // Starting as if after a separator drops leading ones. "Tom & Jerry" becomes "Tom_and_Jerry":
  // the first blank writes "_", "&" then adds only "and_", and the second blank adds nothing.
  bool afterSeparator = true;
  for (const QChar c : Name) {
    if (c == '&') {
      if (!afterSeparator) out += '_';
      out += QStringLiteral("and_");
      afterSeparator = true;
    } else if (kSeparators.contains(c)) {
      if (!afterSeparator) out += '_';
      afterSeparator = true;
    } else {
      out += c;
      // A "_" already in the name counts as a separator, so "a_ b" gives "a_b".
      afterSeparator = c == '_';
    }
  }
  while (out.startsWith('_')) out.remove(0, 1);
  while (out.endsWith('_')) out.chop(1);
  return out.isEmpty() ? DefaultName : out;
}

QString ImageFolderFor(TImageSettings& Settings, bool Automated) {
  const QString folder = Slashed(GetImagesFolder(Settings));
  if (!Automated) return folder;
  const QString automated = folder + QStringLiteral("Automated/");
  // mkpath also succeeds when the folder is already there.
  return QDir().mkpath(automated) ? automated : folder;
}

QString MakeImageFileName(const QString& FileName, bool Automated, TImageSettings& Settings) {
  // Only the base name of what came in is used: its folder parts never reach the path.
  const QString name = ExtractFileName(FileName);
  QString ext = ExtractFileExt(name);
  if (ext == QLatin1String(".")) ext.clear();
  const QString base = MakeSafeImageName(ExtractFileNameNoExt(name), QStringLiteral("image"));
  QString safe = base == QLatin1String("..") || base == QLatin1String(".") ? QStringLiteral("image") : base;
  return MakeUniqueFileName(ImageFolderFor(Settings, Automated) + safe + MakeSafeImageName(ext, QString()), "_", 0);
}

QString CreateImageFile(const QString& FileName, bool Automated, TImageSettings& Settings) {
  // Another program may take the name between the proposal and the exclusive creation; the limit
  // keeps repeated clashes from looping forever.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = MakeImageFileName(FileName, Automated, Settings);
    if (name.isEmpty()) return QString();
    if (CreateFileExclusive(name)) return name;
    if (!QFileInfo::exists(name)) return QString();  // not a clash: the folder refuses
  }
  return QString();
}

QString MakeImageId(const QString& FileName) {
  QString id = ExtractFileName(FileName).replace(' ', '_');
  for (;;) {
    if (id.startsWith(QLatin1String("./")) || id.startsWith(QLatin1String(".\\"))) id.remove(0, 2);
    else if (id.startsWith(QLatin1String("../")) || id.startsWith(QLatin1String("..\\"))) id.remove(0, 3);
    else return id;
  }
}

bool IsBelowFolder(const QString& Path, const QString& Folder) {
  if (Folder.isEmpty()) return false;
  const QString folder = Slashed(QDir::cleanPath(QString(Folder).replace('\\', '/')));
  const QString path = QDir::cleanPath(QString(Path).replace('\\', '/'));
  // The slash at the end of both sides keeps "C:/images2/a.png" from counting as below
  // "C:/images".
  return Slashed(ExtractFilePath(path)).startsWith(folder, Qt::CaseInsensitive);
}

bool IsInImagesFolder(const QString& File, TImageSettings& Settings) {
  return IsBelowFolder(File, GetImagesFolder(Settings));
}

bool IsSupportedImageFile(const QString& File, const TImageSettings& Settings) {
  return FileExtInList(File, GetImageFileMasks(Settings));
}
