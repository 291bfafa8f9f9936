#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TXLogFile;

// Called before each line: may change the text or drop the line (AddToLog false).
using TLogEvent = std::function<void(TXLogFile* Sender, QString& sLogStr, bool& bAddToLog)>;

// Appends text lines to one log file. Lines are buffered and written after
// FlushFrequency + 1 lines (at once with FlushFrequency 0 or less); past
// MaxLogSize kilobytes the file is moved to "<name>-yyyy-mm-dd<ext>" and a new
// one is started. Log never raises; the setters, Open, Close and Clear raise
// EError only with ExceptionOnError.
class TXLogFile {
public:
  TXLogFile();
  // Closes the file (CloseFile with ExceptionOnError; a failure is swallowed here).
  ~TXLogFile();
  TXLogFile(const TXLogFile&) = delete;
  TXLogFile& operator=(const TXLogFile&) = delete;

  // Full path of the log file; a new name closes the file first.
  const QString& Filename() const { return fFilename; }
  void SetFilename(const QString& Value);
  // The file is open; setting it opens (appending) or closes the file.
  bool Active() const { return fFile.isOpen(); }
  void SetActive(bool Value);
  // Lines are written at all; enabling makes the folder of Filename, disabling closes the file.
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool Value);
  // Put the date and time / the whole seconds since creation (by the
  // program's clock) in front of each line.
  bool AppendDate() const { return fAppendDate; }
  void SetAppendDate(bool Value) { fAppendDate = Value; }
  bool AppendSeconds() const { return fAppendSeconds; }
  void SetAppendSeconds(bool Value) { fAppendSeconds = Value; }
  // File errors of the setters, Open, Close and Clear raise EError.
  bool ExceptionOnError() const { return fExceptionOnError; }
  void SetExceptionOnError(bool Value) { fExceptionOnError = Value; }
  // Lines between flushes; 0 or less writes each line straight through.
  int FlushFrequency() const { return fFlushFrequency; }
  void SetFlushFrequency(int Value) { fFlushFrequency = Value; }
  // Size limit in kilobytes; 0 or less for none.
  int MaxLogSize() const { return fMaxLogSize; }
  void SetMaxLogSize(int Value) { fMaxLogSize = Value; }
  // Files the log creates are readable by the user only.
  bool PrivateFile() const { return fPrivateFile; }
  void SetPrivateFile(bool Value) { fPrivateFile = Value; }

  TLogEvent OnLog;

  // Writes one line (see the class comment); never raises.
  void Log(const QString& Msg);
  // Writes the lines as Log does each, straight through in one write.
  void LogLines(const QStringList& Lines);
  // Log("[" + Tag + "] " + Msg), or Log(Msg) for an empty tag.
  void LogTagged(const QString& Tag, const QString& Msg);
  void LogEmptyLine();
  // An empty line, 87 "*", an empty line.
  void LogSeparator();
  // Separator, Text, with WithSystemInfo the system's version name and now, separator.
  void LogHeader(const QString& Text, bool WithSystemInfo);
  // LogHeader of "<product name> <product version> (<file version>)".
  void LogProgramHeader(bool WithSystemInfo);

  // Close, Filename := FileName, OpenFile(ExceptionOnError, Overwrite).
  void Open(const QString& FileName, bool Overwrite);
  // CloseFile(ExceptionOnError).
  void Close();
  // Opens the file unless open: truncated with Overwrite or when new, else
  // appended. Failures raise EError only with RaiseOnError.
  void OpenFile(bool RaiseOnError, bool Overwrite);
  // Writes the buffered lines and closes the file.
  void CloseFile(bool RaiseOnError);
  // Writes the buffered lines to disk; errors ignored.
  void Flush();
  // Closes and deletes the file; failures raise EError only with ExceptionOnError.
  void Clear();

private:
  // Moves the closed file to its dated name; a failed rename leaves it in place.
  void Rotate();
  bool OverSizeLimit() const;

  QString fFilename;
  bool fEnabled = true;
  bool fAppendDate = false;
  bool fAppendSeconds = false;
  bool fExceptionOnError = false;
  int fFlushFrequency = 30;
  int fMaxLogSize = 0;
  bool fPrivateFile = false;
  QFile fFile;
  QByteArray fPending;     // lines written since the last flush
  int fLinesSinceFlush = 0;
  qint64 fWrittenSize = 0;  // the file's size when opened plus the lines written straight through since
  std::uint64_t fCreatedTick;  // the clock's tick count at creation, for AppendSeconds
};
