#pragma once

#include <QStringList>

#include <functional>

class TdmML;

// Installs the database dialogs behind the member database's dialog hooks:
// the folder chooser, the new-database window, the password prompt and the
// encryption window. Module gives the program's data module (none while
// there is none): the chooser shows its recent list and whether a database
// is open.
void InstallDatabaseDialogServices(std::function<TdmML*()> Module);
void UninstallDatabaseDialogServices();
// The names of the dialog hooks that are installed.
QStringList InstalledDatabaseDialogServices();
