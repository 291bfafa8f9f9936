#pragma once

#include <QStringList>

// The splash window shown while the program starts.

// Whether a start with these arguments (Args[0] is the program) shows it: not
// when the first argument begins with "/" and is not an existing file.
bool SplashWanted(const QStringList& Args);
// Shows the splash window. The general routines reach HideSplashWindow
// through their HideSplash (InstallMainWindowServices).
void ShowSplash();
// Hides and frees it when shown.
void HideSplashWindow();
bool IsSplashShowing();
