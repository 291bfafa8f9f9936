#pragma once

#include <QList>

class QAction;
class QWidget;

// The database commands of the main window, until its menus are built:
// Ctrl+N a new mailing list, Ctrl+O open a mailing list, Alt+Return its
// properties. The actions are added to Window and returned.
QList<QAction*> InstallDatabaseCommands(QWidget& Window);
