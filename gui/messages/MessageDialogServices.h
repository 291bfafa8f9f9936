#pragma once

// Installs the link, line and table windows as the message editor's
// dialog hooks; Uninstall removes them again.
void InstallMessageDialogServices();
void UninstallMessageDialogServices();
