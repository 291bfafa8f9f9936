#include "outlook/processing/CsvHeaderReader.h"

#include <QFile>
#include <QTextStream>

#include "foundation/Exceptions.h"

namespace {

// The parser's place within a record.
enum TCsvState { csFieldStart = 0, csUnquoted = 1, csQuoted = 2, csAfterQuote = 3 };

class TCsvRecordReader {
public:
  explicit TCsvRecordReader(QTextStream& In) : fIn(In) {}

  // The next record's fields; false at the end of the file before a record.
  bool Read(QStringList& Fields, bool Detect, QChar& Separator) {
    Fields.clear();
    fField.clear();
    fState = csFieldStart;
    QString raw;
    bool started = false;
    for (;;) {
      if (fIn.atEnd()) {
        if (fState == csQuoted || fState == csAfterQuote) throw EError(QStringLiteral("Corrupt CSV File"));
        return started && !Fields.isEmpty();
      }
      const QString line = fIn.readLine();
      if (started) raw += u'\n';
      raw += line;
      if (raw.size() > kMaxCsvHeaderRecordChars) throw EError(QStringLiteral("CSV record too long"));
      if (Detect) {
        if (raw.contains(u'\t')) Separator = u'\t';
        else if (raw.contains(u',')) Separator = u',';
      }
      if (line.isEmpty()) {
        if (fState == csQuoted || fState == csAfterQuote) fField += u'\n';
        continue;
      }
      started = true;
      ParseLine(line, Separator, Fields);
      if (fState == csFieldStart || fState == csUnquoted) return true;
      fField += u'\n';
    }
  }

private:
  void EndField(QStringList& Fields) {
    Fields.append(fField);
    fField.clear();
    fState = csFieldStart;
  }

  void ParseLine(const QString& Line, QChar Sep, QStringList& Fields) {
    const qsizetype n = Line.size();
    for (qsizetype i = 0; i < n; ++i) {
      const QChar c = Line.at(i);
      const bool last = i == n - 1;
      switch (fState) {
        case csFieldStart:
          if (c == u'"') {
            fState = csQuoted;
          } else if (c == Sep) {
            EndField(Fields);
            if (last) EndField(Fields);
          } else {
            fField = c;
            fState = csUnquoted;
            if (last) EndField(Fields);
          }
          break;
        case csUnquoted:
          if (c == Sep) {
            EndField(Fields);
            if (last) EndField(Fields);
          } else {
            fField += c;
            if (last) EndField(Fields);
          }
          break;
        case csQuoted:
          if (c != u'"') fField += c;
          else if (last) EndField(Fields);
          else if (Line.at(i + 1) == Sep) fState = csUnquoted;
          else fState = csAfterQuote;
          break;
        case csAfterQuote:
          if (c == u'"') {
            fField += u'"';
            fState = csQuoted;
          }
          break;
      }
    }
  }

  QTextStream& fIn;
  QString fField;
  TCsvState fState = csFieldStart;
};

}  // namespace

bool ReadCSVHeader(const QString& FileName, QStringList& Header, QStringList* FirstRow, bool DetectSeparator,
                   QChar& Separator) {
  Header.clear();
  if (FirstRow) FirstRow->clear();
  bool read = false;
  try {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&f);
    TCsvRecordReader reader(in);
    read = reader.Read(Header, DetectSeparator, Separator);
    if (read && FirstRow) reader.Read(*FirstRow, false, Separator);
  } catch (const std::exception&) {
    if (!read) Header.clear();
  }
  return read;
}
