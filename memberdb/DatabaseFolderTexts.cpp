#include "memberdb/DatabaseFolderTexts.h"

#include "foundation/FolderRoutines.h"
#include "memberdb/DatabaseInformation.h"

QString GetDatabaseFolderText(const TDatabaseProperties& Properties) {
  const QString Folder = Properties.GetDatabaseFolder();
  return SameFolder(Folder, DefaultDatabasePath()) ? QStringLiteral("%DB%") : Folder;
}

QString GetPhotosFolder(const TDatabaseProperties& Properties) {
  return Properties.GetDatabaseFolder() + QStringLiteral("Photos/");
}
