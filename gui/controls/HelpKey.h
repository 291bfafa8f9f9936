#pragma once

// F1 in any window of the program clicks that window's visible, enabled
// "btnHelp" button; windows without one are left alone. Installed once on
// the application.
void InstallHelpKey();
