#pragma once

#include <QString>

#include <functional>

// The foundation library's way into the program's debug log, which the main
// window installs; without it entries go nowhere.
using TDebugLogHook = std::function<void(const QString& Tag, const QString& Text)>;

// The program's debug log itself: it receives every entry with its
// importance and decides what to write.
using TDebugLogEntryHook = std::function<void(const QString& Tag, const QString& Text, bool Important)>;

// The debug log's answer whether it writes an entry of that importance as
// its settings stand.
using TDebugLogWritesHook = std::function<bool(bool Important)>;

// Test seam: installs a listener of the important debug-log entries beside the log
// itself (an empty hook removes it); tests watch the entries through it.
void SetDebugLogListenerForTests(TDebugLogHook Hook);
// Installs the receiver of every entry (an empty hook removes it).
void SetDebugLogEntryHook(TDebugLogEntryHook Hook);
// Appends one entry, tagged with the routine's name, to the debug log.
void AddToDebugLog(const QString& Tag, const QString& Text);
// The same; an entry not Important is a detail that the log writes only
// under deep logging.
void AddToDebugLog(const QString& Tag, const QString& Text, bool Important);
// Installs the debug log's answer for DebugLogWrites (an empty hook removes it).
void SetDebugLogWritesHook(TDebugLogWritesHook Hook);
// Whether an entry of that importance reaches anything: a listener (for an
// important entry) or the receiver, as the debug log answers (a receiver
// without an answer takes everything). Callers skip building detail text
// that nobody reads.
bool DebugLogWrites(bool Important);
