/*
 * Names new drafts and recognises existing ones, first by name and then, for IsDraftOfFolder, by
 * where the path really leads. One prefix serves both the naming and the test, so the two must
 * change together.
 */
#include "messages/DraftFiles.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"

namespace {
const QString kDraftPrefix = QStringLiteral("~QVTDraft");
}  // namespace

bool IsDraftFile(const QString& FileName) {
  return ExtractFileName(FileName).startsWith(kDraftPrefix, Qt::CaseInsensitive) &&
         IsFileExt(FileName, QStringLiteral(".qvt"));
}

QString GetDraftFileName(const QString& Folder) {
  return MakeUniqueFileName(IncludeTrailingSlash(Folder) + kDraftPrefix + QStringLiteral(".qvt"),
                            QStringLiteral("("), 0);
}

bool IsDraftOfFolder(const QString& FileName, const QString& Folder) {
  if (!IsDraftFile(FileName) || Folder.isEmpty()) return false;
  const QFileInfo file(QString(FileName).replace(u'\\', u'/'));
  const QString real = file.canonicalFilePath();
  const QString folder = QFileInfo(QString(Folder).replace(u'\\', u'/')).canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist. A directory can carry a draft's
  // name too, hence isFile.
  if (real.isEmpty() || folder.isEmpty() || !QFileInfo(real).isFile()) return false;
  // The link's target must itself be a draft of the folder.
  return IsDraftFile(real) && QFileInfo(real).absolutePath() == folder;
}
