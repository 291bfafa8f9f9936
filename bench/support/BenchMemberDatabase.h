#pragma once

#include <QString>

#include <filesystem>
#include <memory>

#include "memberdb/ListTableCreation.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"

// A new member database in Folder with every list table, opened through
// the data module for bulk work (the engine set up as the program sets it).
inline std::unique_ptr<TdmML> OpenBenchMemberDatabase(const std::filesystem::path& Folder) {
  GetEngine();
  TdmML::SetUpEngine();
  const QString folder = QString::fromStdString(Folder.string()) + QLatin1Char('/');
  CreateOrUpgradeTables(folder, QString(), true, false, false, {}, true);
  auto dm = std::make_unique<TdmML>();
  dm->SetDatabaseFolder(folder);
  dm->OpenAllTables();
  dm->BulkOperation = true;
  return dm;
}
