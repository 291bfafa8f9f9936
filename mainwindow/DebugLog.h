#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TXLogFile;

// The program's debug log: "Debuglog.txt" in the debug folder, each line the
// whole seconds since the log was made, ": ", "[" + tag + "] " and the text;
// with DirectDebug each entry goes at once to "DirectDebugLog.txt" instead,
// led by the tick count. Times come from the program's clock. Both files are
// created readable by the user only. Nothing here raises.
class TDebugLog {
public:
  // Disabled, flushing every 20 lines, at most 2048 KB before the file is
  // moved to a dated name.
  TDebugLog();
  ~TDebugLog();
  TDebugLog(const TDebugLog&) = delete;
  TDebugLog& operator=(const TDebugLog&) = delete;

  // "Debug" in the parent of the product's user data folder, with trailing "/".
  static QString DefaultDebugFolder();

  // The folder of both files; setting it points the log at "Debuglog.txt" there.
  const QString& DebugFolder() const { return fDebugFolder; }
  void SetDebugFolder(const QString& Folder);
  QString FileName() const;
  QString DirectFileName() const;
  bool Enabled() const;
  void SetEnabled(bool Value);
  // [Toolbox] DebugDeepLogging: entries not marked important are written too.
  bool DeepLogging() const { return fDeepLogging; }
  void SetDeepLogging(bool Value) { fDeepLogging = Value; }
  // "/DIRECTDEBUG": entries are appended straight to the direct file.
  bool DirectDebug() const { return fDirectDebug; }
  void SetDirectDebug(bool Value) { fDirectDebug = Value; }
  // Whether the main window's debug panel is visible (default: not).
  std::function<bool()> IsDebugPanelVisible;

  // Tfrmmain.AddToDebugLog: nothing unless Important or deep logging; never raises.
  void AddToDebugLog(const QString& Tag, const QString& Text, bool Important);
  // Whether AddToDebugLog writes an entry of that importance now.
  bool Writes(bool Important) const;
  // Writes the buffered lines.
  void Flush();
  // The program's name and version with system information, while enabled.
  void LogProgramHeader();

  // Makes this log the receiver of every debug-log entry of the program;
  // the destructor removes it again.
  void Install();

private:
  void WriteDirect(const QString& Tag, const QString& Text);

  std::unique_ptr<TXLogFile> fLog;
  QString fDebugFolder;
  bool fDeepLogging = false;
  bool fDirectDebug = false;
  bool fInstalled = false;
};
