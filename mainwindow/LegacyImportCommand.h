#pragma once

class QAction;
class Tfrmmain;

// The import of old-format folders in the running program: the open code's
// import of such a folder into a new database there, and the command
// actImportLegacyDatabase, an action of the window that its key table runs
// for Ctrl+Shift+L, that imports one into the open database. Both read the
// import's settings from the window's settings when they run.
QAction* InstallLegacyImportServices(Tfrmmain& Window);
