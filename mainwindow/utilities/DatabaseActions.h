#pragma once

#include <QStringList>
#include <functional>

class QAction;

// The actions that need an open database, in their order.
const QStringList& DatabaseActionNames();
// Enables the database actions exactly when Open; Action finds one by name
// (null when the window has none).
void UpdateDatabaseActions(const std::function<QAction*(const QString& Name)>& Action, bool Open);

// The main window's switching of its database actions, which the data
// module calls after a database was opened or closed.
void SetMainWindowDatabaseActionsHook(std::function<void(bool Open)> Hook);
void MainWindowDatabaseActions(bool Open);
