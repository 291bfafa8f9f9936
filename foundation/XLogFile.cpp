#include "foundation/XLogFile.h"

#include <QFileInfo>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/SystemRoutines.h"
#include "foundation/VersionRoutines.h"
#include "platform/Clock.h"

TXLogFile::TXLogFile() : fCreatedTick(GetTickCount()) {}

TXLogFile::~TXLogFile() {
  try {
    CloseFile(fExceptionOnError);
  } catch (...) {
  }
}

void TXLogFile::SetFilename(const QString& Value) {
  if (Value == fFilename) return;
  SetActive(false);
  fFilename = Value;
}

void TXLogFile::SetActive(bool Value) {
  if (Value)
    OpenFile(fExceptionOnError, false);
  else
    CloseFile(fExceptionOnError);
}

void TXLogFile::SetEnabled(bool Value) {
  fEnabled = Value;
  if (Value) {
    const QString folder = ExtractFilePath(fFilename);
    if (!folder.isEmpty()) EnsureFolder(folder, false);
  } else {
    CloseFile(fExceptionOnError);
  }
}

void TXLogFile::Log(const QString& Msg) { LogLines(QStringList{Msg}); }

void TXLogFile::LogLines(const QStringList& Lines) {
  QStringList texts;
  for (const QString& Msg : Lines) {
    QString text = Msg;
    bool add = true;
    if (OnLog) OnLog(this, text, add);
    if (add) texts << text;
  }
  if (texts.isEmpty() || !fEnabled || fFilename.isEmpty()) return;
  try {
    OpenFile(true, false);
    QByteArray bytes;
    for (QString& text : texts) {
      if (fAppendSeconds) text = QString::number((GetTickCount() - fCreatedTick) / 1000) + ": " + text;
      if (fAppendDate) text = DateTimeToText(CurrentDateTime()) + ": " + text;
      bytes += text.toUtf8() + '\n';
    }
    if (fFlushFrequency >= 1) {
      fPending += bytes;
      fLinesSinceFlush += int(texts.size());
      if (fLinesSinceFlush > fFlushFrequency) {
        Flush();
        if (OverSizeLimit()) {
          CloseFile(true);
          Rotate();
        }
      }
    } else {
      // Straight through, the file kept open between lines (a send log takes
      // several lines a message). A file moved, removed or written by
      // someone else since (its size is not what this log left) is opened
      // again, so no line goes to a file that is gone.
      if (QFileInfo(fFilename).size() != fWrittenSize) {
        CloseFile(true);
        OpenFile(true, false);
      }
      if (fMaxLogSize > 0 && fWrittenSize > qint64(fMaxLogSize) * 1024) {
        CloseFile(true);
        Rotate();
        OpenFile(true, false);
      }
      if (fFile.write(bytes) != bytes.size() || !fFile.flush()) {
        CloseFile(false);
        return;
      }
      fWrittenSize += bytes.size();
    }
  } catch (...) {
    // A log line never raises.
  }
}

void TXLogFile::LogTagged(const QString& Tag, const QString& Msg) {
  Log(Tag.isEmpty() ? Msg : "[" + Tag + "] " + Msg);
}

void TXLogFile::LogEmptyLine() { Log(QString()); }

void TXLogFile::LogSeparator() {
  LogEmptyLine();
  Log(QString(87, '*'));
  LogEmptyLine();
}

void TXLogFile::LogHeader(const QString& Text, bool WithSystemInfo) {
  LogSeparator();
  Log(Text);
  if (WithSystemInfo) {
    Log(GetOperatingSystemName());
    Log(DateTimeToText(CurrentDateTime()));
  }
  LogSeparator();
}

void TXLogFile::LogProgramHeader(bool WithSystemInfo) {
  LogHeader(QStringLiteral("%1 (%2)").arg(GetProductVersionStr(GetAppExeName(), true), GetAppVersionStr()),
            WithSystemInfo);
}

void TXLogFile::Open(const QString& FileName, bool Overwrite) {
  Close();
  fFilename = FileName;
  OpenFile(fExceptionOnError, Overwrite);
}

void TXLogFile::Close() { CloseFile(fExceptionOnError); }

void TXLogFile::OpenFile(bool RaiseOnError, bool Overwrite) {
  if (Active()) return;
  if (fFilename.isEmpty()) {
    if (RaiseOnError) throw EError(QStringLiteral("Log filename is not specified"));
    return;
  }
  fFile.setFileName(fFilename);
  const bool fresh = Overwrite || !QFileInfo::exists(fFilename);
  const QIODevice::OpenMode mode = fresh ? QIODevice::WriteOnly | QIODevice::Truncate
                                         : QIODevice::WriteOnly | QIODevice::Append;
  const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  if (!(fPrivateFile ? fFile.open(mode, owner) : fFile.open(mode))) {
    if (RaiseOnError) throw EError(QStringLiteral("Error creating log file"));
    return;
  }
  fPending.clear();
  fLinesSinceFlush = 0;
  fWrittenSize = fFile.size();
}

void TXLogFile::CloseFile(bool RaiseOnError) {
  if (!Active()) return;
  const bool written = fPending.isEmpty() || fFile.write(fPending) == fPending.size();
  fPending.clear();
  fLinesSinceFlush = 0;
  const bool flushed = fFile.flush();
  fFile.close();
  if ((!written || !flushed) && RaiseOnError) throw EError(QStringLiteral("Error closing log file"));
}

void TXLogFile::Flush() {
  if (!Active()) return;
  fLinesSinceFlush = 0;
  if (!fPending.isEmpty()) fFile.write(fPending);
  fPending.clear();
  fFile.flush();
}

void TXLogFile::Clear() {
  try {
    CloseFile(true);
    if (!QFile::remove(fFilename)) throw EError(QStringLiteral("Error clearing the log file"));
  } catch (...) {
    if (fExceptionOnError) throw EError(QStringLiteral("Error clearing the log file"));
  }
}

bool TXLogFile::OverSizeLimit() const {
  return fMaxLogSize > 0 && GetFileSize64(fFilename) > qint64(fMaxLogSize) * 1024;
}

void TXLogFile::Rotate() {
  QString dated = ExtractFilePath(fFilename) + ExtractFileNameNoExt(fFilename) + '-' +
                  DateToIsoText(CurrentDate()) + ExtractFileExt(fFilename);
  if (QFileInfo::exists(dated)) dated = MakeUniqueFileName(dated, QStringLiteral("_"), 1);
  if (!dated.isEmpty()) QFile::rename(fFilename, dated);
}
