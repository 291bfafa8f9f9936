#pragma once

#include <QString>

#include <functional>

class TdmML;

// The upgrade of older databases and its banner as the open reaches them;
// the program installs them at start-up.

// Brings the database in Folder (opened by Module's engine, tables closed)
// from Version to the current one; with CheckTables every table is checked.
// False when the database must not be opened.
using TUpgradeDatabaseHook = std::function<bool(TdmML& Module, const QString& Folder, int Version, bool CheckTables)>;
void SetUpgradeDatabaseHook(TUpgradeDatabaseHook Hook);
// Runs the installed upgrade. Without one the older database is not opened:
// converting only its layout would mark it current with its data unconverted.
// The message names the missing service.
bool RunUpgradeDatabase(TdmML& Module, const QString& Folder, int Version, bool CheckTables);

// The banner shown while an upgrade runs (default: none).
void SetUpgradeBannerHooks(std::function<void()> Show, std::function<void()> Hide);
void ShowUpgradeBanner();
void HideUpgradeBanner();
