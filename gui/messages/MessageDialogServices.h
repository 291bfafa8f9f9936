#pragma once

// Installs the link, line and table windows and the command bar as the
// message editor's hooks; Uninstall removes them again.
void InstallMessageDialogServices();
void UninstallMessageDialogServices();
