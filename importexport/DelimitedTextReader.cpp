#include "importexport/DelimitedTextReader.h"

#include <algorithm>
#include <cstring>

#include "foundation/Exceptions.h"
#include "foundation/TextFiles.h"
#include "importexport/BoundedLineRead.h"
#include "importexport/GridImportReader.h"

namespace {

// Cuts a record's bytes into fields. Line breaks inside quotes stay. A field
// that begins with a double quote is quoted up to the next single one (a
// doubled one gives one); what follows up to the separator is kept as it is.
void SplitBytes(const QByteArray& Record, char Separator, QList<QByteArray>& Fields) {
  Fields.clear();
  const char* const p = Record.constData();
  const qsizetype n = Record.size();
  const auto find = [p, n](qsizetype From, char C) {
    if (From >= n) return n;
    const void* at = std::memchr(p + From, C, size_t(n - From));
    return at ? static_cast<const char*>(at) - p : n;
  };
  qsizetype i = 0;
  for (;;) {
    QByteArray field;
    if (Separator != '"' && i < n && p[i] == '"') {
      for (++i; i < n;) {
        const qsizetype quote = find(i, '"');
        field.append(p + i, quote - i);
        if (quote + 1 < n && p[quote + 1] == '"') {
          field += '"';
          i = quote + 2;
        } else {
          i = std::min(quote + 1, n);  // after the closing quote, or at the end of an unclosed one
          break;
        }
      }
    }
    const qsizetype end = find(i, Separator);
    if (end > i) field.append(p + i, end - i);
    Fields << field;
    if (end >= n) return;
    i = end + 1;
  }
}

// The quote state of a record read line by line: each call looks only at
// the bytes added since the last, so a long quoted field costs one pass.
class TQuoteScan {
public:
  explicit TQuoteScan(char Separator) : fSeparator(Separator) {}
  // Whether Record (the bytes seen before, with more appended) ends inside
  // a quoted field. Lines are added whole, so a doubled quote never spans
  // two calls.
  bool EndsInsideQuotes(const QByteArray& Record) {
    const qsizetype n = Record.size();
    for (qsizetype i = fScanned; i < n; ++i) {
      const char c = Record[i];
      if (fQuoted) {
        if (c == '"') {
          if (i + 1 < n && Record[i + 1] == '"') ++i;
          else fQuoted = false;
        }
        fAtStart = false;
      } else if (c == fSeparator) {
        fAtStart = true;
      } else {
        if (c == '"' && fAtStart) fQuoted = true;
        fAtStart = false;
      }
    }
    fScanned = n;
    return fQuoted;
  }

private:
  char fSeparator;
  qsizetype fScanned = 0;  // bytes of the record looked at
  bool fQuoted = false;
  bool fAtStart = true;    // the next byte begins a field
};

// A field's text: plain ASCII as it is, anything else as DecodeText reads it.
QString DecodeField(const QByteArray& Bytes) {
  if (Bytes.isEmpty()) return DecodeText(Bytes);
  for (const char c : Bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return DecodeText(Bytes);
  return QString::fromLatin1(Bytes);
}

void DropLineEnd(QByteArray& Line) {
  if (Line.endsWith('\n')) Line.chop(1);
  if (Line.endsWith('\r')) Line.chop(1);
}

}  // namespace

TDelimitedTextReader::TDelimitedTextReader(const QString& FileName, QChar Separator, bool HasHeaderRow)
    : fFileName(FileName), fSeparator(Separator.unicode() < 128 ? char(Separator.unicode()) : ','),
      fHasHeaderRow(HasHeaderRow), fFile(FileName) {}

void TDelimitedTextReader::Open() {
  if (fOpened) return;
  if (!fFile.open(QIODevice::ReadOnly))
    throw EError(QStringLiteral("The file %1 cannot be read: %2").arg(fFileName, fFile.errorString()));
  if (fFile.peek(3) == QByteArray("\xEF\xBB\xBF", 3)) fFile.read(3);
  fOpened = true;
  fDataStart = fFile.pos();
  fLine = 0;
  QList<QByteArray> fields;
  QList<int> widths;
  bool header = fHasHeaderRow;
  fRecordCount = 0;
  while (ReadRecord(fields)) {
    if (widths.size() < fields.size()) widths.resize(fields.size(), 0);
    if (header) {
      for (const QByteArray& f : fields) fHeader << DecodeText(f);
      fDataStart = fFile.pos();
      fDataStartLine = fLine;
      header = false;
      continue;
    }
    for (qsizetype i = 0; i < fields.size(); ++i) widths[i] = std::max(widths[i], int(fields[i].size()));
    ++fRecordCount;
  }
  for (qsizetype i = 0; i < widths.size(); ++i) {
    TImportColumn c;
    c.Name = fHeader.value(i).trimmed();
    c.Size = widths[i];
    fColumns << c;
  }
  // Every record is given a value for every column.
  CheckTableCells(qint64(fRecordCount) * fColumns.size());
  Rewind();
}

void TDelimitedTextReader::Rewind() {
  if (!fFile.seek(fDataStart))
    throw EError(QStringLiteral("The file %1 cannot be read: %2").arg(fFileName, fFile.errorString()));
  fLine = fDataStartLine;
  fRecordIndex = -1;
}

bool TDelimitedTextReader::ReadRecord(QList<QByteArray>& Fields) {
  while (!fFile.atEnd()) {
    const int first = fLine;
    QByteArray record, more;
    if (!ReadBoundedLine(fFile, kMaxRecordBytes, fBuffer, record) && fFile.error() != QFileDevice::NoError)
      throw EError(QStringLiteral("The file %1 cannot be read: %2").arg(fFileName, fFile.errorString()));
    ++fLine;
    TQuoteScan quotes(fSeparator);
    while (record.size() <= kMaxRecordBytes && record.endsWith('\n') && quotes.EndsInsideQuotes(record) &&
           !fFile.atEnd()) {
      ReadBoundedLine(fFile, kMaxRecordBytes, fBuffer, more);
      record += more;
      ++fLine;
    }
    if (record.size() > kMaxRecordBytes)
      throw EError(QStringLiteral("Line %1 of the import file is longer than 1 MB").arg(first + 1));
    DropLineEnd(record);
    if (record.isEmpty()) continue;
    fRecordIndex = first;
    SplitBytes(record, fSeparator, Fields);
    return true;
  }
  return false;
}

QList<TImportColumn> TDelimitedTextReader::Columns() {
  Open();
  return fColumns;
}

QStringList TDelimitedTextReader::HeaderValues() {
  Open();
  return fHeader;
}

int TDelimitedTextReader::RecordCount() {
  Open();
  return fRecordCount;
}

bool TDelimitedTextReader::NextRecord(QStringList& Values) {
  Open();
  QList<QByteArray> fields;
  if (!ReadRecord(fields)) return false;
  Values.clear();
  Values.reserve(std::max(fields.size(), fColumns.size()));
  for (const QByteArray& f : fields) Values << DecodeField(f);
  while (Values.size() < fColumns.size()) Values << QString();
  return true;
}

QStringList TDelimitedTextReader::SplitRecord(const QString& Text, QChar Separator) {
  const char sep = Separator.unicode() < 128 ? char(Separator.unicode()) : ',';
  QList<QByteArray> fields;
  SplitBytes(Text.toUtf8(), sep, fields);
  QStringList values;
  for (const QByteArray& f : fields) values << QString::fromUtf8(f);
  return values;
}
