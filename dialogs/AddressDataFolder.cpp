#include "dialogs/AddressDataFolder.h"

#include <QCoreApplication>

namespace {
QString gFolder;
}

QString AddressDataFolder() {
  if (!gFolder.isEmpty()) return gFolder;
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void SetAddressDataFolder(const QString& Folder) { gFolder = Folder; }
