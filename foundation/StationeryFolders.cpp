#include "foundation/StationeryFolders.h"

#include "foundation/FolderRoutines.h"
#include "platform/Registry.h"

QString GetSharedStationeryFolder(TRegistryStore* Store) {
  TRegistry registry(TRegRoot::LocalMachine, Store);
  if (!registry.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Shared Tools\\Stationery"))) return QString();
  QString folder = registry.ReadString(QStringLiteral("Stationery Folder"));
  const QString programFiles = ExcludeTrailingSlash(GetProgramFilesFolder());
  folder.replace(QStringLiteral("%ProgramFiles%"), programFiles, Qt::CaseInsensitive);
  folder.replace(QStringLiteral("%CommonProgramFiles%"), programFiles, Qt::CaseInsensitive);
  return folder;
}

QString GetProgramStationeryFolder() { return GetAppFolder() + QStringLiteral("Stationery/"); }
