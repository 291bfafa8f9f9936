#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The address lines an import runs over, one at a time: a list in memory,
// or a text file read line by line from disk.
class TImportLines {
public:
  virtual ~TImportLines() = default;
  // The number of lines (for the progress).
  virtual int Count() = 0;
  // The next line without its line end; false at the end.
  virtual bool Next(QString& Line) = 0;
};

class TImportLineList final : public TImportLines {
public:
  explicit TImportLineList(const QStringList& Lines) : fLines(Lines) {}
  int Count() override { return int(fLines.size()); }
  bool Next(QString& Line) override;

private:
  const QStringList& fLines;
  qsizetype fNext = 0;
};

// Lines of a text file: UTF-8, or Windows-1252 where a line is not valid
// UTF-8; CR LF and LF end lines. The count comes from a first pass over the
// file. Raises EError when the file cannot be read or a line is longer
// than 1 MB.
class TImportLineFile final : public TImportLines {
public:
  explicit TImportLineFile(const QString& FileName);
  TImportLineFile(const TImportLineFile&) = delete;
  TImportLineFile& operator=(const TImportLineFile&) = delete;
  int Count() override;
  bool Next(QString& Line) override;

private:
  void Open();
  QString fFileName;
  QFile fFile;
  bool fOpened = false;
  int fCount = 0;
  qint64 fStart = 0;
  QByteArray fBuffer;  // the line reader's scratch space
};
