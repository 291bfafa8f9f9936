#pragma once

#include <QStringList>
#include <functional>

class QAction;

// The actions that need an open database, in their order.
const QStringList& DatabaseActionNames();
// Enables the database actions exactly when Open; Action finds one by name
// (null when the window has none).
void UpdateDatabaseActions(const std::function<QAction*(const QString& Name)>& Action, bool Open);
