/*
 * While gFolder is set, both lookups use it and do not check that a file exists; when it is empty
 * they ask the program's data folder functions.
 */
#include "dialogs/AddressDataFolder.h"

#include <QDir>

#include "foundation/ProgramDataFiles.h"

namespace {
QString gFolder;
}

QString AddressDataFolder() {
  if (!gFolder.isEmpty()) return gFolder;
  return ProgramDataFolderOf(QStringLiteral("Lookup.dat"));
}

QString AddressDataFile(const QString& Name) {
  if (!gFolder.isEmpty()) return QDir(gFolder).filePath(Name);
  return ProgramDataFile(Name);
}

void SetAddressDataFolder(const QString& Folder) { gFolder = Folder; }
