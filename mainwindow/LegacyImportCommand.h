#pragma once

class QAction;
class Tfrmmain;

// The import of old-format folders in the running program: the open code's
// import of such a folder into a new database there, and the command
// (Ctrl+Shift+L) that imports one into the open database. Until the main
// window's key table exists the command is an action of the window. Both
// read the import's settings from the window's settings when they run.
QAction* InstallLegacyImportServices(Tfrmmain& Window);
