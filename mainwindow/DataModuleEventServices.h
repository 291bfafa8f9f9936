#pragma once

class Tfrmmain;

// Installs what the member database's table events need of the main window:
// the member panel settles its unsaved edits before the member cursor moves,
// and the settings store answers [Database] HistoryAccess.
void InstallDataModuleEventServices(Tfrmmain& Main);
