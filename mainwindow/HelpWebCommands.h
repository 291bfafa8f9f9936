#pragma once

#include <QString>

class Tfrmmain;

// The help and web commands of the window (start guide, FAQ, forum, web
// site, support mail) and the update check, on demand and once per run from
// the idle handler.
void InstallHelpWebCommands(Tfrmmain& Window);

// Hands an http, https or mailto address to the desktop; any other address,
// or one the desktop does not take, is told as an error. Records "WB".
void OpenWebPage(Tfrmmain& Window, const QString& Url);

// The update check with the product code "QVT" and the program's registry key.
void CheckForUpdates(Tfrmmain& Window, bool Manual);
