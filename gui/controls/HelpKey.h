#pragma once

// F1 in any window of the program clicks that window's visible, enabled
// "btnHelp" button, or else triggers its enabled "actHelp" command; windows
// without either are left alone. Installed once on the application.
void InstallHelpKey();
