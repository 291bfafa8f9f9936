#pragma once

#include <QString>

class QWidget;
class TDebugLog;

// The debug-logging items of the window's Advanced menu, on the program's
// debug log.

// "Normal", "Detailed" and the debug panel's "Enable Logging": a log that is
// off is switched on only when the user agrees; false when it stays off
// (then nothing else changes). Else the log's deep logging becomes Deep, the
// program header is written and "Direct Logging: True|False" under "Debug
// Log" (True with DirectShown: "/DIRECTDEBUG" or the debug panel showing).
bool EnableDebugLogging(TDebugLog& Log, bool Deep, bool DirectShown, QWidget* Parent);
// A non-empty comment under "User Comment".
void AddDebugLogComment(TDebugLog& Log, const QString& Comment);
// Opens the log's folder through the desktop's opener; raises EError
// "Debug log file not found: <file>" when the file is not there.
void ShowDebugLogFile(const TDebugLog& Log);
// Switches the log off, moves the file to "<name>_OLD.txt" (replacing an
// older one) when it exists, and switches the log on again with its header
// when it was on, also when the move failed (then EError is raised).
void ResetDebugLogFile(TDebugLog& Log);
