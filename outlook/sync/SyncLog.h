#pragma once

#include <QString>

#include <memory>

class TXLogFile;

// The synchronization log: a log file that flushes every 50 lines, keeps
// at most 3000 KB and copies every line to the debug log under the tag
// "OutlookSync". Its file is chosen by the run. Kept apart from the table
// headers, which declare a TLogEvent of their own.
class TSyncLog {
public:
  TSyncLog();
  ~TSyncLog();
  TSyncLog(const TSyncLog&) = delete;
  TSyncLog& operator=(const TSyncLog&) = delete;

  // Writes to FileName from now on (appending), the log enabled and open.
  void SetFileName(const QString& FileName);
  // Writes the buffered lines to the file.
  void Flush();
  void Log(const QString& Text);
  void LogEmptyLine();
  // The log file component, for the contact operations and the run.
  TXLogFile& File() { return *fLog; }

private:
  std::unique_ptr<TXLogFile> fLog;
};
