#pragma once

#include <QString>

#include <functional>

// The foundation library's way into the program's debug log, which the main
// window installs; without it entries go nowhere.
using TDebugLogHook = std::function<void(const QString& Tag, const QString& Text)>;

// Installs the receiver of debug-log entries (an empty hook removes it).
void SetDebugLogHook(TDebugLogHook Hook);
// Appends one entry, tagged with the routine's name, to the debug log.
void AddToDebugLog(const QString& Tag, const QString& Text);
