#pragma once

#include <QString>

#include "memberdb/UpgradeDataSteps.h"

class TdmML;

// Upgrades the database in Folder, opened by Module's engine with its
// tables closed, from Version (from 500 on) to the current version; with
// CheckTables (a structure check) every table is verified as well. Asks
// first; backs the database up into "UpgradeBackup/" of Folder (not for
// version 1800); brings older table files to the engine's format and every
// table to the current layout (one repair and one retry for a damaged
// table); then runs the data steps of Version, each on its own. False when
// the database must not be opened: cancelled, a failed backup not accepted,
// another copy of the program holding a table, or the layout not reached.
bool UpgradeDatabase(TdmML& Module, const QString& Folder, int Version, bool CheckTables,
                     const TUpgradeSettings& Settings);
// The backup folder of the database in Folder.
QString UpgradeBackupFolder(const QString& Folder);
