/*
 * Claims one of 100 numbered names by creating the file itself and keeps the claimed name, which
 * the destructor then uses to remove the file again.
 */
#include "importexport/print/PrintWorkbookFile.h"

#include <QFile>
#include <QRandomGenerator>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "platform/ExclusiveFile.h"

namespace {
constexpr int kNameCount = 100;
}

TPrintWorkbookFile::TPrintWorkbookFile(const QString& Folder) {
  const QString folder = IncludeTrailingSlash(Folder.isEmpty() ? GetTempFolder() : Folder);
  if (folder.size() <= 1) throw EError(QStringLiteral("The temporary folder is not available"));
  const int start = int(QRandomGenerator::global()->bounded(kNameCount));
  // Counting on from the random start with wrap-around tries each name once: a start of 98 gives
  // 98, 99, 0, 1 and so on up to 97.
  for (int i = 0; i < kNameCount; ++i) {
    const QString name = QStringLiteral("%1~qvtprint%2.xlsx").arg(folder).arg((start + i) % kNameCount);
    if (CreateFileExclusive(name)) {
      fFileName = name;
      return;
    }
  }
  throw EError(QStringLiteral("No temporary print file could be made in ") + folder);
}

TPrintWorkbookFile::~TPrintWorkbookFile() {
  if (QFile::exists(fFileName) && !QFile::remove(fFileName))
    AddToDebugLog(QStringLiteral("TPrintWorkbookFile"), QStringLiteral("Could not delete ") + fFileName);
}
