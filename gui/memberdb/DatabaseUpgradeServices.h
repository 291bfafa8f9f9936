#pragma once

#include <functional>

#include "memberdb/UpgradeDataSteps.h"

// Installs the upgrade of older databases behind the open's upgrade hook,
// with its banner. Settings gives the program's settings the data steps
// read (empty ones while they are not loaded); the banner is never shown
// while MainWindowVisible answers true.
void InstallDatabaseUpgradeServices(std::function<TUpgradeSettings()> Settings,
                                    std::function<bool()> MainWindowVisible);
void UninstallDatabaseUpgradeServices();
